// The detail pop-up as the page and the reminder open it: one program of the
// engine stand-in in detail, its folder through the suite's utility
// library, the ignore result, and the feedback package handed to the
// feedback tool's stand-in.
//
// The feedback package uses the fixed common scan-cache folder and points
// the shell's application-data folder at one with a blank in its name:
// CTest runs this executable under the scan_cache and user_shell_folders
// locks.
#include "ChildProcess.h"
#include "EngineClient.h"
#include "FakeSoftItem.h"
#include "MessagePump.h"
#include "PopupFixture.h"
#include "PrivateSuite.h"
#include "SiteFixture.h"
#include "StandinEnv.h"
#include "TestEnv.h"
#include "UnitChild.h"
#include "TreeSnapshot.h"
#include "WindowFinder.h"
#include "ZipItems.h"

#include "VarnolithEng.h"

#include <gdiplus.h>
#include <shlobj.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <set>

using namespace vntest;
using namespace PaviloUI;
using atl::ComPtr;

namespace {

const wchar_t kDetailXml[] = L"VarnolithDetailWnd.xml";

// In a 32-bit build an item at 0x80001000 becomes 0xFFFFFFFF80001000, while one at 0x00A01000
// keeps a zero upper half. The receiver must therefore take the low half and ignore the upper one.
__int64 ItemParam(IVarnolithSoftItem* item)
{
    // The page passes the pointer sign-extended.
    return static_cast<__int64>(static_cast<INT_PTR>(reinterpret_cast<UINT_PTR>(item)));
}

class DetailPopup : public PopupWindowTest {
protected:
    void SetUp() override
    {
        PopupWindowTest::SetUp();
        standins.Apply();
    }
    // Shows the item's detail modally; script runs when it is ready.
    int Show(IVarnolithSoftItem* item, __int64 showIgnore, std::function<void(HWND)> script)
    {
        // The script is handed over first, because ShowModal does not return before the window is
        // closed.
        m_host.OnReady(kDetailXml, std::move(script));
        // No test expects -7, so a call that leaves the result unwritten shows up in the caller's
        // comparison.
        int result = -7;
        EXPECT_EQ(m_host.ShowModal(m_manager.Get(), POPWND_DETAIL, ItemParam(item), FALSE, nullptr, &result, 20000,
                                   showIgnore),
                  S_OK);
        EXPECT_FALSE(m_host.TimedOut());
        return result;
    }

    StandinEnv standins;
};

} // namespace

// ---- texts ---------------------------------------------------------------------

TEST_F(DetailPopup, TextsFollowHowTheProgramWasInstalledAndWhatIsKnownOfItsDates)
{
    const INT64 july5 = LocalNoonSeconds(2013, 7, 5);
    // The sizes cover three forms: 1572864 / 1048576 gives "1.5 MB", 512 stays "512 Bytes", and
    // program 3, which has no size line, shows "0 Bytes". Install times of 0 and -5 both count as
    // unknown. Program 2 has no last use but a known installation, and its usage reads 两周以前
    // instead of 未知.
    EngineScenario scenario(u8"[soft 1]\nname = 捆绑软件\ndetail = 会弹出广告\nbundled = 1\nsource = \n"
                            u8"install_time = 0\nlast_use_time = 0\nsize = 1572864\n"
                            u8"[soft 2]\nname = Normal Player\ndetail = plays\ninstall_time = " +
                            std::to_string(july5) +
                            u8"\nlast_use_time = 0\nsize = 512\n"
                            u8"[soft 3]\nname = Linked\nbundled = 1\nsource = 某下载站\ninstall_time = -5\n"
                            u8"last_use_time = -1\nicon = C:\\windows\\notepad.exe,0\n");
    // Declared after the scenario and so destroyed before it: the scanned items go before the
    // catalogue they came from.
    ScannedItems scan;
    struct Case {
        const char* name;
        const wchar_t* key;
        // An empty source in the catalogue is not the same as null here. Program 1 is bundled, so
        // its source row is shown with 未知; program 2 is installed normally and has no such row.
        const wchar_t* source; // null: hidden
        const wchar_t* kind;
        const wchar_t* kindStyle;
        const wchar_t* date;
        const wchar_t* usage;
        const wchar_t* size;
        bool defaultIcon;
        // The date's label and value move together. Without the source row they stand at 108
        // instead of 140, so they close the gap of 32 pixels.
        LONG dateTop; // 1406 and 1428
    } cases[] = {
        {"bundled with an empty source, no dates, no icon", L"1", L"未知", L"捆绑安装", L"varnolith_static_sd_soft_how",
         L"未知", L"未知", L"1.5 MB", true, 140},
        {"normal installation on 2013-7-5", L"2", nullptr, L"正常安装", L"varnolith_static_s_name", L"2013-7-5",
         L"两周以前", L"512 Bytes", true, 108},
        {"bundled from a site, times before 1970, an icon", L"3", L"某下载站", L"捆绑安装",
         L"varnolith_static_sd_soft_how", L"未知", L"未知", L"0 Bytes", false, 140},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IVarnolithSoftItem* item = scan[c.key];
        ASSERT_NE(item, nullptr);
        // The properties are read inside the script, while the window's tree exists, and compared
        // after Show has returned.
        struct Seen {
            std::wstring name, nameFlag, desc, sourceShown, labelShown, source, kind, kindStyle, kindFlag, date,
                usage, usageStyle, size, iconShown, icon, iconPanelCount, labelRect, dateRect, folderCursor;
        } seen;
        const int result = Show(item, 0, [&](HWND hwnd) {
            seen.name = PopPropAt(hwnd, L"**1426", L"text");
            seen.nameFlag = PopPropAt(hwnd, L"**1426", L"textFlag") + L"," + PopPropAt(hwnd, L"**1426", L"styleex");
            seen.desc = PopPropAt(hwnd, L"**1424", L"text");
            seen.sourceShown = PopPropAt(hwnd, L"**1438", L"shown");
            seen.labelShown = PopPropAt(hwnd, L"**1437", L"shown");
            seen.source = PopPropAt(hwnd, L"**1438", L"text");
            seen.kind = PopPropAt(hwnd, L"**1427", L"text");
            seen.kindStyle = PopPropAt(hwnd, L"**1427", L"textStyle");
            seen.kindFlag = PopPropAt(hwnd, L"**1427", L"textFlag") + L"," + PopPropAt(hwnd, L"**1427", L"styleex");
            seen.date = PopPropAt(hwnd, L"**1428", L"text");
            seen.usage = PopPropAt(hwnd, L"**1429", L"text");
            seen.usageStyle = PopPropAt(hwnd, L"**1429", L"textStyle");
            seen.size = PopPropAt(hwnd, L"**1430", L"text");
            seen.iconShown = PopPropAt(hwnd, L"**1425", L"shown");
            seen.icon = PopPropAt(hwnd, L"**1425", L"image");
            // The panel's child count tells the two icon cases apart: 1 is the default image
            // alone, 2 means a drawn icon was added beside the hidden image.
            seen.iconPanelCount = PopPropAt(hwnd, L"**1398", L"count");
            seen.labelRect = PopPropAt(hwnd, L"**1406", L"rect");
            seen.dateRect = PopPropAt(hwnd, L"**1428", L"rect");
            seen.folderCursor = PopPropAt(hwnd, L"**1421", L"cursor") + L"," + PopPropAt(hwnd, L"**1422", L"cursor");
            EXPECT_EQ(PopClick(hwnd, L"**1431"), PV_CLICK_DELIVERED);
        });
        EXPECT_EQ(result, 0) << "the close button";
        EXPECT_EQ(seen.name, std::wstring(item->GetName()));
        EXPECT_EQ(seen.nameFlag, L"1,0x8200");
        EXPECT_EQ(seen.sourceShown, c.source ? L"1" : L"0");
        EXPECT_EQ(seen.labelShown, c.source ? L"1" : L"0");
        // The text of a hidden source is left unchecked; that it is hidden is all that matters for
        // a normal installation.
        if (c.source) {
            EXPECT_EQ(seen.source, c.source);
        }
        EXPECT_EQ(seen.kind, c.kind);
        EXPECT_EQ(seen.kindStyle, c.kindStyle);
        EXPECT_EQ(seen.kindFlag, L"1,0x8200");
        EXPECT_EQ(seen.date, c.date);
        EXPECT_EQ(seen.usage, c.usage);
        EXPECT_EQ(seen.usageStyle, L"varnolith_static_s_name");
        EXPECT_EQ(seen.size, c.size);
        if (c.defaultIcon) {
            EXPECT_EQ(seen.iconShown, L"1");
            EXPECT_EQ(seen.icon, L"IDI_DEFAULT_SOFT_ICON");
            EXPECT_EQ(seen.iconPanelCount, L"1");
        } else {
            EXPECT_EQ(seen.iconShown, L"0") << "the drawn icon takes its place";
            EXPECT_EQ(seen.iconPanelCount, L"2");
        }
        EXPECT_EQ(ParseRect(seen.labelRect).top, c.dateTop);
        EXPECT_EQ(ParseRect(seen.dateRect).top, c.dateTop);
        EXPECT_EQ(seen.folderCursor, L"hand,hand");
        ExpectNothingLeft();
    }
    // The item is read once more after all the windows have closed: each pop-up may give back only
    // the reference it took, so the scan's item must still answer.
    EXPECT_EQ(scan[L"2"]->GetName(), std::wstring(L"Normal Player"));
}

// ---- results -------------------------------------------------------------------

TEST_F(DetailPopup, TheIgnoreButtonIsOfferedOnlyByItsParameterAndEachWayOutHasItsResult)
{
    FakeSoftItem item(L"示例软件");
    struct Case {
        const char* name;
        // The button is offered for values above zero, read as a signed 64-bit number.
        // 0x8000000000000001 has a low half of 1 but is negative as a whole, so a test of the low
        // half alone would wrongly offer it.
        __int64 showIgnore;
        const wchar_t* press; // null: the window is closed
        // The two ways of closing differ: the close button gives 0, while closing the window gives
        // IDCANCEL. A caller can tell both from the ignore result.
        int result;
        const wchar_t* ignoreShown;
        const wchar_t* ignoreConnected;
    } cases[] = {
        {"ignore", 1, L"**1435", POPWND_RESULT_IGNORE, L"1", L"1"},
        {"close button, ignore offered", 1, L"**1431", 0, L"1", L"1"},
        {"window closed", 1, nullptr, IDCANCEL, L"1", L"1"},
        {"no ignore parameter", 0, nullptr, IDCANCEL, L"0", L"0"},
        {"negative parameter", -1, L"**1431", 0, L"0", L"0"},
        {"sign bit of a large parameter", static_cast<__int64>(0x8000000000000001ull), L"**1431", 0, L"0", L"0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring shown, connected;
        int refusedIgnore = 0;
        const int result = Show(&item, c.showIgnore, [&](HWND hwnd) {
            shown = PopPropAt(hwnd, L"**1435", L"shown");
            connected = PopPropAt(hwnd, L"**1435", L"connections");
            // The hidden button is pressed before the real way out. Since the result must still be
            // the case's own, this also shows that the press did not end the window.
            if (c.showIgnore <= 0)
                refusedIgnore = PopClick(hwnd, L"**1435");
            if (c.press)
                EXPECT_EQ(PopClick(hwnd, c.press), PV_CLICK_DELIVERED);
            else
                ::PostMessageW(hwnd, WM_CLOSE, 0, 0);
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(shown, c.ignoreShown);
        EXPECT_EQ(connected, c.ignoreConnected);
        if (c.showIgnore <= 0) {
            EXPECT_NE(refusedIgnore, PV_CLICK_DELIVERED) << "a hidden ignore button does nothing";
        }
        // The one reference left is the test's own, so the window has released what it took,
        // whichever way it was closed.
        EXPECT_EQ(item.refs, 1) << "the item reference is let go";
        ExpectNothingLeft();
    }
}

// The page's way: a manager initialised with the page's engine and source,
// the host window as parent, the item sign-extended, the ignore offered.
TEST_F(DetailPopup, OpenedAsThePageOpensItTheItemIsTheLowHalfOfTheParameter)
{
    FakeSoftItem item(L"Page Program");
    TestWindow page;
    ComPtr<IVarnolithPopWndMgr> manager = m_host.CreateManager();
    ASSERT_EQ(manager->Init(m_engine.Get(), L"varnolith"), S_OK);
    // The cast to the interface comes before the cast to a number, because the interface part of
    // the object need not start at the object's own address. The receiver turns the number
    // straight back into an interface pointer.
    const UINT_PTR address = reinterpret_cast<UINT_PTR>(static_cast<IVarnolithSoftItem*>(&item));
    // The second value has an upper half of all ones whatever the address is. For an item at
    // 0x00A01000 the two parameters are 0x0000000000A01000 and 0xFFFFFFFF00A01000, and both must
    // lead to the same item.
    for (__int64 param : {ItemParam(&item), static_cast<__int64>(0xFFFFFFFF00000000ull | address)}) {
        SCOPED_TRACE(param);
        std::wstring name;
        HWND owner = nullptr;
        m_host.OnReady(kDetailXml, [&](HWND hwnd) {
            name = PopPropAt(hwnd, L"**1426", L"text");
            // The owner can be asked only while the pop-up exists. It must be the page's window,
            // which is passed as the parent below.
            owner = ::GetWindow(hwnd, GW_OWNER);
            EXPECT_EQ(PopClick(hwnd, L"**1435"), PV_CLICK_DELIVERED);
        });
        int result = 0;
        EXPECT_EQ(manager->ShowPopWnd(POPWND_DETAIL, page.Get(), 0, 0, 0, 0, param, 1, FALSE, TRUE, FALSE, nullptr,
                                      &result),
                  S_OK);
        EXPECT_EQ(result, POPWND_RESULT_IGNORE);
        EXPECT_EQ(name, L"Page Program");
        EXPECT_EQ(owner, page.Get());
        EXPECT_EQ(item.refs, 1);
    }
    // The manager is released first, so that nothing it holds counts as left behind.
    manager.Reset();
    ExpectNothingLeft();
}

// A null item arrives as parameter 0. The window must still open and close, with the template's
// texts left as they are.
TEST_F(DetailPopup, WithoutAnItemTheWindowShowsItsTemplateAndTheFolderLinkFails)
{
    std::wstring name;
    LONG folderAnswer = 0;
    const int result = Show(nullptr, 1, [&](HWND hwnd) {
        name = PopPropAt(hwnd, L"**1426", L"text");
        // The command is fired directly because its answer is wanted, and a click reports only
        // whether it was delivered. The answer starts at 0, so E_FAIL can come only from the
        // handler.
        PvTest_Fire(PvTest_Find(PvTest_TreeOf(hwnd), L"**1421"), WM_COMMAND, MAKEWPARAM(1421, 0), 0, &folderAnswer);
        ::PostMessageW(hwnd, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(name, L"软件名称") << "nothing filled";
    EXPECT_EQ(folderAnswer, E_FAIL);
    EXPECT_TRUE(standins.LogLines("Tarnisutil ShellExec").empty());
    ExpectNothingLeft();
}

// ---- the program's folder --------------------------------------------------------

TEST_F(DetailPopup, TheFolderLinkShowsAFolderOrSelectsAFileButNeverOpensAShortcut)
{
    // The folder's name has a blank in it, so the expected command lines also show that the path
    // is quoted.
    TempFolder temp;
    const std::wstring folder = temp.Path() + L"App Folder";
    ASSERT_TRUE(MakeFolders(folder));
    const std::wstring exe = folder + L"\\app.exe";
    ASSERT_TRUE(WriteUtf8File(exe, "MZ"));
    ASSERT_TRUE(WriteUtf8File(folder + L"\\target.lnk", "L"));
    std::wstring slashed = folder;
    std::replace(slashed.begin(), slashed.end(), L'\\', L'/');
    // Every backslash is written twice, as in C:\\App for C:\App. The shell must still receive the
    // path with single ones.
    std::wstring doubled;
    for (wchar_t ch : exe)
        doubled += ch == L'\\' ? std::wstring(L"\\\\") : std::wstring(1, ch);
    const std::string explorer = [] {
        wchar_t windows[MAX_PATH] = {};
        ::GetWindowsDirectoryW(windows, MAX_PATH);
        return Narrow(std::wstring(windows) + L"\\explorer.exe");
    }();
    auto shellLine = [&](const std::wstring& parameters) {
        return "Tarnisutil ShellExec window=00000000 verb=open file=" + explorer +
               " parameters=" + Narrow(parameters) + " folder=(null) show=5";
    };
    // A folder is opened itself; a file is selected in its folder through /select. The empty list
    // for the shortcut means that no shell call at all may be logged, although the click is
    // delivered.
    struct Case {
        const char* name;
        std::wstring location;
        std::vector<std::string> shell;
    } cases[] = {
        {"a folder written with slashes", slashed, {shellLine(L"\"" + Lower(folder) + L"\"")}},
        {"a quoted file", L"\"" + exe + L"\"", {shellLine(L"/select,\"" + Lower(exe) + L"\"")}},
        {"doubled backslashes", doubled, {shellLine(L"/select,\"" + Lower(exe) + L"\"")}},
        {"a shortcut named target.lnk", folder + L"\\target.lnk", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        standins.ClearLog();
        FakeSoftItem item(L"Located", L"", c.location);
        const int result = Show(&item, 0, [&](HWND hwnd) {
            // The link leaves the window open, so the close button can still be pressed and gives
            // the result 0.
            EXPECT_EQ(PopClick(hwnd, L"**1421"), PV_CLICK_DELIVERED);
            EXPECT_EQ(PopClick(hwnd, L"**1431"), PV_CLICK_DELIVERED);
        });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(standins.LogLines("Tarnisutil ShellExec"), c.shell);
        EXPECT_EQ(item.refs, 1);
    }
    ExpectNothingLeft();
}

// ---- feedback --------------------------------------------------------------------

namespace {

const wchar_t kUserShellFolders[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
const wchar_t kShellFolders[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// One value of the user's registry set for a while, put back when the
// object goes.
class ScopedUserValue {
public:
    // When the key cannot be opened, m_key stays empty, Ok gives false and the destructor does
    // nothing. The old value and its type are read before the new one is written, since they are
    // what the destructor puts back.
    ScopedUserValue(const wchar_t* key, const std::wstring& value)
    {
        if (::RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, m_key.put()) !=
            ERROR_SUCCESS)
            return;
        wchar_t old[MAX_PATH] = {};
        // One character fewer than the buffer holds is offered, because a registry string may be
        // stored without its terminator. The last element stays zero and ends the text in any
        // case.
        DWORD size = sizeof(old) - sizeof(wchar_t);
        m_had = ::RegQueryValueExW(m_key.get(), L"AppData", nullptr, &m_type, reinterpret_cast<BYTE*>(old), &size) ==
                ERROR_SUCCESS;
        m_old = old;
        m_ok = Set(value, REG_SZ);
    }
    ~ScopedUserValue()
    {
        if (!m_key)
            return;
        // The old value goes back with its own type. An expandable string would otherwise come
        // back as the REG_SZ written for the test, and its variables would no longer be expanded.
        // A value that did not exist before is deleted.
        if (m_had)
            Set(m_old, m_type);
        else
            ::RegDeleteValueW(m_key.get(), L"AppData");
    }
    bool Ok() const { return m_ok; }

private:
    bool Set(const std::wstring& value, DWORD type)
    {
        // The registry counts bytes and wants the terminator included: a text of three characters
        // is written as (3 + 1) * 2 = 8 bytes.
        return ::RegSetValueExW(m_key.get(), L"AppData", 0, type, reinterpret_cast<const BYTE*>(value.c_str()),
                                static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    }

    atl::UniqueRegKey m_key;
    bool m_ok = false;
    bool m_had = false;
    DWORD m_type = REG_EXPAND_SZ;
    std::wstring m_old;
};

// The shell's application-data folder of this user pointed elsewhere, as a
// user name with a blank gives it; the shell's copy of the resolved folder
// is put back too.
class ScopedShellAppData {
public:
    // Members are built in the order of their declaration and destroyed in reverse. The shell's
    // resolved copy is therefore saved first and put back last, after the source value.
    explicit ScopedShellAppData(const std::wstring& folder)
        : m_resolved(kShellFolders, folder), m_source(kUserShellFolders, folder)
    {
    }
    bool Ok() const { return m_source.Ok(); }

private:
    ScopedUserValue m_resolved;
    ScopedUserValue m_source;
};

std::wstring ScanCacheFolder()
{
    wchar_t common[MAX_PATH] = {};
    ::SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, common);
    return std::wstring(common) + L"\\corvane\\ScanCache";
}

// True for a folder as well as for a file.
bool Exists(const std::wstring& path)
{
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The bytes 00 00 01 75 give 0x175, which is 373. The step through unsigned char keeps a byte of
// 0x80 or above from being sign-extended over the higher ones. The caller makes sure that four
// bytes follow at.
DWORD BigEndian(const std::string& bytes, size_t at)
{
    auto b = [&](size_t i) { return static_cast<DWORD>(static_cast<unsigned char>(bytes[at + i])); };
    return (b(0) << 24) | (b(1) << 16) | (b(2) << 8) | b(3);
}

// Gives each test a fresh profile folder, the shell's folder pointed at it, and a cache with two
// known files. The redirection starts when the object is built and ends when it is destroyed, so
// it covers SetUp and TearDown as well.
class DetailFeedback : public DetailPopup {
protected:
    void SetUp() override
    {
        // GDI+ runs before the base fixture is set up and is shut down after the base is torn
        // down, so it is there for as long as a window of the test may draw.
        Gdiplus::GdiplusStartupInput input = {};
        ASSERT_EQ(Gdiplus::GdiplusStartup(&m_token, &input, nullptr), Gdiplus::Ok);
        DetailPopup::SetUp();
        // This is the id the tests look for in the archive's mid.txt.
        standins.Set(L"TarnisCommon", L"MachineId", L"M-1234");
        ASSERT_TRUE(shellAppData.Ok());
        RemoveTree(ScanCacheFolder());
        ASSERT_TRUE(MakeFolders(ScanCacheFolder() + L"\\sub"));
        ASSERT_TRUE(WriteUtf8File(ScanCacheFolder() + L"\\scan.dat", "cached scan"));
        ASSERT_TRUE(WriteUtf8File(ScanCacheFolder() + L"\\sub\\list.txt", "list"));
        // The feedback starts without its own folder and has to create it, and no earlier picture
        // or archive can be taken for a new one.
        RemoveTree(feedback);
    }
    void TearDown() override
    {
        RemoveTree(ScanCacheFolder());
        DetailPopup::TearDown();
        Gdiplus::GdiplusShutdown(m_token);
    }

    // The order of these members matters: each initialiser uses the one before it, from the
    // temporary folder to the path, and shellAppData needs appData.
    TempFolder profile;
    const std::wstring appData = profile.Path() + L"Feedback User\\AppData\\Roaming";
    const std::wstring feedback = appData + L"\\Corvane\\Varnolith\\Temp";
    ScopedShellAppData shellAppData{appData};
    ULONG_PTR m_token = 0;
};

} // namespace

TEST_F(DetailFeedback, SendsTheWindowsPictureAndTheScanCacheWithTheMachineIdToTheTool)
{
    FakeSoftItem item(L"反馈软件");
    // Filled inside the script, as the window no longer exists when the picture is measured
    // against it.
    RECT client{};
    const int result = Show(&item, 1, [&](HWND hwnd) {
        ::GetClientRect(hwnd, &client);
        EXPECT_EQ(PopClick(hwnd, L"**1422"), PV_CLICK_DELIVERED);
        EXPECT_EQ(PopClick(hwnd, L"**1431"), PV_CLICK_DELIVERED);
    });
    EXPECT_EQ(result, 0) << "feedback leaves the window open";

    const std::wstring png = feedback + L"\\feedback.png";
    const std::wstring zip = feedback + L"\\ScanCache.zip";
    // The tool is a process of its own and may log after the click has returned, so the test waits
    // for its line.
    const std::vector<std::string> started = standins.WaitLogLines("TarnisFeedback started", 1, 20000);
    ASSERT_EQ(started.size(), 1u);
    // The description ends in a backslash and an n, two characters and not a line break. The
    // brackets set off each argument, so a path split at the blank in "Feedback User" would show
    // as two.
    EXPECT_EQ(started[0], "TarnisFeedback started [/catlog=TarnisSuggestion] [/desc=Varnolith反馈：\\n] [/image=" +
                              Narrow(png) + "] [/file=" + Narrow(zip) + "]")
        << "each value whole, the profile's blank included";

    const std::string image = ReadFileText(png);
    // A PNG file starts with 8 signature bytes, then 4 of chunk length and 4 of chunk type. The
    // width follows at 16 and the height at 20, so the two reads need 24 bytes.
    ASSERT_GT(image.size(), 24u);
    EXPECT_EQ(image.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(BigEndian(image, 16), static_cast<DWORD>(client.right - client.left)) << "the client area's width";
    EXPECT_EQ(BigEndian(image, 20), static_cast<DWORD>(client.bottom - client.top));

    const std::map<std::string, ZipItem> entries = ZipItems(ReadFileText(zip));
    std::set<std::string> names;
    for (const auto& e : entries)
        names.insert(e.first);
    // Entry names are relative to the cache folder and keep the backslash of a subfolder.
    EXPECT_TRUE(names.count("scan.dat") && names.count("sub\\list.txt") && names.count("mid.txt"))
        << "entries: " << testing::PrintToString(names);
    auto mid = entries.find("mid.txt");
    ASSERT_NE(mid, entries.end());
    // Two bytes of mark and six characters of two bytes each make 14. The length is given because
    // of the zeros inside, and the literal is split so that a digit after \0 is not read as part
    // of the escape.
    EXPECT_EQ(mid->second.content, std::string("\xFF\xFEM\0-\0" "1\0" "2\0" "3\0" "4\0", 14)) << "mark, then the id";
    EXPECT_EQ(entries.at("scan.dat").content, "cached scan");
    EXPECT_FALSE(Exists(ScanCacheFolder() + L"\\mid.txt")) << "the id never reaches the cache";
    ExpectNothingLeft();
}

// Files another user of the machine can plant in the cache, which every user
// may write: the user's own file is never written through one of them,
// nothing in the cache is written or deleted, the archive holds the id from
// memory and what the cache holds as it stands, and no file beyond 64 MiB
// or the 256 MiB budget is packed. The time each feedback took is printed.
TEST_F(DetailFeedback, FilesPlantedInTheCacheCostTheUserNothing)
{
    const ULONGLONG MiB = 1 << 20;
    const std::wstring cache = ScanCacheFolder();
    TempFolder userFolder;
    const std::wstring userFile = userFolder.Path() + L"notes.txt";
    const std::string userText = "the user's own notes";
    // A hard link gives the same file a second name, so anything written through the cache's name
    // would change the user's text. Both names must lie on one volume; if they do not, the link
    // fails and ASSERT_TRUE on plant stops the test.
    auto hardLink = [&](const wchar_t* name) {
        return ::CreateHardLinkW((cache + name).c_str(), userFile.c_str(), nullptr) != FALSE;
    };
    // Plant runs once the cache has been rebuilt with its two ordinary files. The two lists name
    // entries that must or must not be in the archive; an entry in neither list is not checked by
    // name.
    struct Case {
        const char* name;
        std::function<bool()> plant;
        std::vector<std::string> packed; // besides mid.txt from memory
        std::vector<std::string> left;   // files of the cache not packed
    } cases[] = {
        {"mid.txt a hard link to a file of the user", [&] { return hardLink(L"\\mid.txt"); },
         {"scan.dat", "sub\\list.txt"}, {}},
        {"a read-only mid.txt of another user",
         [&] {
             // The archive must still hold the id M-1234 and not this text, which the comparison
             // of the content below checks. The read-only file also has to go when the next case
             // clears the cache.
             return WriteUtf8File(cache + L"\\mid.txt", "another user's id") &&
                    ::SetFileAttributesW((cache + L"\\mid.txt").c_str(), FILE_ATTRIBUTE_READONLY);
         },
         {"scan.dat", "sub\\list.txt"}, {}},
        {"a file of the cache a hard link to a file of the user", [&] { return hardLink(L"\\sub\\notes.txt"); },
         {"scan.dat", "sub\\list.txt"}, {"sub\\notes.txt"}},
        {"a sparse file just above 64 MiB, beside one of 64 MiB",
         [&] {
             // The limit includes its own value: 67108864 bytes are packed and 67108865 are not.
             // Both files lie in one cache, so leaving out the large one must not stop the packing
             // of the other.
             return MakeSparseFile(cache + L"\\huge.bin", 64 * MiB + 1) &&
                    MakeSparseFile(cache + L"\\sub\\edge.bin", 64 * MiB);
         },
         {"scan.dat", "sub\\list.txt", "sub\\edge.bin"}, {"huge.bin"}},
        {"five files of 60 MiB: four fit the budget",
         [&] {
             // Four parts take 240 MiB and the two small files hardly anything, so a fifth would
             // bring the total to 300 MiB, above the budget of 256. Which four are packed is left
             // open; the part count below checks the number.
             bool ok = true;
             for (int i = 1; i <= 5; ++i)
                 ok = ok && MakeSparseFile(cache + L"\\part" + std::to_wstring(i) + L".bin", 60 * MiB);
             return ok;
         },
         {"scan.dat", "sub\\list.txt"}, {}},
    };
    FakeSoftItem item(L"反馈软件");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        standins.ClearLog();
        // Each case starts from a cache without the earlier plants. The user's text is written
        // again only after the links to it are gone from the cache.
        ASSERT_TRUE(RemoveTree(cache));
        ASSERT_TRUE(MakeFolders(cache + L"\\sub"));
        ASSERT_TRUE(WriteUtf8File(cache + L"\\scan.dat", "cached scan"));
        ASSERT_TRUE(WriteUtf8File(cache + L"\\sub\\list.txt", "list"));
        ASSERT_TRUE(WriteUtf8File(userFile, userText));
        ASSERT_TRUE(c.plant());
        // Taken after planting and before the feedback, so the comparison below covers the planted
        // files too.
        const std::vector<std::string> before = TreeSnapshot(cache);

        double took = 0;
        Show(&item, 0, [&](HWND hwnd) {
            // The time is printed and has no limit of its own, so a slow machine does not fail the
            // test by it.
            const auto start = std::chrono::steady_clock::now();
            EXPECT_EQ(PopClick(hwnd, L"**1422"), PV_CLICK_DELIVERED);
            took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            ::PostMessageW(hwnd, WM_CLOSE, 0, 0);
        });
        std::printf("[   TIME   ] %s: the feedback took %.0f ms\n", c.name, took);
        const std::wstring zip = feedback + L"\\ScanCache.zip";
        const std::vector<std::string> started = standins.WaitLogLines("TarnisFeedback started", 1, 20000);
        ASSERT_EQ(started.size(), 1u);
        EXPECT_NE(started[0].find("[/file=" + Narrow(zip) + "]"), std::string::npos) << started[0];

        EXPECT_EQ(ReadFileText(userFile), userText) << "the user's file as it was";
        // The user's text is checked apart from this, because it lies outside the cache and the
        // snapshot does not cover it.
        EXPECT_EQ(TreeSnapshot(cache), before) << "nothing in the cache written or deleted";
        const std::map<std::string, ZipItem> entries = ZipItems(ReadFileText(zip));
        ASSERT_TRUE(entries.count("mid.txt")) << testing::PrintToString(entries.size());
        // The id is the same in every case, also where the cache has a mid.txt of its own: that
        // one is neither packed nor used.
        EXPECT_EQ(entries.at("mid.txt").content, std::string("\xFF\xFEM\0-\0" "1\0" "2\0" "3\0" "4\0", 14));
        for (const std::string& name : c.packed)
            EXPECT_TRUE(entries.count(name)) << name;
        for (const std::string& name : c.left)
            EXPECT_FALSE(entries.count(name)) << name;
        ULONGLONG packed = 0;
        int parts = 0;
        for (const auto& e : entries) {
            packed += e.second.size;
            // Searching backwards from position 0 can match only there, so this is a test for
            // names that begin with "part".
            parts += e.first.rfind("part", 0) == 0 ? 1 : 0;
        }
        EXPECT_LE(packed, 256 * MiB);
        // The pointers are compared, not the texts, which works because c refers to an element of
        // the same array. The index 4 is the case of five files and has to follow when cases are
        // added before it.
        if (c.name == cases[4].name) {
            EXPECT_EQ(parts, 4) << "each one that fits, none beyond";
        }
    }
}

TEST_F(DetailFeedback, AnArchiveThatCannotBeWrittenIsSentAsAnEmptyValue)
{
    // A folder that already has the archive's name keeps the file from being created. The feedback
    // must still go out, with its picture and with an empty /file value instead of the path of a
    // missing archive.
    ASSERT_TRUE(MakeFolders(feedback + L"\\ScanCache.zip"));
    FakeSoftItem item(L"反馈软件");
    const int result = Show(&item, 0, [&](HWND hwnd) {
        EXPECT_EQ(PopClick(hwnd, L"**1422"), PV_CLICK_DELIVERED);
        ::PostMessageW(hwnd, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(result, IDCANCEL);
    const std::vector<std::string> started = standins.WaitLogLines("TarnisFeedback started", 1, 20000);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], "TarnisFeedback started [/catlog=TarnisSuggestion] [/desc=Varnolith反馈：\\n] [/image=" +
                              Narrow(feedback + L"\\feedback.png") + "] [/file=]");
    // The failure must not lead to the id being written into the shared cache instead.
    EXPECT_FALSE(Exists(ScanCacheFolder() + L"\\mid.txt"));
}

namespace {

// Child: shows the detail pop-up of the library at args[0], sends feedback
// and closes; logs "child: done" when the feedback returned.
VN_CHILD_CASE(DetailFeedbackChild)
{
    // Each way out has its own exit code, so a failing run tells which step went wrong: 2 for no
    // library path, 6 for GDI+, 3 for the manager or the engine, 4 for the pop-up and 5 for an
    // unexpected result. 0 is the normal end.
    if (args.empty())
        return 2;
    // The suite's hosts start GDI+ for their components.
    Gdiplus::GdiplusStartupInput input = {};
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok)
        return 6;
    PopupHost host(args[0]);
    ComPtr<IVarnolithPopWndMgr> manager = host.CreateManager();
    ComPtr<Isite_engine> engine = CreateEngine();
    if (!manager || !engine || FAILED(manager->Init(engine.Get(), nullptr)))
        return 3;
    FakeSoftItem item(L"Child Program");
    host.OnReady(kDetailXml, [](HWND hwnd) {
        PopClick(hwnd, L"**1422");
        // Written after the click has returned. When the process ends inside the click, the line
        // is missing, and the parent relies on that.
        ChildLog("done");
        ::PostMessageW(hwnd, WM_CLOSE, 0, 0);
    });
    int result = 0;
    if (FAILED(host.ShowModal(manager.Get(), POPWND_DETAIL, ItemParam(&item), FALSE, nullptr, &result)))
        return 4;
    return result == IDCANCEL ? 0 : 5;
}

// The child's window may send this process's windows messages as it is
// activated: they are answered while the child runs.
bool ChildEnded(ChildProcess& child, DWORD* code)
{
    // The wait with a time of 0 only asks whether the child has ended, so this thread goes on
    // handling messages between the questions. Wait then fetches the exit code, with 1000 ms to
    // spare.
    PumpUntil([&] { return ::WaitForSingleObject(child.Handle(), 0) == WAIT_OBJECT_0; }, 60000);
    return child.Wait(1000, code);
}

} // namespace

TEST_F(DetailFeedback, WithoutTheToolNothingStartsAndARefusedToolIsADamagedSuite)
{
    // The private suite holds the library, the window's XML and the two libraries for the machine
    // id, but no feedback tool. The child loads the library from there, through the path in its
    // first argument.
    PrivateSuite suite(L"detailnotool");
    const std::wstring library = suite.AddLibrary();
    ASSERT_FALSE(library.empty());
    ASSERT_TRUE(suite.AddFromSuite(L"Config\\newui\\themes\\default\\Varnolith\\VarnolithDetailWnd.xml"));
    // The machine id comes from the suite's own libraries.
    ASSERT_TRUE(suite.AddFromSuite(L"TarnisBase.dll"));
    ASSERT_TRUE(suite.AddFromSuite(L"TarnisCommon.dll"));
    {
        SCOPED_TRACE("no tool in the suite");
        ChildProcess child;
        ASSERT_TRUE(child.StartCase(SelfPath(), L"DetailFeedbackChild", {library}, standins.Vars()));
        DWORD code = 0xFFFF;
        ASSERT_TRUE(ChildEnded(child, &code)) << testing::PrintToString(standins.LogLines());
        EXPECT_EQ(code, 0u);
        // A missing tool is no error to the user: the click returns, the window closes normally
        // and the child ends with 0.
        EXPECT_EQ(standins.LogLines("child: done").size(), 1u);
        EXPECT_FALSE(Exists(ScanCacheFolder() + L"\\mid.txt"));
    }
    {
        SCOPED_TRACE("a refused tool");
        // The first child's "child: done" has to go, or the check for its absence below would find
        // it.
        standins.ClearLog();
        // The level is set for the tool alone, so the other files of the suite keep theirs. This
        // child uses the library of the full suite, where the tool exists and can be refused.
        standins.Set(L"TarnisBase.Levels", L"TarnisFeedback.exe", L"3");
        ChildProcess child;
        ASSERT_TRUE(child.StartCase(SelfPath(), L"DetailFeedbackChild", {LibraryPath()}, standins.Vars()));
        HWND box = WaitForProcessDialog(child.Pid(), L"Corvane", 60000);
        ASSERT_NE(box, nullptr);
        EXPECT_NE(MessageBoxText(box).find(L"TarnisFeedback.exe"), std::wstring::npos);
        // The child waits in its message box, so the box must be answered before the end can be
        // awaited.
        PressDialogButton(box, IDNO);
        DWORD code = 0xFFFF;
        ASSERT_TRUE(ChildEnded(child, &code));
        EXPECT_EQ(code, 0u) << "the damaged-file end";
        // The exit code alone does not tell a damaged suite from a normal end, since both give 0.
        // The missing line shows that the process ended before the click returned.
        EXPECT_TRUE(standins.LogLines("child: done").empty());
    }
    EXPECT_TRUE(standins.LogLines("TarnisFeedback started").empty()) << "the gate comes before any start";
}

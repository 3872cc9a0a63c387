// The cleanup history as a pop-up of the real library, beside the page's
// history dialog on the same CleanLog.ini: the same rows, order, dates,
// deletion and reinstall links.
#include "AppDataEnv.h"
#include "BuildSettings.h"
#include "ChildProcess.h"
#include "DialogTestKit.h"
#include "EngineStandin.h"
#include "ModalScript.h"
#include "PageHost.h"
#include "PopupFixture.h"
#include "ScreenCapture.h"
#include "PrivateSuite.h"
#include "StandinEnv.h"
#include "UnitChild.h"

#include "core/util/IconCache.h"
#include "core/util/IconFile.h"
#include "page/CleanHistoryUIPage.h"

#include <algorithm>
#include <fstream>
#include <memory>

using namespace vntest;
using namespace varnolith;
using atl::ComPtr;

namespace {

::testing::Environment* const g_appData = AddAppDataEnvironment();

const wchar_t kHistoryXml[] = L"CleanHistoryWindow.xml";
const wchar_t kList[] = L"1185/1191";

std::wstring HistoryPath()
{
    return CleanLogPath();
}

std::wstring RowPath(int i, const wchar_t* rest)
{
    return std::wstring(kList) + L"/#" + std::to_wstring(i) + L"/" + rest;
}

// What a person sees of each row: name, date and the link when it shows.
std::vector<std::wstring> SeenRows(PvNode root)
{
    std::vector<std::wstring> rows;
    const int count = std::stoi(pvtest::Get(PvTest_Find(root, kList), L"count"));
    for (int i = 0; i < count; ++i) {
        PvNode link = PvTest_Find(root, RowPath(i, L"1326").c_str());
        rows.push_back(pvtest::Get(PvTest_Find(root, RowPath(i, L"1321/1324").c_str()), L"text") + L" | " +
                       pvtest::Get(PvTest_Find(root, RowPath(i, L"1325").c_str()), L"text") + L" | " +
                       (pvtest::Get(link, L"visible") == L"1" ? pvtest::Get(link, L"text") : L"-"));
    }
    return rows;
}

class HistoryPopup : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        ASSERT_TRUE(MakeFolders(AppDataCleanFolder() + L"Varnolith\\"));
        ::DeleteFileW(HistoryPath().c_str());
        standins.Apply();
        m_before = pvtest::Stats();
    }
    // A closed pop-up leaves no connection, tree or element (the manager's
    // shared resource table stays registered for the process).
    void ExpectPopupGone()
    {
        const PvStats now = pvtest::Stats();
        EXPECT_EQ(now.connections, m_before.connections);
        EXPECT_EQ(now.windows, m_before.windows);
        EXPECT_EQ(now.liveNodes, m_before.liveNodes);
    }
    // The pop-up through the real library's manager; made after any page
    // dialog of the test has run (both answer from the framework's one
    // ready hook).
    int ShowPopup(std::function<void(HWND)> script)
    {
        PopupHost host;
        EXPECT_TRUE(host.Ok());
        ComPtr<IVarnolithPopWndMgr> manager = host.CreateManager();
        EXPECT_EQ(manager->Init(m_engine.Get(), nullptr), S_OK);
        host.OnReady(kHistoryXml, std::move(script));
        int result = -7;
        EXPECT_EQ(host.ShowModal(manager.Get(), POPWND_DELETED, 0, TRUE, nullptr, &result), S_OK);
        EXPECT_FALSE(host.TimedOut());
        return result;
    }

    StandinEnv standins;
    PvStats m_before{};
};

} // namespace

TEST_F(HistoryPopup, ShowsTheRowsOrderAndDatesOfThePagesDialog)
{
    const INT64 fifth = LocalNoonSeconds(2013, 11, 5);
    WriteUnicodeFile(HistoryPath(), L"[11111]\r\nname=甲软件\r\ncleandate=" + std::to_wstring(fifth) +
                                        L"\r\n[22222]\r\nname=Newest\r\ncleandate=" +
                                        std::to_wstring(fifth + 30 * 86400) +
                                        L"\r\n[44444]\r\nname=Undated\r\n"
                                        L"[55555]\r\nname=Far future\r\ncleandate=99999999999999999999\r\n"
                                        L"[12 /x]\r\nname=No program key\r\ncleandate=" +
                                        std::to_wstring(fifth - 86400) + L"\r\n");
    std::vector<std::wstring> page;
    CCleanHistoryUIPage dialog;
    EXPECT_EQ(Run(dialog, kHistoryXml, [&](HWND, PvNode root) {
                  page = SeenRows(root);
                  Click(root, L"1185/1199");
              }),
              IDCANCEL);
    ASSERT_EQ(page.size(), 5u);
    EXPECT_EQ(page[2], L"甲软件 | 2013年11月5日 | 重新安装");
    EXPECT_EQ(page[3], L"No program key | 2013年11月4日 | -");

    struct Seen {
        std::vector<std::wstring> rows;
        std::wstring templ, deleteDisabled, headerCalls, columns, titles, titleStyle, defaultIcon;
        RECT header{}, col[3]{};
        LRESULT wheel = 0;
        std::wstring wheelCount;
    } seen;
    const int result = ShowPopup([&](HWND hwnd) {
        PvNode root = PvTest_TreeOf(hwnd);
        seen.rows = SeenRows(root);
        seen.templ = PopPropAt(hwnd, L"1185/1320", L"shown");
        seen.deleteDisabled = PopPropAt(hwnd, L"**1198", L"disabled");
        PvNode header = PvTest_Find(root, L"1185/1191/@header");
        seen.headerCalls = PopProp(header, L"headerCalls");
        seen.columns = PopProp(header, L"columns");
        seen.header = ParseRect(PopProp(header, L"rect"));
        for (int i = 0; i < 3; ++i) {
            const std::wstring col = L"@col" + std::to_wstring(i);
            seen.col[i] = ParseRect(PopProp(PvTest_Find(header, col.c_str()), L"rect"));
            seen.titles += PopProp(PvTest_Find(header, (col + L"/#0").c_str()), L"text") + L";";
            seen.titleStyle += PopProp(PvTest_Find(header, (col + L"/#0").c_str()), L"textStyle");
        }
        seen.defaultIcon = PopProp(PvTest_Find(root, RowPath(0, L"1321/1323").c_str()), L"visible") + L"," +
                           PopProp(PvTest_Find(root, RowPath(0, L"1321/1323").c_str()), L"image");
        seen.wheel = ::SendMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
        seen.wheelCount = PopPropAt(hwnd, kList, L"wheel");
        EXPECT_EQ(PopClick(hwnd, L"**1199"), PV_CLICK_DELIVERED);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(seen.rows, page);
    EXPECT_EQ(seen.templ, L"0");
    EXPECT_EQ(seen.deleteDisabled, L"1");
    EXPECT_EQ(seen.headerCalls, L"71;72;72;72;77=80;87=2;73");
    EXPECT_EQ(seen.columns, L"3");
    EXPECT_EQ(seen.titles, L"软件名称;清理日期;操作;");
    EXPECT_EQ(seen.titleStyle, L"") << "the titles keep the style they were made with";
    // 23 pixels directly above the list; 335, 115 and 95 pixels wide from
    // the header's left edge.
    EXPECT_EQ(seen.header.bottom - seen.header.top, 23);
    const LONG edges[] = {0, 335, 450, 545};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen.col[i].left, seen.header.left + edges[i]);
        EXPECT_EQ(seen.col[i].right, seen.header.left + edges[i + 1]);
    }
    EXPECT_EQ(seen.defaultIcon, L"1,IDI_DEFAULT_SOFT_ICON") << "no saved icon";
    EXPECT_EQ(seen.wheel, 1);
    EXPECT_EQ(seen.wheelCount, L"1");
    ExpectPopupGone();
}

TEST_F(HistoryPopup, DeletesTheCheckedEntriesAndChecksAllAsThePagesDialogDoes)
{
    WriteUnicodeFile(HistoryPath(), L"[1]\r\nname=One\r\ncleandate=400\r\n"
                                    L"[2]\r\nname=Two\r\ncleandate=300\r\n"
                                    L"[3]\r\nname=Three\r\ncleandate=200\r\n");
    std::vector<std::wstring> states;
    std::wstring left, rowsAfter, afterAll, afterEmptyAll;
    const int result = ShowPopup([&](HWND hwnd) {
        auto state = [&] { states.push_back(PopPropAt(hwnd, L"**1198", L"disabled")); };
        state();
        PopClick(hwnd, RowPath(0, L"1321/1322").c_str());
        state();
        PopClick(hwnd, RowPath(0, L"1321/1322").c_str());
        state();
        PopClick(hwnd, RowPath(0, L"1321/1322").c_str());
        PopClick(hwnd, RowPath(2, L"1321/1322").c_str());
        EXPECT_EQ(PopClick(hwnd, L"**1198"), PV_CLICK_DELIVERED);
        state();
        rowsAfter = PopPropAt(hwnd, kList, L"count");
        left = PopPropAt(hwnd, RowPath(0, L"1321/1324").c_str(), L"text");
        EXPECT_EQ(PopClick(hwnd, L"**1440"), PV_CLICK_DELIVERED);
        afterAll = PopPropAt(hwnd, L"**1198", L"disabled");
        EXPECT_EQ(PopClick(hwnd, L"**1198"), PV_CLICK_DELIVERED);
        PopClick(hwnd, L"**1440");
        afterEmptyAll = PopPropAt(hwnd, L"**1198", L"disabled");
        ::PostMessageW(hwnd, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(states, (std::vector<std::wstring>{L"1", L"0", L"1", L"1"})) << "start, checked, unchecked, deleted";
    EXPECT_EQ(rowsAfter, L"1");
    EXPECT_EQ(left, L"Two");
    EXPECT_EQ(afterAll, L"0") << "check-all with a row enables delete";
    EXPECT_EQ(afterEmptyAll, L"1") << "check-all on an empty list does not";
    EXPECT_TRUE(CleanLogSections().empty());
    ExpectPopupGone();
}

TEST_F(HistoryPopup, TheReinstallLinkSearchesOrStartsTheSoftwareManager)
{
    WriteUnicodeFile(HistoryPath(), L"[100991234]\r\nname=abc\r\ncleandate=9\r\n"
                                    L"[12345678]\r\nname=Manager\r\ncleandate=8\r\n");
    const int result = ShowPopup([&](HWND hwnd) {
        EXPECT_EQ(PopClick(hwnd, RowPath(0, L"1326").c_str()), PV_CLICK_DELIVERED);
        EXPECT_EQ(PopClick(hwnd, RowPath(1, L"1326").c_str()), PV_CLICK_DELIVERED);
        PopClick(hwnd, L"**1199");
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(standins.LogLines("Tarnisutil OpenUrl"),
              std::vector<std::string>{
                  "Tarnisutil OpenUrl " + Narrow(SearchUrl(L"%61%62%63")) + " -> 1"});
    EXPECT_EQ(standins.WaitLogLines("Wareboss ", 1),
              std::vector<std::string>{"Wareboss started [/DOWNLOADSOFT=12345678]"});
    ExpectPopupGone();
}

// Each row of the pop-up in the look its window names, through the pop-up's
// own engine, whether or not the process has a page; painted, its reinstall
// links and names show their text styles' colours.
TEST_F(HistoryPopup, RowsTakeTheirSkinFontAndTextStylesThroughThePopupsOwnEngine)
{
    WriteUnicodeFile(HistoryPath(), L"[11111]\r\nname=甲软件\r\ncleandate=300\r\n"
                                    L"[22222]\r\nname=Beta Player\r\ncleandate=200\r\n");
    const std::wstring wanted = L"varnolith_history|clean_normal_black|varnolith_black_title|varnolith_black_title|"
                                L"varnolith_txt_link";
    struct Case {
        const char* name;
        bool page;
    } cases[] = {{"no page in the process", false}, {"a page in the process", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<EngineScenario> engine;
        std::unique_ptr<PageHost> page;
        if (c.page) {
            engine = std::make_unique<EngineScenario>(u8"[soft 901]\nname = 甲\nlast_use_days = 1\ninstall_days = 200\n");
            page = std::make_unique<PageHost>();
            ASSERT_TRUE(page->ScanToList()) << [&] {
                std::string calls = "the engine saw:";
                for (const EngineLogLine& line : engine->Log())
                    calls += " " + Narrow(line.object + L"." + line.call);
                return calls + "; the page's timers: " + std::to_string(page->Timers().Ticks().size()) + " ticks";
            }();
        }
        struct Seen {
            std::vector<std::wstring> looks;
            std::wstring columnSkins;
            int blueInk[2] = {}, greyInk[2] = {};
        } seen;
        const int result = ShowPopup([&](HWND hwnd) {
            PvNode root = PvTest_TreeOf(hwnd);
            const host::Capture painted = PaintTree(hwnd);
            if (!c.page) {
                EXPECT_TRUE(SaveCapturePng(painted, ScreenshotDir() + L"DeletedWnd-painted.png"));
            }
            for (int i = 0; i < 2; ++i) {
                auto at = [&](const wchar_t* rest) { return PvTest_Find(root, RowPath(i, rest).c_str()); };
                seen.looks.push_back(PopProp(at(L""), L"skin") + L"|" + PopProp(at(L"1321/1322"), L"font") + L"|" +
                                     PopProp(at(L"1321/1324"), L"textStyle") + L"|" +
                                     PopProp(at(L"1325"), L"textStyle") + L"|" + PopProp(at(L"1326"), L"textStyle"));
                const RECT link = ParseRect(PopProp(at(L"1326"), L"rect"));
                seen.blueInk[i] = CountBlueInk(painted, link);
                seen.greyInk[i] = CountGreyInk(painted, link);
            }
            PvNode header = PvTest_Find(root, L"1185/1191/@header");
            for (int i = 0; i < 3; ++i)
                seen.columnSkins += PopProp(PvTest_Find(header, (L"@col" + std::to_wstring(i)).c_str()), L"skin") + L";";
            EXPECT_EQ(PopClick(hwnd, L"**1199"), PV_CLICK_DELIVERED);
        });
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(seen.looks, (std::vector<std::wstring>{wanted, wanted}));
        EXPECT_EQ(seen.columnSkins, L"varnolith_history_listheader;varnolith_history_listheader;"
                                    L"varnolith_history_listheader;");
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            EXPECT_GT(seen.blueInk[i], 40) << "重新安装 in the link style's blue";
            EXPECT_LT(seen.greyInk[i], seen.blueInk[i] / 10) << "hardly any grey ink";
        }
        page.reset();
        ExpectPopupGone();
    }
}

namespace {

// Child: the history pop-up of the suite's library, then a clean-fail record
// for program 202 in the Varnolith.ini at args[0], then the page scans.
// A page that lived before the record would not know it.
VN_CHILD_CASE(PopupsThenPage)
{
    if (args.empty())
        return 2;
    // Kept loaded throughout: one module, as in a host that shows pop-ups
    // and later the page.
    PopupHost popups;
    ComPtr<IVarnolithPopWndMgr> manager = popups.CreateManager();
    ComPtr<PaviloUI::Isite_engine> engine = CreateEngine();
    if (!manager || !engine || FAILED(manager->Init(engine.Get(), nullptr)))
        return 3;
    int rows = -1;
    popups.OnReady(kHistoryXml, [&](HWND hwnd) {
        rows = std::stoi(PopPropAt(hwnd, kList, L"count"));
        ::PostMessageW(hwnd, WM_CLOSE, 0, 0);
    });
    int result = 0;
    if (FAILED(popups.ShowModal(manager.Get(), POPWND_DELETED, 0, TRUE, nullptr, &result)) || rows != 1)
        return 4;
    if (!::WritePrivateProfileStringW(L"cleanfail", L"202", L"2|5", args[0].c_str()))
        return 5;
    PageHost page;
    if (!page.ScanToList())
        return 6;
    std::string seen = "rows";
    PvNode list = PvTest_Find(page.PageRoot(), L"1305");
    for (int i = 0; i < std::stoi(pvtest::Get(list, L"count")); ++i)
        seen += " " + Narrow(pvtest::Get(PvTest_Find(list, (L"#" + std::to_wstring(i)).c_str()), L"id"));
    ChildLog(seen);
    page.DestroyPage();
    return 0;
}

} // namespace

// The pop-ups never make a page: the page the host creates afterwards is a
// new one, which reads the settings as they are by then.
TEST_F(HistoryPopup, AProcessWithOnlyPopupsMakesNoPageAndALaterPageStartsFresh)
{
    WriteUnicodeFile(HistoryPath(), L"[11111]\r\nname=甲软件\r\ncleandate=300\r\n");
    ::DeleteFileW(VarnolithIniPath().c_str());
    EngineScenario engine(u8"[soft 202]\nname = 乙\nrevision = 5\nlast_use_days = 50\ninstall_days = 200\n");
    ChildProcess child;
    ASSERT_TRUE(child.StartCase(SelfPath(), L"PopupsThenPage", {VarnolithIniPath()}, standins.Vars()));
    DWORD code = 0xFFFF;
    ASSERT_TRUE(child.Wait(60000, &code));
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(engine.StatsTexts(), std::vector<std::wstring>{L"&un=乙&from=varnolithtab"})
        << "the record written after the pop-up makes the program unsupported";
    EXPECT_EQ(standins.LogLines("child: rows"), std::vector<std::string>{"child: rows 1254"})
        << "the unsupported entry only";
    ::DeleteFileW(VarnolithIniPath().c_str());
}

namespace {

// Whether row 0 of a history window shows a drawn icon (the saved one).
std::string DrawnIconOf(PvNode root)
{
    return PvTest_Find(root, RowPath(0, L"1321/10000").c_str()) ? "drawn" : "default";
}

// Child, with its own application-data folder: the history in the pop-up,
// then in the page's dialog; logs "icon <window> drawn|default".
VN_CHILD_CASE(HistoryIconShown)
{
    PopupHost popups;
    ComPtr<IVarnolithPopWndMgr> manager = popups.CreateManager();
    ComPtr<PaviloUI::Isite_engine> engine = CreateEngine();
    if (!manager || !engine || FAILED(manager->Init(engine.Get(), nullptr)))
        return 3;
    popups.OnReady(kHistoryXml, [](HWND hwnd) {
        ChildLog("icon pop-up " + DrawnIconOf(PvTest_TreeOf(hwnd)));
        ::PostMessageW(hwnd, WM_CLOSE, 0, 0);
    });
    int result = 0;
    if (FAILED(popups.ShowModal(manager.Get(), POPWND_DELETED, 0, TRUE, nullptr, &result)))
        return 4;
    PageHost page;
    if (!page.ScanToList())
        return 5;
    ModalScript script(kHistoryXml, [](HWND hwnd, PvNode root) {
        ChildLog("icon dialog " + DrawnIconOf(root));
        ::PostMessageW(hwnd, WM_CLOSE, 0, 0);
    });
    if (PvTest_Click(PvTest_Find(page.PageRoot(), L"1071/1122"), FALSE) != PV_CLICK_DELIVERED || !script.Ran())
        return 6;
    page.DestroyPage();
    return 0;
}

} // namespace

// A saved icon shows in both history windows whatever the user's
// application-data folder is called.
TEST_F(HistoryPopup, SavedIconsShowWhateverTheApplicationDataFolderIsCalled)
{
    HICON icon = GetSoftIcon(L"C:\\windows\\notepad.exe", GetIconCache(), 32);
    ASSERT_NE(icon, nullptr);
    EngineScenario engine(u8"[soft 901]\nname = 甲\nlast_use_days = 1\ninstall_days = 200\n");
    TempFolder temp;
    for (const wchar_t* name : {L"Doe, John", L"50 %off", L"Plain"}) {
        SCOPED_TRACE(Narrow(name));
        const std::wstring appData = temp.Path() + name;
        const std::wstring clean = appData + L"\\Corvane\\Clean\\";
        ASSERT_TRUE(MakeFolders(clean + L"Varnolith\\"));
        ASSERT_TRUE(SaveIconToFile(icon, (clean + L"Varnolith\\12345.ico").c_str()));
        WriteUnicodeFile(clean + L"CleanLog.ini", L"[12345]\r\nname=Saved\r\ncleandate=300\r\n");
        EnvVars env = standins.Vars();
        env.emplace_back(L"APPDATA", appData);
        const size_t before = standins.LogLines("child: icon").size();
        ChildProcess child;
        ASSERT_TRUE(child.StartCase(SelfPath(), L"HistoryIconShown", {}, env));
        DWORD code = 0xFFFF;
        ASSERT_TRUE(child.Wait(60000, &code));
        EXPECT_EQ(code, 0u);
        const std::vector<std::string> lines = standins.LogLines("child: icon");
        EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end()),
                  (std::vector<std::string>{"child: icon pop-up drawn", "child: icon dialog drawn"}));
    }
}

namespace {

// Child: shows the history pop-up of the library at args[0] and logs the
// first row's link as "link <visible> <text>".
VN_CHILD_CASE(HistoryLinkText)
{
    if (args.empty())
        return 2;
    PopupHost host(args[0]);
    ComPtr<IVarnolithPopWndMgr> manager = host.CreateManager();
    ComPtr<PaviloUI::Isite_engine> engine = CreateEngine();
    if (!manager || !engine || FAILED(manager->Init(engine.Get(), nullptr)))
        return 3;
    host.OnReady(kHistoryXml, [](HWND hwnd) {
        PvNode link = PvTest_Find(PvTest_TreeOf(hwnd), RowPath(0, L"1326").c_str());
        ChildLog("link " + Narrow(pvtest::Get(link, L"visible")) + " " + Narrow(pvtest::Get(link, L"text")));
        ::PostMessageW(hwnd, WM_CLOSE, 0, 0);
    });
    int result = 0;
    if (FAILED(host.ShowModal(manager.Get(), POPWND_DELETED, 0, TRUE, nullptr, &result)))
        return 4;
    return result == IDCANCEL ? 0 : 5;
}

} // namespace

// The pop-ups take a theme string on any success, where the page's dialog
// wants S_OK.
TEST_F(HistoryPopup, ALinkTextTheThemeGivesWithAnotherSuccessIsShown)
{
    WriteUnicodeFile(HistoryPath(), L"[12345678]\r\nname=Manager\r\ncleandate=8\r\n");
    PrivateSuite suite(L"historyhr");
    const std::wstring library = suite.AddLibrary();
    ASSERT_FALSE(library.empty());
    const std::wstring xml = L"Config\\newui\\themes\\default\\Varnolith\\CleanHistoryWindow.xml";
    std::string text = ReadFileText(SuiteDir() + xml);
    const std::string plain = "<string name=\"IDI_STR_INSTALL\">";
    const size_t at = text.find(plain);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, plain.size(), "<string name=\"IDI_STR_INSTALL\" hr=\"S_FALSE\">");
    ASSERT_TRUE(MakeFolders(suite.Path(L"Config\\newui\\themes\\default\\Varnolith")));
    ASSERT_TRUE(WriteUtf8File(suite.Path(xml), text));

    ChildProcess child;
    ASSERT_TRUE(child.StartCase(SelfPath(), L"HistoryLinkText", {library}, standins.Vars()));
    DWORD code = 0xFFFF;
    ASSERT_TRUE(child.Wait(60000, &code));
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(standins.LogLines("child: link"), std::vector<std::string>{"child: link 1 重新安装"});
}

// The pop-up manager as suite components use it: the real library's
// CreateInterface, Init with the host's engine or alone, the pop-ups shown
// and answered through the framework stand-in, and the handle shared with
// other processes.
#include "ChildProcess.h"
#include "EngineStandin.h"
#include "FakeSoftItem.h"
#include "FrameworkKit.h"
#include "MessagePump.h"
#include "PaviloProxyTest.h"
#include "PopupFixture.h"
#include "PopupHost.h"
#include "PrivateSuite.h"
#include "SiteFixture.h"
#include "StandinEnv.h"
#include "SuiteTest.h"
#include "UnitChild.h"
#include "WindowFinder.h"

#include "IVarnolithPopWndMgr.h"
#include "VarnolithEng.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace vntest;
using namespace PaviloUI;
using atl::ComPtr;

namespace {

// The exit warning, POPWND_WARNEXIT, is built from this file. The host's ready scripts and counts
// are keyed by the file name, not by the pop-up type.
const wchar_t kRebootXml[] = L"RebootMsgbox.xml";
const wchar_t kCleanFailXml[] = L"CleanFailWindow.xml";

std::wstring Prop(PvNode node, const wchar_t* prop)
{
    return pvtest::Get(node, prop);
}

std::wstring HexOf(UINT_PTR value)
{
    // The cast keeps the low 32 bits, so a failed HRESULT that was sign-extended on its way to
    // UINT_PTR still prints as 0x80004009, and zero prints as 0x0. Two prefix characters, eight
    // digits and the terminator fit well within 20.
    wchar_t buf[20];
    swprintf(buf, 20, L"0x%lX", static_cast<unsigned long>(value));
    return buf;
}

bool Contains(const std::wstring& text, const std::wstring& part)
{
    return text.find(part) != std::wstring::npos;
}

__int64 VectorParam(const std::vector<IVarnolithSoftItem*>* items)
{
    // The pop-up receives the vector's address as a number, so the caller keeps the vector alive
    // for the show. Going through UINT_PTR avoids sign extension of a 32-bit pointer, and a null
    // pointer becomes 0.
    return static_cast<__int64>(reinterpret_cast<UINT_PTR>(items));
}

// The library's shared section in this process's view of it: any process
// that maps the file can write there, as a test does.
HWND* SharedSlot(HMODULE library)
{
    // A module handle is the address the image is mapped at. From there the DOS header leads to
    // the NT headers and these to the section table, whose VirtualAddress is an offset from the
    // same base. The handle is the first thing in the section, and the pointer is good while the
    // library stays loaded.
    auto* base = reinterpret_cast<BYTE*>(library);
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
    for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
        // A section name fills an eight-byte field and has no terminator when it uses all of it,
        // so exactly eight bytes are compared and no string function is used.
        if (std::memcmp(section->Name, "varnolit", 8) == 0)
            return reinterpret_cast<HWND*>(base + section->VirtualAddress);
    }
    return nullptr;
}

using PopupTest = PopupWindowTest;

} // namespace

// ---- identity ---------------------------------------------------------------

TEST(PopupManager, OneManagerPerProcessUntilTheLastReferenceGoes)
{
    PopupHost host;
    ASSERT_TRUE(host.Ok());
    ComPtr<Isite_engine> engine = CreateEngine();
    HRESULT hr = E_FAIL;
    ComPtr<IVarnolithPopWndMgr> first = host.CreateManager(&hr);
    ASSERT_EQ(hr, S_OK);
    ComPtr<IVarnolithPopWndMgr> second = host.CreateManager(&hr);
    ASSERT_EQ(hr, S_OK);
    EXPECT_EQ(first.Get(), second.Get());

    ComPtr<IUnknown> unknown;
    EXPECT_EQ(first->QueryInterface(IID_IUnknown, unknown.PutVoid()), S_OK);
    EXPECT_EQ(unknown.Get(), static_cast<IUnknown*>(first.Get()));
    // Starts as a non-null value, so the check for null below proves that the failed query cleared
    // it.
    void* other = reinterpret_cast<void*>(1);
    EXPECT_EQ(first->QueryInterface(IID_IDispatch, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    // This pointer is a reference of its own. Left in place, it would keep the manager alive past
    // the two resets further down, and the request for a fresh one would return the old one.
    unknown.Reset();

    // The same manager: its second Init does nothing at all.
    PvTest_ClearLog();
    // The theme file's name in the framework log is the sign that Init did its work; the log is
    // cleared before each Init so that the line cannot come from an earlier one.
    ASSERT_EQ(first->Init(engine.Get(), nullptr), S_OK);
    EXPECT_TRUE(Contains(pvtest::GetLog(), L"theme_varnolith.xml"));
    PvTest_ClearLog();
    // Null arguments would mean an Init without a host engine. The empty log shows that they are
    // not even looked at once the shared manager is initialised.
    EXPECT_EQ(second->Init(nullptr, nullptr), S_OK);
    EXPECT_EQ(pvtest::GetLog(), L"");

    // Once every reference is gone the next one is a new, uninitialised manager.
    first.Reset();
    second.Reset();
    ComPtr<IVarnolithPopWndMgr> fresh = host.CreateManager(&hr);
    ASSERT_EQ(hr, S_OK);
    PvTest_ClearLog();
    // A manager that was still initialised would leave the log empty here, as the second Init
    // above did.
    ASSERT_EQ(fresh->Init(engine.Get(), nullptr), S_OK);
    EXPECT_TRUE(Contains(pvtest::GetLog(), L"theme_varnolith.xml"));
    EXPECT_EQ(fresh->Uninit(), S_OK);
    // A repeated Uninit is allowed and reports success as well.
    EXPECT_EQ(fresh->Uninit(), S_OK);
    EXPECT_EQ(fresh->Reserved(1, 2), S_OK);
}

// The host's engine must be a framework engine: anything else is no engine.
TEST(PopupManager, InitWithAnObjectThatIsNoEngineFails)
{
    PopupHost host;
    ASSERT_TRUE(host.Ok());
    ComPtr<IVarnolithPopWndMgr> manager = host.CreateManager();
    ASSERT_TRUE(manager);
    // A genuine framework object, so the refusal comes from what it is and not from a null or
    // broken pointer.
    ComPtr<Isite_loader> notAnEngine = CreateLoader();
    EXPECT_EQ(manager->Init(notAnEngine.Get(), nullptr), POPWND_E_NO_ENGINE);
    // Not initialised: a real engine is taken afterwards.
    ComPtr<Isite_engine> engine = CreateEngine();
    PvTest_ClearLog();
    EXPECT_EQ(manager->Init(engine.Get(), nullptr), S_OK);
    // S_OK alone would not tell a real Init from one that returns early as already done; the
    // registration line in the log does.
    EXPECT_TRUE(Contains(pvtest::GetLog(), L"Register hwnd=0x0"));
}

// ---- Init without a host engine, in a suite of its own ---------------------

namespace {

// Child: loads the library at args[0] and calls Init(null, "popup-test").
// Further arguments: preload=<path>, workdir=<folder> (the proxy's work
// folder; the proxy must be preloaded), inject=<op>. Logs what Init did.
int RunInitChild(const std::vector<std::wstring>& args)
{
    // Exit codes 2 to 6 name the preparation step that failed. The result of Init is not an exit
    // code: it goes to the log, and the child returns 0 even when Init fails.
    if (args.empty())
        return 2;
    std::wstring workDir;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::wstring& a = args[i];
        // Each prefix is compared over its own length and then cut off: "preload=" has eight
        // characters, so the path starts at index 8. The arguments are worked through in the order
        // given.
        if (a.compare(0, 8, L"preload=") == 0) {
            if (!::LoadLibraryW(a.substr(8).c_str()))
                return 3;
        } else if (a.compare(0, 8, L"workdir=") == 0) {
            workDir = a.substr(8);
            // The setter is looked up in the proxy, so a preload= for the proxy has to come before
            // workdir=; in the other order the child ends with 4.
            auto set = pxtest::Find<PFN_PxTest_SetWorkDir>("PxTest_SetWorkDir");
            if (!set)
                return 4;
            set(workDir.c_str());
        } else if (a.compare(0, 7, L"inject=") == 0) {
            PvTest_Inject(a.substr(7).c_str(), E_FAIL, 0);
        }
    }
    // Clears what the preparation logged, so that the lines copied below belong to the manager's
    // creation and Init. The proxy's function is optional here, because some cases run without a
    // proxy.
    if (auto clear = pxtest::Find<PFN_PxTest_ClearLog>("PxTest_ClearLog"))
        clear();
    PvTest_ClearLog();
    PopupHost host(args[0]);
    if (!host.Ok())
        return 5;
    ComPtr<IVarnolithPopWndMgr> manager = host.CreateManager();
    if (!manager)
        return 6;
    HRESULT hr = manager->Init(nullptr, L"popup-test");
    ChildLog("init " + Narrow(HexOf(static_cast<UINT_PTR>(hr))));
    // The proxy's log is copied first and the framework's second, each line under its own "log "
    // prefix. Order is therefore meaningful within one log, but not between the two.
    for (const std::wstring& line : {pxtest::Log(), pvtest::GetLog()}) {
        size_t start = 0;
        while (start < line.size()) {
            // The last line may lack a line feed: find then gives npos, the rest of the text is
            // taken whole and the loop ends. Empty lines are skipped, so "a\n\nb" gives two
            // entries.
            size_t end = line.find(L'\n', start);
            std::wstring one = line.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
            if (!one.empty())
                ChildLog("log " + Narrow(one));
            if (end == std::wstring::npos)
                break;
            start = end + 1;
        }
    }
    wchar_t cwd[MAX_PATH] = {};
    ::GetCurrentDirectoryW(MAX_PATH, cwd);
    std::wstring current = cwd;
    // The work folder is passed with a closing backslash, while the current directory usually
    // comes without one. It is added before the comparison, and both sides are lowered because
    // Windows paths ignore case.
    if (!current.empty() && current.back() != L'\\')
        current += L'\\';
    if (!workDir.empty())
        ChildLog(Lower(current) == Lower(workDir) ? "cwd is the work folder" : "cwd " + Narrow(current));
    wchar_t shared[MAX_PATH] = {};
    if (PvTest_RegisteredTable(nullptr, shared, MAX_PATH))
        ChildLog("shared table " + Narrow(Lower(shared)));
    // A second Init is tried only after a successful first one. "quiet" means that neither the
    // proxy nor the framework logged a call for it.
    if (SUCCEEDED(hr)) {
        if (auto clear = pxtest::Find<PFN_PxTest_ClearLog>("PxTest_ClearLog"))
            clear();
        PvTest_ClearLog();
        HRESULT again = manager->Init(nullptr, nullptr);
        ChildLog("again " + Narrow(HexOf(static_cast<UINT_PTR>(again))) +
                 (pvtest::GetLog().empty() && pxtest::Log().empty() ? " quiet" : " busy"));
    }
    return 0;
}

} // namespace

VN_CHILD_CASE(PopupInit)
{
    // Runs in the process that Run or a test starts by the case name PopupInit; args holds the
    // library path first and the options after it.
    return RunInitChild(args);
}

class PopupInitAlone : public ::testing::Test {
protected:
    // A suite with the library, the framework, its proxy and the theme
    // files; the host (this executable) in the suite folder, or apart with
    // its own framework copy.
    void Lay(bool hostApart, bool compiledTheme, bool proxy, bool compat, bool framework)
    {
        ASSERT_TRUE(suite.Ok());
        library = suite.AddLibrary();
        ASSERT_FALSE(library.empty());
        ASSERT_TRUE(suite.AddVariant(L"TarnisBase.unsigned", L"TarnisBase.dll"));
        if (hostApart) {
            // The child needs a framework beside it to start. Its own copy lets the suite go
            // without Pavilo.dll while the child still runs.
            host = hostFolder.AddSelf(L"PopupManagerTest.exe");
            ASSERT_TRUE(hostFolder.AddFromSuite(L"Pavilo.dll"));
        } else {
            host = suite.AddSelf(L"PopupManagerTest.exe");
        }
        ASSERT_FALSE(host.empty());
        if (framework) {
            ASSERT_TRUE(suite.AddFromSuite(L"Pavilo.dll"));
        }
        if (proxy && compat) {
            ASSERT_TRUE(suite.AddFromSuite(L"Utils\\PaviloProxy.dll"));
        }
        // The variant is copied under the proxy's usual name, so the library finds it in the same
        // place. With proxy false neither copy is made, and compat then has no effect.
        if (proxy && !compat) {
            ASSERT_TRUE(suite.CopyIn(VariantPath(L"PaviloProxyNoCompat", L"PaviloProxy.dll"), L"Utils\\PaviloProxy.dll"));
        }
        const std::wstring themes = L"Config\\newui\\themes\\default\\";
        ASSERT_TRUE(suite.AddFromSuite(themes + L"theme_varnolith.xml"));
        ASSERT_TRUE(suite.AddFromSuite(themes + L"Common\\XML\\CommonResource.xml"));
        if (compiledTheme) {
            ASSERT_TRUE(suite.AddFromSuite(themes + L"Varnolith\\varnolith_theme.ui"));
        }
        ASSERT_TRUE(MakeFolders(suite.Path(L"Work")));
    }
    DWORD Run(const std::vector<std::wstring>& extra, HWND* box = nullptr)
    {
        // The library has to come first, since the child takes args[0] as its path. TarnisBase.dll
        // is preloaded before anything the caller adds.
        std::vector<std::wstring> args = {library, L"preload=" + suite.Path(L"TarnisBase.dll")};
        args.insert(args.end(), extra.begin(), extra.end());
        ChildProcess child;
        EXPECT_TRUE(child.StartCase(host, L"PopupInit", args, standins.Vars()));
        // Only a caller that passes box expects a message. Its text is read before the button is
        // pressed, because the press ends the dialog.
        if (box) {
            *box = WaitForProcessWindow(child.Pid(), L"Corvane", 30000);
            if (*box) {
                message = MessageBoxText(*box);
                PressDialogButton(*box, IDNO);
            }
        }
        // Starts as a value no case expects, so a child that does not finish in time also fails
        // the caller's check of the code.
        DWORD code = 0xFFFF;
        EXPECT_TRUE(child.Wait(60000, &code));
        return code;
    }
    std::vector<std::string> Lines(const std::string& prefix) const { return standins.LogLines(prefix); }
    bool Logged(const std::string& part) const
    {
        for (const std::string& line : standins.LogLines("child: "))
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

    PrivateSuite suite{L"popinit"};
    PrivateSuite hostFolder{L"popinithost"};
    StandinEnv standins;
    std::wstring library;
    std::wstring host;
    std::wstring message;
};

TEST_F(PopupInitAlone, LoadsTheProxyTheFrameworkAndTheThemes)
{
    Lay(false, true, true, true, true);
    const std::wstring proxy = suite.Path(L"Utils\\PaviloProxy.dll");
    const std::wstring work = suite.Path(L"Work\\");
    // The proxy is preloaded first, so that the child can set its work folder before Init asks for
    // it.
    EXPECT_EQ(Run({L"preload=" + proxy, L"workdir=" + work}), 0u);
    EXPECT_EQ(Lines("child: init"), std::vector<std::string>{"child: init 0x0"});
    std::vector<std::string> proxyCalls;
    for (const std::string& line : Lines("child: log "))
        if (line.find("GetPaviloProxy") != std::string::npos || line.find("GetMiniUICompatible") != std::string::npos ||
            line.find("GetTarnisCustomizine") != std::string::npos || line.find("Customizine.Apply") != std::string::npos ||
            line.find("GetWorkDir") != std::string::npos)
            proxyCalls.push_back(line.substr(11));
    // The comparison is exact: an added, dropped, repeated or reordered call among these five
    // fails. "child: log " has 11 characters, which is what substr removed from each line.
    EXPECT_EQ(proxyCalls, (std::vector<std::string>{"GetPaviloProxy", "GetMiniUICompatible", "GetTarnisCustomizine",
                                                    "Customizine.Apply 0", "GetWorkDir size=1024"}));
    EXPECT_TRUE(Logged("cwd is the work folder"));
    // The compiled theme, then the XML theme, then the shared table.
    std::vector<std::string> order;
    // Keeps the first word after the 11-character prefix. In "child: log LoadUi x" the next space
    // is at index 17, so 17 - 11 = 6 characters, "LoadUi", are taken.
    for (const std::string& line : Lines("child: log "))
        if (line.find("LoadUi ") != std::string::npos || line.find("LoadXml ") != std::string::npos ||
            line.find("Register hwnd=0x0") != std::string::npos)
            order.push_back(line.substr(11, line.find(' ', 11) - 11));
    EXPECT_EQ(order, (std::vector<std::string>{"LoadUi", "LoadXml", "Register"}));
    EXPECT_TRUE(Logged("shared table " + Narrow(Lower(suite.Path(L"Config\\newui\\themes\\default\\Common\\XML\\CommonResource.xml")))));
    EXPECT_EQ(Lines("child: again"), std::vector<std::string>{"child: again 0x0 quiet"});
}

TEST_F(PopupInitAlone, ACompiledThemeThatIsMissingIsSkipped)
{
    Lay(false, false, true, true, true);
    EXPECT_EQ(Run({}), 0u);
    EXPECT_EQ(Lines("child: init"), std::vector<std::string>{"child: init 0x0"});
    // The missing file is not even handed to the framework, and Init still succeeds on the XML
    // theme alone.
    EXPECT_FALSE(Logged("LoadUi"));
    EXPECT_TRUE(Logged("LoadXml"));
}

TEST_F(PopupInitAlone, FailuresGiveTheirResults)
{
    struct Case {
        const char* name;
        bool hostApart, proxy, compat, framework;
        const wchar_t* inject;
        const char* result;
    } cases[] = {
        {"no proxy", false, false, false, true, nullptr, "child: init 0x80004009"},
        {"proxy without mini-UI compatibility", false, true, false, true, nullptr, "child: init 0x80004009"},
        {"no Pavilo.dll in the suite", true, true, true, false, nullptr, "child: init 0x80004006"},
        {"the framework gives no engine", false, true, true, true, L"inject=ClassObject:engine",
         "child: init 0x80004006"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets its own folders and log, so neither a file nor an "init" line of an
        // earlier case can satisfy a later one.
        PrivateSuite layout(L"popfail");
        PrivateSuite apart(L"popfailhost");
        StandinEnv env;
        std::wstring lib = layout.AddLibrary();
        ASSERT_FALSE(lib.empty());
        ASSERT_TRUE(layout.AddVariant(L"TarnisBase.unsigned", L"TarnisBase.dll"));
        std::wstring exe = c.hostApart ? apart.AddSelf(L"PopupManagerTest.exe") : layout.AddSelf(L"PopupManagerTest.exe");
        if (c.hostApart) {
            ASSERT_TRUE(apart.AddFromSuite(L"Pavilo.dll"));
        }
        if (c.framework) {
            ASSERT_TRUE(layout.AddFromSuite(L"Pavilo.dll"));
        }
        if (c.proxy && c.compat) {
            ASSERT_TRUE(layout.AddFromSuite(L"Utils\\PaviloProxy.dll"));
        }
        if (c.proxy && !c.compat) {
            ASSERT_TRUE(layout.CopyIn(VariantPath(L"PaviloProxyNoCompat", L"PaviloProxy.dll"), L"Utils\\PaviloProxy.dll"));
        }
        ASSERT_TRUE(layout.AddFromSuite(L"Config\\newui\\themes\\default\\theme_varnolith.xml"));
        std::vector<std::wstring> args = {lib, L"preload=" + layout.Path(L"TarnisBase.dll")};
        // The child makes the named operation fail with E_FAIL, yet the expected result is a
        // different code: Init reports its own result and does not pass the framework's on.
        if (c.inject)
            args.push_back(c.inject);
        ChildProcess child;
        ASSERT_TRUE(child.StartCase(exe, L"PopupInit", args, env.Vars()));
        DWORD code = 0xFFFF;
        ASSERT_TRUE(child.Wait(60000, &code));
        // Zero even though Init failed, because the child logs the result and then ends normally.
        EXPECT_EQ(code, 0u);
        EXPECT_EQ(env.LogLines("child: init"), std::vector<std::string>{c.result});
    }
}

// A refused file that exists is a damaged suite: the message, then the end
// of the host process (exit code 0) inside Init.
TEST_F(PopupInitAlone, ARefusedProxyOrFrameworkEndsTheProcess)
{
    Lay(false, true, true, true, true);
    const struct {
        const char* name;
        const wchar_t* file;
        const wchar_t* relative;
    } cases[] = {
        {"proxy", L"PaviloProxy.dll", L"Utils\\PaviloProxy.dll"},
        {"framework", L"Pavilo.dll", L"Pavilo.dll"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The layout on disk is shared by both cases, so the settings and log lines of the
        // previous one are dropped before the next file is refused.
        standins.Reset();
        standins.Set(L"TarnisBase.Levels", c.file, L"3");
        HWND box = nullptr;
        // An exit code of 0 is also what a normal run of the child gives. What proves that the
        // process ended inside Init is the absence of the "init" line checked below.
        EXPECT_EQ(Run({}, &box), 0u);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(Contains(Lower(message), Lower(suite.Path(c.relative))));
        EXPECT_TRUE(Lines("child: init").empty()) << "the process ends inside Init";
    }
}

// ---- manager operations -----------------------------------------------------

TEST_F(PopupTest, TypesWithoutAWindowAreRefusedAndIgnoredNotificationsDoNothing)
{
    for (UINT type : {0u, 4u, 8u, 0x1000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(type);
        // A value the call would not produce, so finding it unchanged shows that a refused type
        // leaves the caller's result alone.
        int result = 12345;
        EXPECT_EQ(m_manager->ShowPopWnd(type, nullptr, 0, 0, 0, 0, 0, 0, TRUE, TRUE, FALSE, nullptr, &result),
                  E_NOTIMPL);
        EXPECT_EQ(result, 12345);
    }
    PvTest_ClearLog();
    for (UINT type : {0u, 4u, static_cast<UINT>(POPWND_CLEANFAIL), 8u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(m_manager->NotifyPopWnd(type, POPWND_NOTIFY_COMPACT, 0, 1), S_OK);
    }
    // A notification to an open-able type leaves an unshown object, freed
    // with the manager.
    EXPECT_EQ(m_manager->NotifyPopWnd(POPWND_WARNEXIT, POPWND_NOTIFY_COMPACT, 0, 1), S_OK);
    EXPECT_EQ(pvtest::GetLog(), L"");
    // Neither count can be negative, so a sum of zero means that no window of either kind came up.
    EXPECT_EQ(m_host.ReadyCount(kRebootXml) + m_host.ReadyCount(kCleanFailXml), 0);

    // The confirmation, the one type that takes the notification, is not
    // made compact by those sent to others; sent to it, it is.
    auto confirmHeight = [&] {
        LONG height = 0;
        m_host.OnReady(L"ConfirmWindow.xml", [&](HWND confirm) {
            RECT r{};
            ::GetWindowRect(confirm, &r);
            height = r.bottom - r.top;
            ::PostMessageW(confirm, WM_CLOSE, 0, 0);
        });
        int result = 0;
        EXPECT_EQ(m_manager->ShowPopWnd(POPWND_CONFIRM, nullptr, 0, 0, 0, 0, 0, 0, FALSE, TRUE, FALSE, nullptr,
                                        &result),
                  S_OK);
        return height;
    };
    const LONG full = confirmHeight();
    // If the full height were 250 as well, the last check could not tell a compact window from a
    // normal one.
    EXPECT_NE(full, 250);
    for (UINT type : {0u, 4u, static_cast<UINT>(POPWND_CLEANFAIL), 8u, 0xFFFFFFFFu})
        EXPECT_EQ(m_manager->NotifyPopWnd(type, POPWND_NOTIFY_COMPACT, 0, 1), S_OK);
    EXPECT_EQ(confirmHeight(), full) << "types other than the confirmation's do nothing";
    // Sent while no confirmation is open: the setting is kept and takes effect on the next show.
    EXPECT_EQ(m_manager->NotifyPopWnd(POPWND_CONFIRM, POPWND_NOTIFY_COMPACT, 0, 1), S_OK);
    EXPECT_EQ(confirmHeight(), 250) << "the compact confirmation";
}

TEST_F(PopupTest, GetWndInfoWritesOnlyTheHandleOfTheReminderType)
{
    struct Case {
        const char* name;
        UINT type;
        bool writes;
    } cases[] = {{"reminder", POPWND_MINI, true}, {"detail", POPWND_DETAIL, false}, {"failures", POPWND_CLEANFAIL, false}};
    HWND* slot = SharedSlot(m_host.Library().Get());
    ASSERT_NE(slot, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record is filled with a known byte, so any write shows as a byte that differs. The
        // reminder type may change bytes 8 to 11, four bytes for a 32-bit handle; the other types
        // must leave all 16 alone and still return S_OK.
        BYTE record[16];
        std::memset(record, 0xA5, sizeof(record));
        ASSERT_EQ(m_manager->GetWndInfo(c.type, reinterpret_cast<PopWndInfo*>(record)), S_OK);
        for (size_t i = 0; i < sizeof(record); ++i) {
            if (c.writes && i >= 8 && i < 12)
                continue;
            EXPECT_EQ(record[i], 0xA5) << "byte " << i;
        }
        if (c.writes) {
            // Copied out bytewise, because the record is a plain byte array and is not read
            // through a handle pointer. The value has to match the one in the shared section.
            HWND written;
            std::memcpy(&written, record + 8, sizeof(written));
            EXPECT_EQ(written, *slot);
        }
    }
    // A missing record is reported as an error even for the type that has something to write.
    EXPECT_EQ(m_manager->GetWndInfo(POPWND_MINI, nullptr), E_POINTER);
}

// ---- the exit warning -------------------------------------------------------

TEST_F(PopupTest, ExitWarningShowsItsOwnTextsAndEndsWithTheButtonPressed)
{
    struct Case {
        const char* name;
        const wchar_t* click; // null: WM_CLOSE
        int result;
    } cases[] = {
        {"OK", L"**1373", IDOK},
        {"Cancel", L"**1374", IDCANCEL},
        {"the window's close", nullptr, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Everything is copied out in the ready hook, since the element tree goes with the window
        // and cannot be read once ShowModal has returned.
        struct Seen {
            std::wstring title, text, ok, cancel, skin, windowText;
            LONG_PTR style = 0;
            std::wstring okConnections;
        } seen;
        m_host.OnReady(kRebootXml, [&](HWND hwnd) {
            PvNode tree = PvTest_TreeOf(hwnd);
            seen.title = Prop(PvTest_Find(tree, L"**1369"), L"text");
            seen.text = Prop(PvTest_Find(tree, L"**1372"), L"text");
            seen.ok = Prop(PvTest_Find(tree, L"**1373"), L"text");
            seen.cancel = Prop(PvTest_Find(tree, L"**1374"), L"text");
            seen.okConnections = Prop(PvTest_Find(tree, L"**1373"), L"connections");
            seen.skin = Prop(tree, L"windowSkin");
            seen.style = ::GetWindowLongPtrW(hwnd, GWL_STYLE);
            wchar_t text[64] = {};
            ::GetWindowTextW(hwnd, text, 64);
            seen.windowText = text;
            if (c.click) {
                EXPECT_EQ(PvTest_Click(PvTest_Find(tree, c.click), FALSE), PV_CLICK_DELIVERED);
            }
            else
                ::PostMessageW(hwnd, WM_CLOSE, 0, 0);
        });
        // None of the expected results, so a result that was not written would be noticed in all
        // three cases.
        int result = -7;
        EXPECT_EQ(m_host.ShowModal(m_manager.Get(), POPWND_WARNEXIT, 0, TRUE, L"退出提示", &result), S_OK);
        EXPECT_FALSE(m_host.TimedOut());
        EXPECT_EQ(result, c.result);
        // The title passed to ShowModal reaches the window text but not control 1369, which keeps
        // its own. This differs from the probe in the base tests, whose title control takes the
        // title over.
        EXPECT_EQ(seen.title, L"Corvane");
        EXPECT_EQ(seen.text, L"正在进行软件清理，您确认要退出？");
        EXPECT_EQ(seen.ok, L"确定");
        EXPECT_EQ(seen.cancel, L"取消");
        EXPECT_EQ(seen.okConnections, L"1");
        EXPECT_EQ(seen.skin, L"popupWindow");
        EXPECT_EQ(seen.style & 0x00C00000, 0);
        // The mask has two bits and both must be set. Comparing with the mask itself catches the
        // case where just one of them is.
        EXPECT_EQ(seen.style & 0xC000, 0xC000);
        EXPECT_EQ(seen.windowText, L"退出提示");
        ExpectNothingLeft();
    }
    // The type left the map: each show ran a window of its own.
    EXPECT_EQ(m_host.ReadyCount(kRebootXml), 3);
}

TEST_F(PopupTest, WithoutThePopupStyleTheWindowKeepsItsFrameAndTheDefaultSkin)
{
    // The question mark is replaced by what the hook reads, so the empty text expected below
    // cannot come from a hook that did not run.
    std::wstring skin, windowText = L"?";
    m_host.OnReady(kRebootXml, [&](HWND hwnd) {
        skin = Prop(PvTest_TreeOf(hwnd), L"windowSkin");
        wchar_t text[64] = {};
        ::GetWindowTextW(hwnd, text, 64);
        windowText = text;
        ::PostMessageW(hwnd, WM_CLOSE, 0, 0);
    });
    int result = 0;
    EXPECT_EQ(m_host.ShowModal(m_manager.Get(), POPWND_WARNEXIT, 0, FALSE, L"不显示", &result), S_OK);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(skin, L"default");
    EXPECT_EQ(windowText, L"") << "the title goes only with the popup style";
    // No result pointer: nothing is written anywhere, the show still runs.
    m_host.OnReady(kRebootXml, [](HWND hwnd) { ::PostMessageW(hwnd, WM_CLOSE, 0, 0); });
    EXPECT_EQ(m_host.ShowModal(m_manager.Get(), POPWND_WARNEXIT, 0, TRUE, nullptr, nullptr), S_OK);
    // One ready call for the show above and one for the show without a result pointer.
    EXPECT_EQ(m_host.ReadyCount(kRebootXml), 2);
}

// ---- the clean-failure pop-up ---------------------------------------------

TEST_F(PopupTest, CleanFailureRowsFollowTheVectorUnderTheHeader)
{
    // The three items differ in their icon text: a missing file with an index, no text at all, and
    // a missing file without an index. Each must still give a row, in the order of the vector.
    FakeSoftItem a(L"甲软件", L"C:\\nowhere\\missing.exe,0");
    FakeSoftItem b(L"乙软件", L"");
    FakeSoftItem c(L"丙软件", L"C:\\nowhere\\other.exe");
    std::vector<IVarnolithSoftItem*> items = {&a, &b, &c};
    struct Seen {
        std::wstring count, names[3], states[3], styles[3], templShown, headerCalls, headerRect, listRect;
        std::wstring columns, col0, col1, title0, title1, splitter, imageShown, image, imageRect, rowRect;
        LRESULT wheel = 0;
        std::wstring wheelCount;
    } seen;
    m_host.OnReady(kCleanFailXml, [&](HWND hwnd) {
        PvNode tree = PvTest_TreeOf(hwnd);
        PvNode list = PvTest_Find(tree, L"1123/1143");
        seen.count = Prop(list, L"count");
        for (int i = 0; i < 3; ++i) {
            std::wstring row = L"#" + std::to_wstring(i);
            // "#0", "#1" and "#2" address the list's rows by position, which ties each name to its
            // place in the vector.
            PvNode node = PvTest_Find(list, row.c_str());
            seen.names[i] = Prop(PvTest_Find(node, L"1350/1351"), L"text");
            seen.states[i] = Prop(PvTest_Find(node, L"1367"), L"text");
            seen.styles[i] = Prop(PvTest_Find(node, L"1367"), L"textStyle");
        }
        PvNode first = PvTest_Find(list, L"#0");
        seen.rowRect = Prop(first, L"rect");
        seen.imageShown = Prop(PvTest_Find(first, L"1350/1352"), L"shown");
        seen.image = Prop(PvTest_Find(first, L"1350/1352"), L"image");
        seen.imageRect = Prop(PvTest_Find(first, L"1350/1352"), L"rect");
        seen.templShown = Prop(PvTest_Find(tree, L"1343"), L"shown");
        PvNode header = PvTest_Find(list, L"@header");
        seen.headerCalls = Prop(header, L"headerCalls");
        seen.headerRect = Prop(header, L"rect");
        seen.listRect = Prop(list, L"rect");
        seen.columns = Prop(header, L"columns");
        seen.col0 = Prop(PvTest_Find(header, L"@col0"), L"rect");
        seen.col1 = Prop(PvTest_Find(header, L"@col1"), L"rect");
        seen.title0 = Prop(PvTest_Find(header, L"@col0/#0"), L"text");
        seen.title1 = Prop(PvTest_Find(header, L"@col1/#0"), L"text");
        seen.splitter = Prop(header, L"splitter");
        // The message goes to the window and not to the list, so the count read from the list next
        // shows that the pop-up passes it on. SendMessage returns after it is handled, which makes
        // the count ready to read.
        seen.wheel = ::SendMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
        seen.wheelCount = Prop(list, L"wheel");
        // Comes last in the hook, because the click closes the pop-up and the values above have to
        // be read before that.
        EXPECT_EQ(PvTest_Click(PvTest_Find(tree, L"**1141"), FALSE), PV_CLICK_DELIVERED);
    });
    int result = 0;
    EXPECT_EQ(m_host.ShowModal(m_manager.Get(), POPWND_CLEANFAIL, VectorParam(&items), TRUE, nullptr, &result), S_OK);
    EXPECT_FALSE(m_host.TimedOut());
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(seen.count, L"3");
    const wchar_t* names[] = {L"甲软件", L"乙软件", L"丙软件"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen.names[i], names[i]);
        EXPECT_EQ(seen.states[i], L"卸载失败");
        EXPECT_EQ(seen.styles[i], L"varnolith_title_desc");
    }
    EXPECT_EQ(seen.templShown, L"0");
    // Pins the order and the arguments of the calls made on the header, so a change in the
    // sequence fails here even when the finished header looks the same.
    EXPECT_EQ(seen.headerCalls, L"71;72;72;72;77=100;87=2;73");
    EXPECT_EQ(seen.columns, L"2");
    EXPECT_EQ(seen.title0, L"软件名称");
    EXPECT_EQ(seen.title1, L"状态");
    EXPECT_EQ(seen.splitter, L"IDI_SPLITER_CAP");
    // The strip is 26 pixels high directly above the list; the columns are
    // 298 and 100 pixels wide from its left edge.
    RECT list{}, header{}, col0{}, col1{}, row{}, image{};
    // Turned into numbers so that the checks can compare edges with each other and need not know
    // where the window or the list lies.
    swscanf(seen.listRect.c_str(), L"%ld,%ld,%ld,%ld", &list.left, &list.top, &list.right, &list.bottom);
    swscanf(seen.headerRect.c_str(), L"%ld,%ld,%ld,%ld", &header.left, &header.top, &header.right, &header.bottom);
    swscanf(seen.col0.c_str(), L"%ld,%ld,%ld,%ld", &col0.left, &col0.top, &col0.right, &col0.bottom);
    swscanf(seen.col1.c_str(), L"%ld,%ld,%ld,%ld", &col1.left, &col1.top, &col1.right, &col1.bottom);
    swscanf(seen.rowRect.c_str(), L"%ld,%ld,%ld,%ld", &row.left, &row.top, &row.right, &row.bottom);
    swscanf(seen.imageRect.c_str(), L"%ld,%ld,%ld,%ld", &image.left, &image.top, &image.right, &image.bottom);
    EXPECT_EQ(header.left, list.left);
    EXPECT_EQ(header.right, list.right);
    EXPECT_EQ(header.bottom, list.top);
    // With a list whose top left corner is at 10,100 the strip runs from 74 to 100, the first
    // column from 10 to 308 and the second from 308 to 408.
    EXPECT_EQ(header.top, list.top - 26);
    EXPECT_EQ(col0.left, header.left);
    EXPECT_EQ(col0.right, header.left + 298);
    EXPECT_EQ(col1.left, header.left + 298);
    EXPECT_EQ(col1.right, header.left + 398);
    // No icon loads: the default image, 6 pixels from the row's left edge.
    EXPECT_EQ(seen.imageShown, L"1");
    EXPECT_EQ(seen.image, L"IDI_ITEM_DEFAULT_ICON");
    EXPECT_EQ(image.left, row.left + 6);
    EXPECT_EQ(row.left, list.left);
    EXPECT_EQ(row.right, list.right);
    EXPECT_EQ(seen.wheel, 1);
    EXPECT_EQ(seen.wheelCount, L"1");
    ExpectNothingLeft();
    for (const FakeSoftItem* item : {&a, &b, &c})
        EXPECT_EQ(item->refs, 1) << "every item reference is let go";
}

TEST_F(PopupTest, CleanFailureWithoutItemsShowsAnEmptyList)
{
    std::vector<IVarnolithSoftItem*> none;
    struct Case {
        const char* name;
        // An empty vector and a parameter of 0 are both valid input: each gives a list with no
        // rows that still has its header.
        __int64 param;
    } cases[] = {{"empty vector", VectorParam(&none)}, {"no vector", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring count, header;
        m_host.OnReady(kCleanFailXml, [&](HWND hwnd) {
            PvNode list = PvTest_Find(PvTest_TreeOf(hwnd), L"1123/1143");
            count = Prop(list, L"count");
            header = Prop(list, L"header");
            ::PostMessageW(hwnd, WM_CLOSE, 0, 0);
        });
        int result = 0;
        EXPECT_EQ(m_host.ShowModal(m_manager.Get(), POPWND_CLEANFAIL, c.param, TRUE, nullptr, &result), S_OK);
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(count, L"0");
        EXPECT_EQ(header, L"1");
        ExpectNothingLeft();
    }
}

// ---- closing from inside --------------------------------------------------

TEST_F(PopupTest, AModelessPopupClosedByItsOwnButtonLeavesNothing)
{
    FakeSoftItem a(L"甲软件", L"");
    std::vector<IVarnolithSoftItem*> items = {&a};
    HWND shown = nullptr;
    int clicks = 0;
    m_host.OnReady(kCleanFailXml, [&](HWND hwnd) {
        shown = hwnd;
        // Counted before the click, since the click already closes the window.
        ++clicks;
        // The click closes and finishes the pop-up inside its own event.
        EXPECT_EQ(PvTest_Click(PvTest_Find(PvTest_TreeOf(hwnd), L"**1141"), FALSE), PV_CLICK_DELIVERED);
    });
    HWND* slot = SharedSlot(m_host.Library().Get());
    ASSERT_NE(slot, nullptr);
    ASSERT_EQ(m_manager->ShowPopWnd(POPWND_CLEANFAIL, nullptr, 0, 0, 0, 0, VectorParam(&items), 0, TRUE, FALSE,
                                    FALSE, nullptr, nullptr),
              S_OK);
    // The hook may run while ShowPopWnd is still working or later from the message loop. The first
    // half of the test covers the early case, the pump the late one.
    ASSERT_TRUE(shown != nullptr || PumpUntil([&] { return shown != nullptr; }, 20000));
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(shown); }, 20000));
    EXPECT_EQ(clicks, 1);
    EXPECT_NE(*slot, shown) << "the shared handle goes with its window";
    ExpectNothingLeft();
    // The type left the map: the next show is a new window.
    ASSERT_EQ(m_manager->ShowPopWnd(POPWND_CLEANFAIL, nullptr, 0, 0, 0, 0, 0, 0, TRUE, FALSE, FALSE, nullptr,
                                    nullptr),
              S_OK);
    // The click count is part of the condition because shown holds the dead first handle until the
    // second hook runs; IsWindow alone would be satisfied at once.
    EXPECT_TRUE(PumpUntil([&] { return clicks == 2 && !::IsWindow(shown); }, 20000));
    ExpectNothingLeft();
}

// A second request for an open type raises the open window and makes no
// second one; once it is closed, the next request shows a new window.
TEST_F(PopupTest, ASecondShowOfAnOpenTypeRaisesTheOpenWindow)
{
    // Release returns the count that remains, so the pair reads the engine's reference count and
    // leaves it unchanged. The test compares readings with each other and does not rely on a fixed
    // number.
    auto references = [this] {
        m_engine->AddRef();
        return m_engine->Release();
    };
    const ULONG before = references();
    HWND shown = nullptr;
    m_host.OnReady(kCleanFailXml, [&](HWND hwnd) { shown = hwnd; });
    ASSERT_EQ(m_manager->ShowPopWnd(POPWND_CLEANFAIL, nullptr, 0, 0, 0, 0, 0, 0, TRUE, FALSE, FALSE, nullptr,
                                    nullptr),
              S_OK);
    ASSERT_TRUE(PumpUntil([&] { return shown != nullptr; }, 20000));
    // The difference of one is the pop-up's own reference. It has to be gone again after the
    // close, which the last checks of the test confirm.
    EXPECT_EQ(references(), before + 1) << "the open pop-up holds the engine itself";
    HWND* slot = SharedSlot(m_host.Library().Get());
    EXPECT_EQ(*slot, shown) << "a modeless pop-up shares its handle";
    // Put on top of the open pop-up, so that the second request has something to raise it over.
    TestWindow above;
    ::SetWindowPos(above.Get(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    int result = 777;
    // Asks for a modal show this time. As the type is already open, the call returns without a
    // modal run and leaves result as it was.
    EXPECT_EQ(m_manager->ShowPopWnd(POPWND_CLEANFAIL, nullptr, 0, 0, 0, 0, 0, 0, TRUE, TRUE, FALSE, nullptr,
                                    &result),
              S_OK);
    EXPECT_EQ(result, 777) << "no modal run";
    EXPECT_EQ(m_host.ReadyCount(kCleanFailXml), 1);
    // Called with null, this gives the top-level window highest in the Z order.
    EXPECT_EQ(::GetTopWindow(nullptr), shown);
    ::PostMessageW(shown, WM_CLOSE, 0, 0);
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(shown); }, 20000));
    EXPECT_NE(*slot, shown) << "the shared handle goes with its window";
    EXPECT_EQ(references(), before);
    ExpectNothingLeft();
}

// ---- the shared handle -----------------------------------------------------

namespace {

HWND MakeDialogClassWindow(bool reminderProp)
{
    // Created without WS_VISIBLE: it does not appear on the screen but still has a place in the Z
    // order, which is all the raise checks need. The caller destroys it.
    HWND hwnd = ::CreateWindowExW(0, L"#32770", L"planted", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                  ::GetModuleHandleW(nullptr), nullptr);
    // The property's value just has to be non-null, because GetPropW returns null for a property
    // that is not there.
    if (hwnd && reminderProp)
        ::SetPropW(hwnd, L"VarnolithPopMiniWnd", reinterpret_cast<HANDLE>(1));
    return hwnd;
}

bool IsAbove(HWND upper, HWND lower)
{
    // Walks the top-level windows from the top down and decides by whichever of the two it meets
    // first. Other windows in between do not matter, and the answer is false when neither is
    // found.
    for (HWND w = ::GetTopWindow(nullptr); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
        if (w == upper)
            return true;
        if (w == lower)
            return false;
    }
    return false;
}

} // namespace

// Child: a dialog-class window with the reminder's mark, titled args[0],
// kept until the event named args[1] is set.
VN_CHILD_CASE(PlantReminderWindow)
{
    if (args.size() < 2)
        return 2;
    // The event is opened and not created, so the parent has to make it before starting this
    // child; otherwise the child ends with 3.
    HANDLE quit = ::OpenEventW(SYNCHRONIZE, FALSE, args[1].c_str());
    if (!quit)
        return 3;
    HWND hwnd = ::CreateWindowExW(0, L"#32770", args[0].c_str(), WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                  ::GetModuleHandleW(nullptr), nullptr);
    if (!hwnd)
        return 4;
    ::SetPropW(hwnd, L"VarnolithPopMiniWnd", reinterpret_cast<HANDLE>(1));
    // Polls the event between messages instead of blocking on it, so the window keeps answering
    // other processes. After two minutes the child gives up, so it cannot stay behind if the
    // parent dies.
    PumpUntil([&] { return ::WaitForSingleObject(quit, 0) == WAIT_OBJECT_0; }, 120000);
    ::DestroyWindow(hwnd);
    ::CloseHandle(quit);
    return 0;
}

// A reminder-marked window of a process started from outside the suite
// folder: a copy of this executable in a folder of its own.
class OutsideReminder {
public:
    OutsideReminder()
    {
        // The process id makes both the title and the event name distinct, so the window found
        // below is not that of another test run.
        const std::wstring tag = std::to_wstring(::GetCurrentProcessId());
        const std::wstring title = L"planted outside " + tag;
        const std::wstring quitName = L"VarnolithPlantedQuit-" + tag;
        // Manual reset and not signalled at first: once set it stays set, so the child sees it
        // whenever it next polls.
        m_quit = ::CreateEventW(nullptr, TRUE, FALSE, quitName.c_str());
        const std::wstring exe = m_folder.AddSelf(L"Outside.exe");
        // Its libraries still come from the suite folder, by the search path.
        wchar_t path[4096] = {};
        ::GetEnvironmentVariableW(L"PATH", path, ARRAYSIZE(path));
        // A failed start leaves m_hwnd null without reporting anything here; the test has to check
        // Get before using it.
        if (!m_quit || exe.empty() ||
            !m_child.StartCase(exe, L"PlantReminderWindow", {title, quitName},
                               {{L"PATH", SuiteDir() + L";" + path}}))
            return;
        // The condition stores the handle as it tests it, so m_hwnd is set as soon as the child's
        // window exists and stays null if that takes longer than a minute.
        PumpUntil([&] { return (m_hwnd = ::FindWindowW(L"#32770", title.c_str())) != nullptr; }, 60000);
    }
    ~OutsideReminder()
    {
        DWORD code = 0;
        // The child is told to quit before it is waited for; in the other order the wait would run
        // out while the child kept pumping. The event is closed last.
        if (m_quit)
            ::SetEvent(m_quit);
        m_child.Wait(30000, &code);
        if (m_quit)
            ::CloseHandle(m_quit);
    }
    HWND Get() const { return m_hwnd; }

private:
    // Declared before m_child and therefore destroyed after it, so the folder with the child's
    // executable outlives the object that runs it.
    PrivateSuite m_folder{L"outside"};
    HANDLE m_quit = nullptr;
    ChildProcess m_child;
    HWND m_hwnd = nullptr;
};

// Any process can write the section: a handle there is raised only when it
// is a live reminder window of ours.
TEST_F(PopupTest, APlantedHandleIsRaisedOnlyWhenItIsOurReminderWindow)
{
    HWND* slot = SharedSlot(m_host.Library().Get());
    ASSERT_NE(slot, nullptr);
    // Kept so that the section can be put back after every show; otherwise a planted handle would
    // reach the next case.
    HWND saved = *slot;
    TestWindow plain;
    HWND dialogNoProp = MakeDialogClassWindow(false);
    HWND reminder = MakeDialogClassWindow(true);
    // Destroyed right after creation, which leaves a handle that once carried the mark but no
    // longer names a window.
    HWND gone = MakeDialogClassWindow(true);
    ::DestroyWindow(gone);
    OutsideReminder outside;
    ASSERT_NE(outside.Get(), nullptr);
    DWORD outsidePid = 0;
    ::GetWindowThreadProcessId(outside.Get(), &outsidePid);
    // These checks make sure that this window differs from the accepted one in the process it
    // belongs to, and not in a missing mark.
    ASSERT_NE(outsidePid, ::GetCurrentProcessId());
    ASSERT_NE(::GetPropW(outside.Get(), L"VarnolithPopMiniWnd"), nullptr) << "marked across processes";
    struct Case {
        const char* name;
        HWND planted;
        bool raised;
    } cases[] = {
        {"a window of another class", plain.Get(), false},
        {"a dialog without the reminder's mark", dialogNoProp, false},
        {"a window that is gone", gone, false},
        {"a marked window of a process outside the suite folder", outside.Get(), false},
        {"a reminder window of ours", reminder, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing to clean: a reminder the normal path makes closes unseen.
        EngineScenario scenario("");
        // A new window is put on top for every case, so a planted window found above it must have
        // been raised by the show that follows.
        TestWindow above;
        ::SetWindowPos(above.Get(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        *slot = c.planted;
        // The planted handle is in the section for this one call and is taken out again before
        // anything is checked.
        HRESULT hr = m_manager->ShowPopWnd(POPWND_MINI, nullptr, 0, 0, 0, 0, 0, 0, FALSE, FALSE, TRUE, nullptr,
                                           nullptr);
        *slot = saved;
        EXPECT_EQ(hr, S_OK);
        // A recorded Execute call shows that the normal reminder path ran its scan. For the
        // accepted handle there must be none, since raising replaces the new reminder.
        const bool scanned = !scenario.Calls(L"Execute").empty();
        if (c.raised) {
            EXPECT_FALSE(scanned) << "raised instead of a new reminder";
            EXPECT_TRUE(IsAbove(c.planted, above.Get()));
        } else {
            EXPECT_TRUE(scanned) << "the normal show path";
            // The destroyed window has no place in the Z order, so for that case the scan is the
            // whole check.
            if (::IsWindow(c.planted)) {
                EXPECT_FALSE(IsAbove(c.planted, above.Get()));
            }
        }
    }
    ::DestroyWindow(dialogNoProp);
    ::DestroyWindow(reminder);
}

// ---- across processes -------------------------------------------------------

// Child: loads the library at args[0], shows the failure pop-up modeless and
// logs its window; then pumps until the event named args[1] is set.
VN_CHILD_CASE(PopupShowModeless)
{
    if (args.size() < 2)
        return 2;
    // Exit codes 2 to 6 tell which step failed. The event is opened before the show, so that no
    // window is put up by a child that could not be told to stop.
    PopupHost host(args[0]);
    ComPtr<IVarnolithPopWndMgr> manager = host.CreateManager();
    ComPtr<Isite_engine> engine = CreateEngine();
    if (!manager || !engine || FAILED(manager->Init(engine.Get(), nullptr)))
        return 3;
    HANDLE quit = ::OpenEventW(SYNCHRONIZE, FALSE, args[1].c_str());
    if (!quit)
        return 4;
    if (FAILED(manager->ShowPopWnd(POPWND_CLEANFAIL, nullptr, 0, 0, 0, 0, 0, 0, TRUE, FALSE, FALSE, nullptr,
                                   nullptr)))
        return 5;
    if (!PumpUntil([&] { return host.LastReady(kCleanFailXml) != nullptr; }, 30000))
        return 6;
    // Written once the pop-up is ready, so a parent that sees this line knows that the window
    // exists.
    ChildLog("shown " + Narrow(HexOf(reinterpret_cast<UINT_PTR>(host.LastReady(kCleanFailXml)))));
    // Keeps the window alive and its messages served while the other process reads the handle.
    PumpUntil([&] { return ::WaitForSingleObject(quit, 0) == WAIT_OBJECT_0; }, 60000);
    ::CloseHandle(quit);
    return 0;
}

// Child: loads the library at args[0] and logs GetWndInfo of the reminder type.
VN_CHILD_CASE(PopupWndInfo)
{
    if (args.empty())
        return 2;
    PopupHost host(args[0]);
    // Init is not called on this manager: reading the shared handle works without an engine and
    // without a pop-up in this process.
    ComPtr<IVarnolithPopWndMgr> manager = host.CreateManager();
    if (!manager)
        return 3;
    PopWndInfo info{};
    if (FAILED(manager->GetWndInfo(POPWND_MINI, &info)))
        return 4;
    ChildLog("info " + Narrow(HexOf(reinterpret_cast<UINT_PTR>(info.hWnd))));
    return 0;
}

TEST(PopupShared, AnotherProcessSeesTheModelessPopupsHandle)
{
    // A private copy of the library: its section is shared by the processes
    // that map this copy only.
    PrivateSuite suite(L"popshared");
    const std::wstring library = suite.AddLibrary();
    ASSERT_FALSE(library.empty());
    ASSERT_TRUE(suite.AddFromSuite(L"Config\\newui\\themes\\default\\Varnolith\\CleanFailWindow.xml"));
    StandinEnv standins;
    const std::wstring quitName = L"VarnolithPopupTestQuit-" + std::to_wstring(::GetCurrentProcessId());
    // Created before the child starts, because the child opens it by name. Manual reset keeps it
    // set until the child has seen it.
    HANDLE quit = ::CreateEventW(nullptr, TRUE, FALSE, quitName.c_str());
    ASSERT_NE(quit, nullptr);

    ChildProcess shower;
    ASSERT_TRUE(shower.StartCase(SelfPath(), L"PopupShowModeless", {library, quitName}, standins.Vars()));
    // The reader may start only after this line; earlier, the section might not hold the handle
    // yet.
    std::vector<std::string> shown = standins.WaitLogLines("child: shown ", 1, 30000);
    ASSERT_EQ(shown.size(), 1u);

    ChildProcess reader;
    ASSERT_TRUE(reader.StartCase(SelfPath(), L"PopupWndInfo", {library}, standins.Vars()));
    DWORD code = 0xFFFF;
    EXPECT_TRUE(reader.Wait(30000, &code));
    EXPECT_EQ(code, 0u);
    std::vector<std::string> info = standins.LogLines("child: info ");
    ASSERT_EQ(info.size(), 1u);
    // The prefixes have 12 and 13 characters, so what remains on each side is the handle as HexOf
    // writes it, and equal text means an equal handle.
    EXPECT_EQ(info[0].substr(12), shown[0].substr(13));

    ::SetEvent(quit);
    // The event is set after the reader has ended, so the pop-up and the mapped section were there
    // for the whole read. The exit code then shows that the first child went through all its
    // steps.
    EXPECT_TRUE(shower.Wait(30000, &code));
    EXPECT_EQ(code, 0u);
    ::CloseHandle(quit);
}

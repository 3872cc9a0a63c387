// The cleanup page as the suite hosts it: CreateSiteUIPage (ordinal 4) of
// the real library builds the page in a host element of the framework
// stand-in, loads the engine stand-in and starts its first scan from a
// timer; the host asks it whether it may close and destroys it.
#include "AppDataEnv.h"
#include "ChildProcess.h"
#include "EngineStandin.h"
#include "MessagePump.h"
#include "PageHost.h"
#include "PageSuite.h"
#include "PrivateSuite.h"
#include "StandinEnv.h"
#include "SuiteTest.h"
#include "UnitChild.h"

#include "PaviloProxyTest.h"
#include "VarnolithSettings.h"
#include "atl/BStr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace vntest;
using namespace PaviloUI;
using atl::ComPtr;

namespace {

::testing::Environment* const g_appData = AddAppDataEnvironment();

const char kOneProgram[] = u8R"(
[soft 501]
name = 测试软件
)";

// Every event a second apart: a scan that is still running when a test asks.
const char kSlowScan[] = u8R"(
[engine]
event_delay_ms = 1000

[soft 601]
name = 慢速软件一

[soft 602]
name = 慢速软件二
)";

const wchar_t kDamagedText[] = L"Varnolith文件已经被破坏，请重新下载Corvane!";
const wchar_t kCloseQuestion[] = L"正在进行软件清理，您确认要退出？";

std::wstring Get(PvNode node, const wchar_t* prop)
{
    return pvtest::Get(node, prop);
}

std::wstring RectText(const RECT& r)
{
    return std::to_wstring(r.left) + L"," + std::to_wstring(r.top) + L"," + std::to_wstring(r.right) + L"," +
           std::to_wstring(r.bottom);
}

bool HasCall(const EngineScenario& engine, const wchar_t* call)
{
    return !engine.Calls(call).empty();
}

// Index of the first log line of call, or -1.
int FirstIndex(const std::vector<EngineLogLine>& log, const wchar_t* call, const wchar_t* cmd = nullptr)
{
    for (size_t i = 0; i < log.size(); ++i) {
        if (log[i].call == call && (!cmd || log[i].Arg(L"cmd") == cmd))
            return static_cast<int>(i);
    }
    return -1;
}

void ResetProxy()
{
    if (auto reset = pxtest::Find<PFN_PxTest_Reset>("PxTest_Reset"))
        reset();
}

void SetAnswers(std::vector<int> answers)
{
    if (auto set = pxtest::Find<PFN_PxTest_SetAnswers>("PxTest_SetAnswers"))
        set(answers.data(), static_cast<int>(answers.size()));
}

void SetMsgBoxNull(bool null)
{
    if (auto set = pxtest::Find<PFN_PxTest_SetNull>("PxTest_SetNull"))
        set(L"msgbox", null ? TRUE : FALSE);
}

class PageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteIgnoreList(nullptr);
        PvTest_ClearLog();
        ResetProxy();
        m_baseline = pvtest::Stats();
    }
    void TearDown() override { ResetProxy(); }

    PvStats m_baseline{};
};

} // namespace

TEST_F(PageTest, BuildsBothTreesInTheHostElementAsLaidOut)
{
    EngineScenario engine(kOneProgram);
    // Larger than the page's own file (760 by 520), and away from the
    // window's corner: the formulas, not the file, place the title and list.
    const RECT hostRect{30, 20, 830, 620};
    PageHost host(hostRect);
    ASSERT_TRUE(host.Ok());
    ISiteUIPage* page = host.Create();
    ASSERT_NE(page, nullptr);

    PvNode root = host.PageRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Get(host.HostNode(), L"count"), L"1") << "one tree in the host";
    EXPECT_EQ(Get(root, L"rect"), RectText(hostRect));
    // The title keeps its height (84) and takes the width the root had when
    // the tree was placed at the host's origin.
    const RECT title{30, 20, 30 + 760, 20 + 84};
    EXPECT_EQ(Get(PvTest_Find(root, L"1071"), L"rect"), RectText(title));
    const RECT list{title.left + 10, title.bottom + 10, hostRect.right - 5, hostRect.bottom - 2};
    PvNode listNode = PvTest_Find(root, L"1305");
    EXPECT_EQ(Get(listNode, L"rect"), RectText(list));

    struct Shown {
        const wchar_t* path;
        const wchar_t* shown;
    } states[] = {
        {L"1071/1115", L"0"}, {L"1071/1119", L"0"}, {L"1071/1122", L"0"}, {L"1071/1276", L"0"},
        {L"1071/1277", L"0"}, {L"1071/1073", L"0"}, {L"1071/1114", L"0"}, {L"1242", L"0"},
        {L"1256", L"0"},      {L"1274", L"0"},      {L"1303", L"0"},      {L"1071/1075", L"1"},
        {L"1242/1254/1255", L"1"}, {L"1305", L"1"},
    };
    for (const Shown& s : states) {
        SCOPED_TRACE(Narrow(s.path));
        EXPECT_EQ(Get(PvTest_Find(root, s.path), L"shown"), s.shown);
    }
    PvNode resultRoot = PvTest_Find(root, L"**1359/@parent");
    ASSERT_NE(resultRoot, nullptr);
    EXPECT_EQ(Get(PvTest_Find(resultRoot, L"@parent"), L"id"), Get(root, L"id")) << "built inside the page root";
    EXPECT_EQ(Get(resultRoot, L"shown"), L"0");
    EXPECT_EQ(Get(resultRoot, L"rect"), L"30,20,790,540") << "placed at the page root's origin";

    EXPECT_EQ(Get(PvTest_Find(root, L"1071/1075"), L"text"),
              L"[.]color=rgb(68,68,68);fsize=14;bold=true;[/.]正在扫描电脑中安装的软件...");
    PvNode desc = PvTest_Find(root, L"1071/1114");
    EXPECT_EQ(Get(desc, L"text"), L"清理不常用的软件和流氓软件，可以节省磁盘空间，让电脑运行更快");
    EXPECT_EQ(Get(desc, L"styleex"), L"0x200");
    EXPECT_EQ(Get(PvTest_Find(root, L"1071/1122"), L"styleex"), L"0x200");
    EXPECT_EQ(Get(PvTest_Find(root, L"1256"), L"image"), L"IDI_LAJITONG");
    EXPECT_EQ(Get(PvTest_Find(resultRoot, L"1359/1365"), L"image"), L"IDI_ERSULT_BTN_RETURN");
    EXPECT_EQ(Get(PvTest_Find(resultRoot, L"1353/1356"), L"image"), L"IDI_ERSULT_BTN_RETURN");

    // The list: extended style 3, attribute 2 set to 1, style 0x200000, empty.
    EXPECT_EQ(Get(listNode, L"styleex"), L"0x3");
    EXPECT_EQ(Get(listNode, L"attr2"), L"1");
    EXPECT_NE(std::stoul(Get(listNode, L"style"), nullptr, 16) & 0x200000u, 0u);
    EXPECT_EQ(Get(listNode, L"count"), L"0");

    struct Advised {
        PvNode node;
        const char* name;
        const wchar_t* connections;
        const wchar_t* cursor; // null: not looked at
    } advised[] = {
        {PvTest_Find(root, L"1071/1073"), "clean", L"1", nullptr},
        {PvTest_Find(root, L"1071/1115"), "rescan", L"1", nullptr},
        {PvTest_Find(root, L"1071/1122"), "history", L"1", nullptr},
        {PvTest_Find(root, L"1071/1277"), "ignore selected", L"1", nullptr},
        {PvTest_Find(root, L"1071/1276"), "ignore list", L"1", nullptr},
        {PvTest_Find(root, L"1071/1119"), "the button that does nothing", L"0", nullptr},
        {PvTest_Find(root, L"1166/1227"), "unsupported link", L"1", L"hand"},
        {PvTest_Find(root, L"1242/1254"), "unsupported entry", L"1", nullptr},
        {PvTest_Find(root, L"1242/1254/1255"), "unsupported entry text", L"0", L"hand"},
        {PvTest_Find(resultRoot, L"1359/1365"), "result return button", L"1", nullptr},
        {PvTest_Find(resultRoot, L"1359/1362"), "result failure count", L"1", L"hand"},
        {PvTest_Find(resultRoot, L"1359/1364"), "share", L"1", L"hand"},
        {PvTest_Find(resultRoot, L"1353/1356"), "result return link", L"1", nullptr},
        {PvTest_Find(resultRoot, L"1353/1357"), "result failure link", L"1", L"hand"},
        {host.HostNode(), "host element", L"1", nullptr},
    };
    for (const Advised& a : advised) {
        SCOPED_TRACE(a.name);
        ASSERT_NE(a.node, nullptr);
        EXPECT_EQ(Get(a.node, L"connections"), a.connections);
        if (a.cursor) {
            EXPECT_EQ(Get(a.node, L"cursor"), a.cursor);
        }
    }

    EXPECT_TRUE(HasCall(engine, L"Init")) << "the engine is loaded with the page";
    host.DestroyPage();
}

TEST_F(PageTest, ARefusedCallBuildsNothingAndTheNextOneBuildsAFreshPage)
{
    EngineScenario engine(kOneProgram);
    PageHost host;
    ASSERT_TRUE(host.Ok());
    // A text element answers no element interface: it cannot hold a page.
    ComPtr<Isite_text> text;
    atl::BStr name(L"text");
    ASSERT_HRESULT_SUCCEEDED(host.Engine()->CreateSite(CLSID_site_text, __uuidof(Isite_text), name.Get(),
                                                       text.PutVoid()));
    struct Case {
        const char* name;
        Isite_engine* engine;
        IUnknown* element;
    } cases[] = {
        {"no framework engine", nullptr, host.HostElement()},
        {"no host element", host.Engine(), nullptr},
        {"a host that is no element", host.Engine(), text.Get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(host.CreateWith(c.engine, c.element), nullptr);
        EXPECT_EQ(Get(host.HostNode(), L"count"), L"0");
        EXPECT_FALSE(HasCall(engine, L"CreateInterface")) << "no engine loaded";
        EXPECT_EQ(pvtest::Stats().connections, m_baseline.connections);
    }
    ISiteUIPage* page = host.Create();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Get(host.HostNode(), L"count"), L"1");
    EXPECT_EQ(engine.Calls(L"Init").size(), 1u);
}

TEST_F(PageTest, TheStartTimerScansOnceAboutHalfASecondAfterCreation)
{
    EngineScenario engine(kOneProgram);
    PageHost host;
    ASSERT_TRUE(host.Ok());
    const DWORD created = ::GetTickCount();
    ISiteUIPage* page = host.Create();
    ASSERT_NE(page, nullptr);
    // A second call on the living page builds nothing more and arms no timer.
    EXPECT_EQ(host.Create(), page);
    EXPECT_EQ(Get(host.HostNode(), L"count"), L"1");

    ASSERT_TRUE(PumpUntil([&] { return host.Timers().Count(15000) >= 1; }, 10000));
    const DWORD fired = host.Timers().Ticks().front().tick - created;
    EXPECT_GE(fired, 450u);
    EXPECT_LT(fired, 5000u);
    ASSERT_TRUE(PumpUntil([&] { return FirstIndex(engine.Log(), L"Execute", L"0x00000168") >= 0; }, 10000));
    std::vector<EngineLogLine> log = engine.Log();
    int stopScan = FirstIndex(log, L"StopScan");
    int scan = FirstIndex(log, L"Execute", L"0x00000168");
    EXPECT_GE(stopScan, 0);
    EXPECT_LT(stopScan, scan) << "the scan before is stopped first";
    EXPECT_EQ(log[static_cast<size_t>(scan)].Arg(L"mode"), L"1") << "asynchronous";
    ASSERT_TRUE(PumpPastSentinel());
    EXPECT_EQ(host.Timers().Count(15000), 1u);
    EXPECT_FALSE(::KillTimer(host.Window(), 15000)) << "the start timer is not armed again";
    EXPECT_EQ(engine.Calls(L"Execute").size(), 1u);

    host.DestroyPage();
    EXPECT_TRUE(ArmedPageTimers(host.Window()).empty());
}

TEST_F(PageTest, DestroyedBeforeTheStartTimerThePageLeavesNothingBehind)
{
    EngineScenario engine(kOneProgram);
    PageHost host;
    ASSERT_TRUE(host.Ok());
    const PvStats before = pvtest::Stats();
    ASSERT_NE(host.Create(), nullptr);
    PumpFor(100);
    host.DestroyPage();

    ASSERT_TRUE(PumpPastSentinel());
    EXPECT_EQ(host.Timers().Count(15000), 0u) << "the start timer went with the page";
    EXPECT_TRUE(ArmedPageTimers(host.Window()).empty());
    EXPECT_FALSE(HasCall(engine, L"Execute")) << "no scan";
    EXPECT_TRUE(HasCall(engine, L"Stop"));
    EXPECT_TRUE(HasCall(engine, L"Uninit"));
    EXPECT_EQ(Get(host.HostNode(), L"count"), L"0") << "the tree left the host element";
    const PvStats after = pvtest::Stats();
    EXPECT_EQ(after.connections, before.connections);
    EXPECT_EQ(after.liveNodes, before.liveNodes);
}

TEST_F(PageTest, CanCloseAsksOnlyWhileTheEngineWorks)
{
    EngineScenario engine(kSlowScan);
    PageHost host;
    ASSERT_TRUE(host.Ok());
    ISiteUIPage* page = host.Create();
    ASSERT_NE(page, nullptr);
    auto clear = pxtest::Find<PFN_PxTest_ClearLog>("PxTest_ClearLog");
    ASSERT_NE(clear, nullptr);

    clear();
    EXPECT_TRUE(page->CanClose()) << "idle";
    EXPECT_EQ(pxtest::MsgBoxLog(), L"") << "no question while idle";

    // Busy from the scan's first event on; its next event is a second away.
    ASSERT_TRUE(PumpUntil([&] { return HasCall(engine, L"OnSoftItem"); }, 15000));
    const std::wstring question = std::wstring(L"flags=0x1 caption=Corvane text=") + kCloseQuestion;
    struct Case {
        const char* name;
        bool noBox;
        int answer;
        BOOL expected;
        bool stops;
    } cases[] = {
        {"the user cancels", false, IDCANCEL, FALSE, false},
        {"no message box", true, 0, FALSE, false},
        {"the user agrees", false, IDOK, TRUE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        SetMsgBoxNull(c.noBox);
        if (!c.noBox)
            SetAnswers({c.answer});
        EXPECT_EQ(page->CanClose(), c.expected);
        SetMsgBoxNull(false);
        std::wstring box = pxtest::MsgBoxLog();
        if (c.noBox) {
            EXPECT_EQ(box, L"");
        } else {
            EXPECT_NE(box.find(question), std::wstring::npos) << Narrow(box);
        }
        EXPECT_EQ(HasCall(engine, L"Stop"), c.stops);
    }
}

TEST_F(PageTest, OnlyAResizeOfTheHostElementMovesTheCleanTip)
{
    EngineScenario engine(kOneProgram);
    PageHost host;
    ASSERT_TRUE(host.Ok());
    ASSERT_NE(host.Create(), nullptr);
    PvNode root = host.PageRoot();
    PvNode tip = PvTest_Find(root, L"1303");
    const std::wstring before = Get(tip, L"rect");

    // An event of another element changes nothing.
    LONG answer = -1;
    EXPECT_EQ(PvTest_Fire(PvTest_Find(root, L"1071/1073"), WM_SIZE, 0, 0, &answer), 1);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(Get(tip, L"rect"), before);

    // The host grows: the tip, hidden, is centred under the trash can.
    RECT r = host.HostRect();
    r.right += 40;
    r.bottom += 30;
    host.HostElement()->SetRect(&r, 1);
    RECT can{};
    ComPtr<Isite> canSite = Child<Isite>(host.HostElement(), 1256);
    ASSERT_TRUE(canSite);
    canSite->GetRect(&can);
    const LONG width = 110, height = 20; // the tip's size in the window file
    const LONG left = can.left + ((can.right - can.left) - width) / 2;
    const std::wstring placed = RectText(RECT{left, can.bottom + 2, left + width, can.bottom + 2 + height});
    EXPECT_EQ(Get(tip, L"rect"), placed);
    EXPECT_NE(Get(tip, L"rect"), before);

    // A shown tip (as during a clean) stays where it is.
    ComPtr<Isite> tipSite = Child<Isite>(host.HostElement(), 1303);
    ASSERT_TRUE(tipSite);
    tipSite->ModifyStyle(SITE_STYLE_VISIBLE, 0);
    ASSERT_EQ(Get(tip, L"shown"), L"1");
    // The can elsewhere, so that a tip moved under it would show.
    OffsetRect(&can, 50, 40);
    canSite->SetRect(&can, 1);
    r.right += 40;
    r.bottom += 30;
    host.HostElement()->SetRect(&r, 1);
    EXPECT_EQ(Get(tip, L"rect"), placed) << "a shown tip is not moved";
    // Hidden again, it follows the can.
    tipSite->ModifyStyle(0, SITE_STYLE_VISIBLE);
    r.right += 10;
    host.HostElement()->SetRect(&r, 1);
    canSite->GetRect(&can);
    const LONG under = can.left + ((can.right - can.left) - width) / 2;
    EXPECT_EQ(Get(tip, L"rect"), RectText(RECT{under, can.bottom + 2, under + width, can.bottom + 2 + height}));
}

// ---- paths that end the process -------------------------------------------

namespace {

// What a child page run finds; the parent reads it from the stand-in log.
enum ChildResult { kChildOk = 0, kChildPageExpected = 20, kChildNoPageExpected = 21, kChildNoHost = 22 };

// The page's window file without one element.
std::string WindowXmlWithout(const std::string& element)
{
    std::string xml = ReadFileText(SuiteThemeDir() + L"Varnolith\\VarnolithWindow.xml");
    size_t at = xml.find(element);
    if (at == std::string::npos)
        return std::string();
    size_t end = xml.find("/>", at);
    xml.erase(at, end + 2 - at);
    return xml;
}

} // namespace

// args: "fatal" (creation must not come back), "nobox" (the proxy's box
// switched off first), or "noproxy <proxy file>" (refused first, then
// accepted once the proxy is in place).
VN_CHILD_CASE(PageChild)
{
    const std::wstring mode = args.empty() ? L"" : args[0];
    PageHost host;
    if (!host.Ok())
        return kChildNoHost;
    if (mode == L"nobox") {
        ::LoadLibraryW((SuiteDir() + L"Utils\\PaviloProxy.dll").c_str());
        SetMsgBoxNull(true);
    }
    if (mode == L"noproxy") {
        if (host.Create() || Get(host.HostNode(), L"count") != L"0")
            return kChildNoPageExpected;
        ChildLog("refused without the proxy");
        if (args.size() < 2 || !MakeFolders(SuiteDir() + L"Utils") ||
            !::CopyFileW(args[1].c_str(), (SuiteDir() + L"Utils\\PaviloProxy.dll").c_str(), FALSE))
            return kChildNoHost;
        if (!host.Create() || Get(host.HostNode(), L"count") != L"1")
            return kChildPageExpected;
        ChildLog("built once the proxy is there");
        return kChildOk;
    }
    host.Create();
    ChildLog("creation came back");
    return kChildPageExpected;
}

TEST(PageFatal, AMissingThemeListOrEngineEndsTheProcessAfterTheMessage)
{
    struct Case {
        const char* name;
        bool engine;
        bool compiledTheme;
        std::string windowXml; // empty: the suite's own
        const wchar_t* mode;
    } cases[] = {
        {"the compiled theme missing", true, false, "", L"fatal"},
        {"the list missing from the window file", true, true, WindowXmlWithout("<list id=\"1305\""), L"fatal"},
        {"the engine missing", false, true, "", L"fatal"},
        {"no message box", false, true, "", L"nobox"},
    };
    const std::string box = Narrow(std::wstring(L"PaviloProxy Show flags=0x10 caption=Corvane text=") + kDamagedText);
    const std::string site = Narrow(std::wstring(L"Tarnisutil OpenUrl https://") + VARNOLITH_SITE_HOST + L"/");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageSuite layout;
        ASSERT_TRUE(layout.Lay(true, c.engine, c.compiledTheme, c.windowXml));
        StandinEnv standins;
        EnvVars env = standins.Vars();
        env.emplace_back(L"VARNOLITH_SUITE", layout.suite.Dir());
        ChildProcess child;
        ASSERT_TRUE(child.StartCase(layout.exe, L"PageChild", {c.mode}, env));
        DWORD code = 0xFFFF;
        ASSERT_TRUE(child.Wait(60000, &code));
        EXPECT_EQ(code, 0u) << "the fatal end exits with 0";
        std::vector<std::string> lines = standins.LogLines();
        std::string all;
        for (const std::string& l : lines)
            all += l + "\n";
        bool shown = std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l == box + " answer=1"; });
        EXPECT_EQ(shown, std::wstring(c.mode) != L"nobox") << all;
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&](const std::string& l) { return l.rfind(site, 0) == 0; }))
            << "the maker's site opened\n" << all;
        EXPECT_EQ(all.find("child: creation came back"), std::string::npos) << all;
    }
}

TEST(PageRefusal, WithoutTheProxyLibraryNothingIsBuiltUntilItIsThere)
{
    PageSuite layout;
    ASSERT_TRUE(layout.Lay(false, true, true, ""));
    StandinEnv standins;
    EnvVars env = standins.Vars();
    env.emplace_back(L"VARNOLITH_SUITE", layout.suite.Dir());
    TempFolder engineLog;
    const std::wstring log = engineLog.Path() + L"engine.log";
    env.emplace_back(L"VARNOLITH_ENG_LOG", log);
    ChildProcess child;
    ASSERT_TRUE(child.StartCase(layout.exe, L"PageChild", {L"noproxy", SuiteDir() + L"Utils\\PaviloProxy.dll"}, env));
    DWORD code = 0xFFFF;
    ASSERT_TRUE(child.Wait(60000, &code));
    std::vector<std::string> lines = standins.LogLines("child: ");
    EXPECT_EQ(code, static_cast<DWORD>(kChildOk));
    EXPECT_EQ(lines, (std::vector<std::string>{"child: refused without the proxy", "child: built once the proxy is there"}));
    // The engine came with the second call only: one engine, one Init.
    std::vector<EngineLogLine> engineCalls = ReadEngineLog(log);
    EXPECT_EQ(std::count_if(engineCalls.begin(), engineCalls.end(), [](const EngineLogLine& l) { return l.call == L"Init"; }), 1);
}

// The host closes the cleanup page while one of the page's own modal windows
// is up, as the suite does on WM_CLOSE of its window (CanClose, then
// Destroy). Runs with the heap checked (freed blocks are filled), so a page
// or a dialog handler that goes on with freed memory fails here.
#include "AppDataEnv.h"
#include "EngineStandin.h"
#include "MessagePump.h"
#include "ModalScript.h"
#include "PageHost.h"
#include "PaviloProxyTest.h"
#include "StandinEnv.h"
#include "SuiteTest.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace vntest;

namespace {

::testing::Environment* const g_appData = AddAppDataEnvironment();

// What the page may still change once the host has closed it.
struct Trace {
    std::string varnolithIni;
    std::string cleanLog;
    size_t executes = 0;
    std::vector<std::wstring> stats;
    size_t restarts = 0;

    static Trace Of(const EngineScenario& engine, const StandinEnv& standins)
    {
        Trace t;
        t.varnolithIni = ReadFileText(VarnolithIniPath());
        t.cleanLog = ReadFileText(CleanLogPath());
        t.executes = engine.Calls(L"Execute").size();
        t.stats = engine.StatsTexts();
        t.restarts = standins.LogLines("TarnisCommon RequestRestart").size();
        return t;
    }
};

// A clean whose every removal fails, so the failure view and its link show.
const char kFailing[] = u8R"(
[engine]
event_delay_ms = 20
[soft 801]
name = Failing Program
clean_state = 3
last_use_days = 100
install_days = 300
)";

// A rarely used program, an ignored one and an unsupported one: the list view offers
// the clean, the detail, the ignore list, the history and the unsupported list.
const char kListed[] = u8R"(
[soft 811]
name = Listed Program
homepage_changed = 1
last_use_days = 100
install_days = 300
[soft 812]
name = Ignored Program
last_use_days = 100
install_days = 300
[soft 813]
name = Unsupported Program
kind = 2
)";

class PageCloseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::DeleteFileW(VarnolithIniPath().c_str());
        ::DeleteFileW(CleanLogPath().c_str());
        m_standins.Apply();
        if (auto reset = pxtest::Find<PFN_PxTest_Reset>("PxTest_Reset"))
            reset();
    }
    void TearDown() override
    {
        if (auto reset = pxtest::Find<PFN_PxTest_Reset>("PxTest_Reset"))
            reset();
    }
    StandinEnv m_standins;
    ScopedThreadLocale m_locale;
};

struct CloseDuringShow {
    PageHost* host = nullptr;
    EngineScenario* engine = nullptr;
    StandinEnv* standins = nullptr;
    Trace atClose;
    bool closed = false;
};

// The suite's box is up: the host's window gets WM_CLOSE once more.
void __cdecl CloseFromTheBox(HWND, void* context)
{
    auto* c = static_cast<CloseDuringShow*>(context);
    if (c->closed)
        return;
    c->closed = true;
    c->atClose = Trace::Of(*c->engine, *c->standins);
    ::SendMessageW(c->host->Window(), WM_CLOSE, 0, 0);
}

} // namespace

TEST_F(PageCloseTest, AHostThatClosesDuringAModalWindowOfThePageEndsItAndThePageDoesNothingMore)
{
    auto click = [](PvNode node) { return PvTest_Click(node, FALSE) == PV_CLICK_DELIVERED; };
    struct Case {
        const char* name;
        std::string catalogue;
        const wchar_t* xml;                      // the window open when the host closes
        std::function<bool(PageHost&)> prepare;  // from the list view, before the window is awaited
        std::function<bool(PageHost&)> open;     // until the window has opened (and the page gone)
        std::function<void(PvNode)> inside;      // what the user did in it before the host closed
    } cases[] = {
        {"the confirmation", kListed, L"ConfirmWindow.xml", nullptr,
         [&](PageHost& h) { return click(PvTest_Find(h.PageRoot(), L"1071/1073")); },
         // Its home-page row unticked: on OK the engine would hear of it.
         [&](PvNode root) { EXPECT_TRUE(click(PvTest_Find(root, L"1112/1070/#1/1337"))); }},
        {"the detail pop-up", kListed, L"VarnolithDetailWnd.xml", nullptr,
         [&](PageHost& h) { return click(PvTest_Find(h.PageRoot(), L"1305/#0/1246")); }, nullptr},
        {"the ignore list", kListed, L"IgnoreSoftWindow.xml", nullptr,
         [&](PageHost& h) { return click(PvTest_Find(h.PageRoot(), L"1071/1276")); },
         // An ignore taken back: the dialog would end with IDOK and the
         // page would list the program again.
         [&](PvNode root) { EXPECT_TRUE(click(PvTest_Find(root, L"1280/1283/#0/1336"))); }},
        {"the cleanup history", kListed, L"CleanHistoryWindow.xml", nullptr,
         [&](PageHost& h) { return click(PvTest_Find(h.PageRoot(), L"1071/1122")); }, nullptr},
        {"the unsupported list", kListed, L"UnSupportSoftWindow.xml", nullptr,
         [&](PageHost& h) {
             PvNode list = PvTest_Find(h.PageRoot(), L"1305");
             const int last = std::stoi(pvtest::Get(list, L"count")) - 1;
             return click(PvTest_Find(list, (L"#" + std::to_wstring(last)).c_str()));
         },
         nullptr},
        {"the failure dialog", kFailing, L"CleanFailWindow.xml",
         [](PageHost& h) { return h.ConfirmClean() && PumpUntil([&] { return h.ResultShown(); }, 30000); },
         [&](PageHost& h) { return click(PvTest_Find(h.ResultRoot(), L"1353/1357")); }, nullptr},
        // The prompt comes inside the clean animation's last tick.
        {"the restart prompt",
         "[engine]\nevent_delay_ms = 20\n[soft 821]\nname = Needs Reboot\nneeds_reboot = 1\n"
         "last_use_days = 100\ninstall_days = 300\n",
         L"RebootMsgbox.xml", [](PageHost& h) { return h.ConfirmClean(); },
         [](PageHost& h) { return PumpUntil([&] { return h.Page() == nullptr; }, 30000); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::DeleteFileW(VarnolithIniPath().c_str());
        WriteIgnoreList(L"812;");
        ASSERT_TRUE(WriteUnicodeFile(CleanLogPath(), L"[77]\r\nname=旧软件\r\ncleandate=400\r\n"));
        m_standins.ClearLog();
        EngineScenario engine(c.catalogue);
        PageHost host;
        const LONG connections = pvtest::Stats().connections;
        ASSERT_TRUE(host.ScanToList());
        if (c.prepare) {
            ASSERT_TRUE(c.prepare(host));
        }

        Trace atClose;
        bool closedInside = false;
        ModalScript script(c.xml, [&](HWND, PvNode root) {
            if (c.inside)
                c.inside(root);
            atClose = Trace::Of(engine, m_standins);
            ::SendMessageW(host.Window(), WM_CLOSE, 0, 0);
            closedInside = host.Page() == nullptr;
        });
        ASSERT_TRUE(c.open(host));
        ASSERT_TRUE(PumpUntil([&] { return host.PageRoot() == nullptr; }, 30000)) << "the page went";
        EXPECT_TRUE(script.Ran());
        EXPECT_FALSE(script.TimedOut()) << "the page ended its window itself";
        EXPECT_TRUE(closedInside) << "the page agreed to close";
        EXPECT_EQ(host.Closes(), 1);
        EXPECT_FALSE(::IsWindow(script.Dialog()));

        const Trace after = Trace::Of(engine, m_standins);
        EXPECT_EQ(after.varnolithIni, atClose.varnolithIni) << "nothing written after the close";
        EXPECT_EQ(after.cleanLog, atClose.cleanLog);
        EXPECT_EQ(after.executes, atClose.executes) << "nothing cleaned";
        EXPECT_EQ(after.stats, atClose.stats) << "no statistics";
        EXPECT_EQ(after.restarts, 0u) << "no restart asked";
        EXPECT_TRUE(ArmedPageTimers(host.Window()).empty());
        EXPECT_EQ(pvtest::Stats().connections, connections) << "no connection left";
        EXPECT_TRUE(::IsWindowEnabled(host.Window())) << "the host is usable again";
    }
}

// The question the page asks while its engine cleans is the suite's box;
// the host's window takes another WM_CLOSE while it is up, and that one
// closes the page.
TEST_F(PageCloseTest, AHostThatClosesWhileThePageAsksWhetherToStopTheCleanLosesNothing)
{
    EngineScenario engine(u8R"(
[engine]
event_delay_ms = 20
clean_end_delay_ms = 60000
[soft 831]
name = Slow Program
last_use_days = 100
install_days = 300
)");
    PageHost host;
    const LONG connections = pvtest::Stats().connections;
    ASSERT_TRUE(host.StartClean());
    ASSERT_TRUE(PumpUntil([&] { return !CleanLogSections().empty(); }, 30000)) << "the program is done";
    const auto setAnswers = pxtest::Find<PFN_PxTest_SetAnswers>("PxTest_SetAnswers");
    const auto setHook = pxtest::Find<PFN_PxTest_SetShowHook>("PxTest_SetShowHook");
    ASSERT_TRUE(setAnswers && setHook);
    // The second question (the host's second close) is answered first.
    const int answers[] = {IDOK, IDCANCEL};
    setAnswers(answers, 2);
    CloseDuringShow during;
    during.host = &host;
    during.engine = &engine;
    during.standins = &m_standins;
    setHook(&CloseFromTheBox, &during);

    ::SendMessageW(host.Window(), WM_CLOSE, 0, 0);
    setHook(nullptr, nullptr);
    EXPECT_TRUE(during.closed);
    EXPECT_EQ(host.CloseRequests(), 2);
    EXPECT_EQ(host.Closes(), 1) << "the second close destroyed the page; the first one's answer came after";
    EXPECT_EQ(host.Page(), nullptr);
    EXPECT_EQ(host.PageRoot(), nullptr) << "deleted once the first question returned";
    const std::wstring boxes = pxtest::MsgBoxLog();
    size_t questions = 0;
    for (size_t at = boxes.find(L"Show "); at != std::wstring::npos; at = boxes.find(L"Show ", at + 1))
        ++questions;
    EXPECT_EQ(questions, 2u) << Narrow(boxes);

    // The engine is unloaded with the page: nothing more can come.
    const Trace after = Trace::Of(engine, m_standins);
    EXPECT_EQ(after.varnolithIni, during.atClose.varnolithIni);
    EXPECT_EQ(after.cleanLog, during.atClose.cleanLog);
    EXPECT_EQ(after.stats, during.atClose.stats);
    EXPECT_FALSE(engine.Calls(L"Stop").empty()) << "the engine was stopped";
    EXPECT_FALSE(engine.Calls(L"Uninit").empty());
    EXPECT_TRUE(ArmedPageTimers(host.Window()).empty());
    EXPECT_EQ(pvtest::Stats().connections, connections);
}

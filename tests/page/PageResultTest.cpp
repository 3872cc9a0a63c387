// The cleanup page's result view through CreateSiteUIPage of the real
// library: the success and failure views after a scripted clean, the
// failure dialog opened from their links and answered from the framework's
// ready hook, and the way back to the list with a new scan.
#include "AppDataEnv.h"
#include "EngineStandin.h"
#include "MessagePump.h"
#include "ModalScript.h"
#include "PageHost.h"
#include "StandinEnv.h"
#include "SuiteTest.h"
#include "VarnolithSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace vntest;
using namespace PaviloUI;

namespace {

::testing::Environment* const g_appData = AddAppDataEnvironment();

const std::wstring kGray = L"[.]color=rgb(71,71,71);fsize=-17;bold=false;[/.]";
const std::wstring kOrange = L"[.]color=rgb(255,102,00);fsize=-17;bold=true;[/.]";

std::wstring Get(PvNode node, const wchar_t* prop)
{
    return pvtest::Get(node, prop);
}

std::wstring Get(PvNode node, const std::wstring& path, const wchar_t* prop)
{
    return pvtest::Get(PvTest_Find(node, path.c_str()), prop);
}

RECT RectOf(PvNode node)
{
    RECT r{};
    swscanf(Get(node, L"rect").c_str(), L"%ld,%ld,%ld,%ld", &r.left, &r.top, &r.right, &r.bottom);
    return r;
}

// The shared table's file, empty when there is none.
std::wstring SharedTable()
{
    wchar_t path[MAX_PATH] = {};
    return PvTest_RegisteredTable(nullptr, path, MAX_PATH) ? std::wstring(path) : std::wstring();
}

std::vector<std::wstring> PageRowNames(PageHost& host)
{
    std::vector<std::wstring> names;
    PvNode list = PvTest_Find(host.PageRoot(), L"1305");
    const int count = std::stoi(Get(list, L"count"));
    for (int i = 0; i < count; ++i) {
        PvNode row = PvTest_Find(list, (L"#" + std::to_wstring(i)).c_str());
        if (Get(row, L"id") != L"1254")
            names.push_back(Get(row, L"1246", L"text"));
    }
    return names;
}

struct FailRow {
    std::wstring name;
    std::wstring state;
    bool operator==(const FailRow& o) const { return name == o.name && state == o.state; }
};

struct FailDialogView {
    std::vector<FailRow> rows;
    std::wstring header;  // rectangle of the list's header
    std::wstring columns; // titles, "|"-joined
    std::wstring titleRects; // the titles' rectangles, "|"-joined
    std::wstring headerCalls;
    std::wstring stateStyle; // of the first row's state text
    std::wstring windowText;
    bool leftTable = true;
};

// Clicks link on the page and reads the failure dialog it opens, then closes it.
bool OpenFailDialog(PageHost& host, const wchar_t* link, FailDialogView& view, HWND& dialog)
{
    ModalScript script(L"CleanFailWindow.xml", [&](HWND hwnd, PvNode root) {
        PvNode list = PvTest_Find(root, L"1123/1143");
        const int count = std::stoi(Get(list, L"count"));
        for (int i = 0; i < count; ++i) {
            const std::wstring row = L"#" + std::to_wstring(i);
            view.rows.push_back({Get(list, row + L"/1350/1351", L"text"), Get(list, row + L"/1367", L"text")});
        }
        view.header = Get(list, L"@header", L"rect");
        view.columns = Get(list, L"@header/@col0/#0", L"text") + L"|" + Get(list, L"@header/@col1/#0", L"text");
        view.headerCalls = Get(list, L"@header", L"headerCalls");
        view.titleRects = Get(list, L"@header/@col0/#0", L"rect") + L"|" + Get(list, L"@header/@col1/#0", L"rect");
        view.stateStyle = Get(list, L"#0/1367", L"textStyle");
        wchar_t text[64] = {};
        EXPECT_GT(::GetWindowTextW(hwnd, text, ARRAYSIZE(text)), 0);
        view.windowText = text;
        EXPECT_TRUE(PvTest_RegisteredTable(hwnd, nullptr, 0));
        EXPECT_EQ(PvTest_Click(PvTest_Find(root, L"**1141"), FALSE), PV_CLICK_DELIVERED);
    });
    if (PvTest_Click(PvTest_Find(host.PageRoot(), link), FALSE) != PV_CLICK_DELIVERED)
        return false;
    dialog = script.Dialog();
    return script.Ran() && !script.TimedOut();
}

// No ignores, no clean-fail records, no history.
void ResetSettings()
{
    WriteIgnoreList(nullptr);
    ::DeleteFileW(VarnolithIniPath().c_str());
    ::DeleteFileW(CleanLogPath().c_str());
}

class PageResultTest : public ::testing::Test {
protected:
    void SetUp() override { ResetSettings(); }
    ScopedThreadLocale m_locale;
};

// Clean order is by name, descending: Removed B, Removed A, Failed C.
const char kOneFailedCatalogue[] = u8R"(
[engine]
event_delay_ms = 20

[soft 401]
name = Removed A
freed_size = 1048576
last_use_days = 100
install_days = 300

[soft 402]
name = Removed B
clean_state = 20
freed_size = 2097152
last_use_days = 100
install_days = 300

[soft 403]
name = Failed C
clean_state = 5
freed_size = 4194304
last_use_days = 100
install_days = 300
)";

} // namespace

TEST_F(PageResultTest, SuccessViewCountsTimeAndSizeAndItsFailureLinkListsTheFailedProgram)
{
    EngineScenario engine(kOneFailedCatalogue);
    PageHost host;
    ASSERT_TRUE(host.CleanToResult());
    PvNode page = host.PageRoot();
    PvNode root = host.ResultRoot();

    EXPECT_EQ(Get(page, L"1071", L"shown"), L"0");
    EXPECT_EQ(Get(page, L"1305", L"shown"), L"0");
    EXPECT_EQ(Get(root, L"1359", L"shown"), L"1");
    EXPECT_EQ(Get(root, L"1353", L"shown"), L"0");

    EXPECT_EQ(Get(root, L"1359/1361", L"text"), L"软件清理完成, ");
    EXPECT_EQ(Get(root, L"1359/1361", L"textStyle"), L"cleanresult_gray_title");
    PvNode link = PvTest_Find(root, L"1359/1362");
    EXPECT_EQ(Get(link, L"text"), L"1款软件清理失败");
    EXPECT_EQ(Get(link, L"shown"), L"1");
    EXPECT_EQ(Get(link, L"textStyle"), L"varnolith_txt_link_10");
    const RECT file = RectOf(PvTest_Find(root, L"1359/1361"));
    const RECT placed = RectOf(link);
    EXPECT_EQ(placed.left, file.right + 5);
    EXPECT_EQ(placed.top, file.top);
    EXPECT_EQ(placed.right - placed.left, 145) << "the link keeps its size";

    // Two removed (states 0 and 20), 1 MB and 2 MB back; the failed program's size does not count.
    EXPECT_EQ(Get(root, L"1359/1360", L"text"), kOrange + L"2 " + kGray + L"个软件已在 " + kOrange + L"1 " + kGray +
                                                     L"秒内清理完毕，共节省空间 " + kOrange + L"3.0 MB");
    EXPECT_EQ(Get(root, L"1359/1260", L"image"), L"IDI_RESULT_BIG_PIC");
    EXPECT_EQ(Get(root, L"1359/1260", L"shown"), L"1");
    EXPECT_EQ(RectOf(root).right, RectOf(PvTest_Find(root, L"1359/1360")).right + 5) << "5 pixels beyond the sentence";

    const PvStats before = pvtest::Stats();
    const std::wstring sharedBefore = SharedTable();
    FailDialogView view;
    HWND dialog = nullptr;
    ASSERT_TRUE(OpenFailDialog(host, L"**1362", view, dialog));
    EXPECT_EQ(view.rows, (std::vector<FailRow>{{L"Failed C", L"卸载失败"}}));
    EXPECT_EQ(view.header, L"0,44,410,70");
    EXPECT_EQ(view.columns, L"软件名称|状态");
    // Each title 10 pixels into its column and 6 above the header's top.
    EXPECT_EQ(view.titleRects, L"10,38,298,70|308,38,398,70");
    EXPECT_EQ(view.headerCalls, L"71;72;72;72;77=100;87=2;73");
    EXPECT_EQ(view.stateStyle, L"varnolith_title_desc") << "through the engine the page gave it";
    EXPECT_EQ(view.windowText, L"一键Varnolith - 强力扫描");
    const PvStats after = pvtest::Stats();
    EXPECT_EQ(after.connections, before.connections);
    EXPECT_EQ(after.registeredHwnds, before.registeredHwnds);
    EXPECT_FALSE(PvTest_RegisteredTable(dialog, nullptr, 0));
    EXPECT_EQ(SharedTable(), sharedBefore) << "the shared table is untouched";

    // Back to the list: the title area returns and a new scan lists what is left.
    ASSERT_EQ(PvTest_Click(PvTest_Find(root, L"1359/1365"), FALSE), PV_CLICK_DELIVERED);
    EXPECT_EQ(Get(page, L"1071", L"shown"), L"1");
    EXPECT_EQ(Get(root, L"shown"), L"0");
    EXPECT_EQ(Get(page, L"1256", L"shown"), L"0");
    ASSERT_TRUE(PumpUntil([&] { return host.ListShown(); }, 30000));
    EXPECT_EQ(PageRowNames(host), (std::vector<std::wstring>{L"Failed C"}));

    host.DestroyPage();
    EXPECT_TRUE(ArmedPageTimers(host.Window()).empty());
}

TEST_F(PageResultTest, FailureViewWhenNothingWentAndTheDialogListsTheProgramsInTheOrderTheyFailed)
{
    EngineScenario engine(u8R"(
[engine]
event_delay_ms = 20

[soft 411]
name = Alpha Fail
clean_state = 3
last_use_days = 100
install_days = 300

[soft 412]
name = Zed Fail
clean_state = 19
last_use_days = 100
install_days = 300
)");
    PageHost host;
    ASSERT_TRUE(host.CleanToResult());
    PvNode root = host.ResultRoot();
    EXPECT_EQ(Get(root, L"1359", L"shown"), L"0");
    EXPECT_EQ(Get(root, L"1353", L"shown"), L"1");
    EXPECT_EQ(Get(root, L"1353/1354", L"text"), kGray + L"哎呀，出了点意外，清理失败了");
    EXPECT_EQ(Get(root, L"1353/1355", L"text"), L"有2款软件没有清理成功");
    EXPECT_EQ(Get(root, L"1353/1355", L"textStyle"), L"cleanresult_gray_title");
    PvNode link = PvTest_Find(root, L"1353/1357");
    EXPECT_EQ(Get(link, L"text"), L"查看详情");
    EXPECT_EQ(Get(link, L"shown"), L"1");
    const RECT desc = RectOf(PvTest_Find(root, L"1353/1355"));
    EXPECT_EQ(RectOf(link).left, desc.right + 10);
    EXPECT_EQ(RectOf(link).top, desc.top);
    EXPECT_EQ(Get(root, L"1359/1360", L"text"), L"") << "the sentence view is never filled";

    FailDialogView view;
    HWND dialog = nullptr;
    ASSERT_TRUE(OpenFailDialog(host, L"**1357", view, dialog));
    EXPECT_EQ(view.rows, (std::vector<FailRow>{{L"Zed Fail", L"卸载失败"}, {L"Alpha Fail", L"卸载失败"}}));

    ASSERT_EQ(PvTest_Click(PvTest_Find(root, L"1353/1356"), FALSE), PV_CLICK_DELIVERED);
    EXPECT_EQ(Get(host.PageRoot(), L"1071", L"shown"), L"1");
    ASSERT_TRUE(PumpUntil([&] { return host.ListShown(); }, 30000));
    host.DestroyPage();
}

TEST_F(PageResultTest, ARemovedProgramThatNeedsARestartAsksAndOnlyOkRequestsIt)
{
    enum class Answer { Ok, Cancel, Close };
    struct Case {
        const char* name;
        int cleanState;
        bool prompt;
        Answer answer;
        size_t restarts;
    } cases[] = {
        {"ok", 0, true, Answer::Ok, 1},
        {"cancel", 0, true, Answer::Cancel, 0},
        {"closed", 20, true, Answer::Close, 0},
        {"failed removal asks nothing", 7, false, Answer::Ok, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandinEnv standins;
        standins.Apply();
        EngineScenario engine("[engine]\nevent_delay_ms = 20\n\n[soft 421]\nname = Needs Reboot\nneeds_reboot = 1\n"
                              "last_use_days = 100\ninstall_days = 300\nclean_state = " +
                              std::to_string(c.cleanState) + "\n");
        PageHost host;
        bool prompted = false;
        std::wstring okText;
        ASSERT_TRUE(host.StartClean());
        {
            ModalScript script(L"rebootmsgbox.xml", [&](HWND hwnd, PvNode root) {
                prompted = true;
                okText = Get(root, L"**1373", L"text");
                if (c.answer == Answer::Close)
                    ::PostMessageW(hwnd, WM_CLOSE, 0, 0);
                else
                    EXPECT_EQ(PvTest_Click(PvTest_Find(root, c.answer == Answer::Ok ? L"**1373" : L"**1374"), FALSE),
                              PV_CLICK_DELIVERED);
            });
            ASSERT_TRUE(PumpUntil([&] { return host.ResultShown(); }, 30000));
            EXPECT_FALSE(script.TimedOut());
            if (c.prompt) {
                EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(script.Dialog()); }, 15000));
            }
        }
        EXPECT_EQ(prompted, c.prompt);
        if (c.prompt) {
            EXPECT_EQ(okText, L"立即重启");
        }
        EXPECT_EQ(standins.LogLines("TarnisCommon RequestRestart").size(), c.restarts);
        host.DestroyPage();
    }
}

namespace {

// The clean animation's timers on the host window.
const UINT_PTR kMoveTimer = 15003;
const UINT_PTR kMovieTimer = 15010;
const UINT_PTR kEndMovieTimer = 15011;
const UINT_PTR kSlideTimer = 15006;

// The icons moving to the middle: the page window's own children drawn for
// the clean (a drawn icon, or the row icon's clone for a program without one).
std::vector<RECT> MovingIconRects(PageHost& host)
{
    std::vector<RECT> rects;
    PvNode root = host.PageRoot();
    const int count = std::stoi(Get(root, L"count"));
    for (int i = 0; i < count; ++i) {
        PvNode child = PvTest_Find(root, (L"#" + std::to_wstring(i)).c_str());
        const std::wstring id = Get(child, L"id");
        if (id == L"10000" || id == L"1301")
            rects.push_back(RectOf(child));
    }
    return rects;
}

bool SameRect(const RECT& a, const RECT& b)
{
    return ::EqualRect(&a, &b) != FALSE;
}

std::wstring Delays(int count, int ms)
{
    std::wstring text;
    for (int i = 0; i < count; ++i)
        text += (i ? L"," : L"") + std::to_wstring(ms);
    return text;
}

DWORD FirstTickAt(const std::vector<TimerTick>& ticks, UINT_PTR id)
{
    for (const TimerTick& t : ticks)
        if (t.id == id)
            return t.tick;
    return 0;
}

DWORD LastTickAt(const std::vector<TimerTick>& ticks, UINT_PTR id)
{
    DWORD last = 0;
    for (const TimerTick& t : ticks)
        if (t.id == id)
            last = t.tick;
    return last;
}

// What the clean animation showed, sampled between the host's messages.
struct CleanTimeline {
    std::vector<std::wstring> faults; // each a state that broke a rule
    std::vector<size_t> moveSteps;    // move ticks at which the icons and the can were seen
    bool movieSeen = false;
    bool endMovieSeen = false;
    std::vector<size_t> slideSteps;
    bool textsBeforeShown = false;
    DWORD cleanEnd = 0; // when the page's title said the clean was done
};

// Runs from the confirmed clean to the result view, checking each state
// against the rule for the step the timer log says the page is at.
bool WatchCleanToResult(PageHost& host, const std::vector<RECT>& starts, CleanTimeline& seen)
{
    PvNode page = host.PageRoot();
    const RECT pageRect = RectOf(page);
    auto fault = [&](const std::wstring& what) { seen.faults.push_back(what); };
    const RECT canHome = RectOf(PvTest_Find(page, L"1256"));
    // The can's ten steps for a page bottom of 545 and a home top of 160:
    // each (545 - 160) / 10 = 38 pixels, truncated, so it ends 5 pixels
    // below home and stays there.
    const LONG canTops[] = {507, 469, 431, 393, 355, 317, 279, 241, 203, 165};
    if (pageRect.bottom != 545 || canHome.top != 160)
        fault(L"the host is not the one the can's steps were written for: " + Get(page, L"rect"));
    const LONG targetX = (pageRect.left + pageRect.right) / 2 - 24;
    const LONG targetY = (pageRect.top + pageRect.bottom) / 2 - 24;
    const RECT picture = RectOf(PvTest_Find(host.ResultRoot(), L"1359/1260"));
    TimerLog& log = host.Timers();
    return PumpUntil(
        [&] {
            if (!seen.cleanEnd && Get(page, L"1071/1075", L"text") == L"清理已完成！")
                seen.cleanEnd = ::GetTickCount();
            const RECT can = RectOf(PvTest_Find(page, L"1256"));
            const size_t move = log.Count(kMoveTimer);
            const size_t movie = log.Count(kMovieTimer);
            const size_t endMovie = log.Count(kEndMovieTimer);
            const size_t slide = log.Count(kSlideTimer);
            if (move >= 1 && move <= 10 && movie == 0) {
                seen.moveSteps.push_back(move);
                const LONG k = static_cast<LONG>(move);
                if (can.top != canTops[k - 1] || can.left != canHome.left)
                    fault(L"the can at move step " + std::to_wstring(k) + L": " + Get(page, L"1256", L"rect"));
                std::vector<RECT> icons = MovingIconRects(host);
                if (icons.size() != starts.size())
                    fault(L"moving icons at step " + std::to_wstring(k) + L": " + std::to_wstring(icons.size()));
                for (const RECT& start : starts) {
                    const LONG dx = -k * ((start.left - targetX) / 10);
                    const LONG dy = -k * ((start.top - targetY) / 10);
                    const RECT want{start.left + dx, start.top + dy, start.left + dx + 48, start.top + dy + 48};
                    if (std::none_of(icons.begin(), icons.end(), [&](const RECT& r) { return SameRect(r, want); }))
                        fault(L"no icon where its step " + std::to_wstring(k) + L" puts it");
                }
            }
            const DWORD now = ::GetTickCount();
            // Within its first second the clean movie cannot have ended, nor the end movie within 600 ms.
            if (movie >= 1 && endMovie == 0 && now - FirstTickAt(log.Ticks(), kMovieTimer) < 990) {
                seen.movieSeen = true;
                if (!MovingIconRects(host).empty())
                    fault(L"moving icons left during the clean movie");
                if (Get(page, L"1256", L"image") != L"IDI_LAJITONG_FULL" || Get(page, L"1256", L"shown") != L"1")
                    fault(L"the can during the clean movie: " + Get(page, L"1256", L"image"));
                if (Get(page, L"1274", L"image") != L"IDI_CLEAN_MOVIE" || Get(page, L"1274", L"frames") != L"8" ||
                    Get(page, L"1274", L"delays") != Delays(8, 100) || Get(page, L"1274", L"play") != L"1" ||
                    Get(page, L"1274", L"shown") != L"1" ||
                    !SameRect(RectOf(PvTest_Find(page, L"1274")),
                              RECT{can.left + 77, can.top + 123, can.left + 109, can.top + 155}))
                    fault(L"the clean movie: " + Get(page, L"1274", L"image") + L" " + Get(page, L"1274", L"rect"));
                const RECT tip = RectOf(PvTest_Find(page, L"1303"));
                const LONG tipLeft = can.left + ((can.right - can.left) - (tip.right - tip.left)) / 2;
                if (Get(page, L"1303", L"shown") != L"1" || tip.left != tipLeft || tip.top != can.bottom + 2)
                    fault(L"the tip under the can: " + Get(page, L"1303", L"rect"));
            }
            if (endMovie >= 1 && slide == 0 && now - FirstTickAt(log.Ticks(), kEndMovieTimer) < 590) {
                seen.endMovieSeen = true;
                if (!seen.cleanEnd)
                    fault(L"the end movie before the engine's end");
                if (Get(page, L"1274", L"image") != L"IDI_CLEAN_END_MOVIE" || Get(page, L"1274", L"frames") != L"10" ||
                    Get(page, L"1274", L"delays") != Delays(10, 60) || Get(page, L"1274", L"play") != L"2" ||
                    !SameRect(RectOf(PvTest_Find(page, L"1274")),
                              RECT{can.left + 46, can.top + 92, can.left + 140, can.top + 186}))
                    fault(L"the end movie: " + Get(page, L"1274", L"image") + L" " + Get(page, L"1274", L"rect"));
                if (Get(page, L"1303", L"shown") != L"0")
                    fault(L"the tip stays during the end movie");
            }
            if (slide >= 1 && !host.ResultShown()) {
                seen.slideSteps.push_back(slide);
                if (!Get(host.ResultRoot(), L"1359/1360", L"text").empty())
                    seen.textsBeforeShown = true;
                const LONG want = std::max<LONG>(canHome.left - 20 * static_cast<LONG>(slide - 1), picture.left);
                if (can.left != want || can.top != canTops[9] || can.right - can.left != canHome.right - canHome.left)
                    fault(L"the can at slide tick " + std::to_wstring(slide) + L": " + Get(page, L"1256", L"rect"));
            }
            return host.ResultShown();
        },
        30000);
}

} // namespace

TEST_F(PageResultTest, TheCleanAnimationRunsItsStepsInOrderAndWaitsForTheEnginesEnd)
{
    struct Case {
        const char* name;
        int endDelayMs; // the engine's pause before the clean's end
    } cases[] = {
        {"a short clean", 0},
        {"a three-second clean", 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetSettings();
        // One program with an icon of its own, one drawn with the default one.
        EngineScenario engine(u8"[engine]\nevent_delay_ms = 20\nclean_end_delay_ms = " + std::to_string(c.endDelayMs) +
                              u8R"(

[soft 431]
name = Icon Soft
icon = C:\windows\notepad.exe,0
freed_size = 1048576
last_use_days = 100
install_days = 300

[soft 432]
name = Plain Soft
clean_state = 6
last_use_days = 100
install_days = 300
)");
        // A host whose height the can's ten steps do not divide.
        PageHost host(RECT{20, 10, 780, 545});
        ASSERT_TRUE(host.ScanToList());
        std::vector<RECT> starts;
        PvNode list = PvTest_Find(host.PageRoot(), L"1305");
        for (int i = 0; i < 2; ++i)
            starts.push_back(RectOf(PvTest_Find(list, (L"#" + std::to_wstring(i) + L"/1301").c_str())));
        const RECT canHome = RectOf(PvTest_Find(host.PageRoot(), L"1256"));
        const RECT picture = RectOf(PvTest_Find(host.ResultRoot(), L"1359/1260"));
        ASSERT_NE((canHome.left - picture.left) % 20, 0) << "the slide's last step is a short one";

        host.Timers().Clear();
        ASSERT_TRUE(host.StartClean());
        CleanTimeline seen;
        ASSERT_TRUE(WatchCleanToResult(host, starts, seen));
        for (const std::wstring& f : seen.faults)
            ADD_FAILURE() << Narrow(f);

        const std::vector<TimerTick> ticks = host.Timers().Ticks();
        const TimerLog& log = host.Timers();
        EXPECT_EQ(log.Count(kMoveTimer), 11u) << "ten steps and the tick that ends the move";
        EXPECT_FALSE(seen.moveSteps.empty());
        EXPECT_TRUE(seen.movieSeen);
        EXPECT_TRUE(seen.endMovieSeen);
        EXPECT_GT(FirstTickAt(ticks, kMovieTimer), 0u);
        EXPECT_GE(FirstTickAt(ticks, kMovieTimer), LastTickAt(ticks, kMoveTimer));
        const DWORD movieStart = FirstTickAt(ticks, kMovieTimer);
        EXPECT_GE(LastTickAt(ticks, kMovieTimer) - movieStart, 990u) << "a second at least";
        if (c.endDelayMs > 0) {
            EXPECT_GE(LastTickAt(ticks, kMovieTimer) - movieStart, 2500u) << "until the engine's end";
        }
        EXPECT_GE(LastTickAt(ticks, kEndMovieTimer) - FirstTickAt(ticks, kEndMovieTimer), 590u);
        EXPECT_GE(FirstTickAt(ticks, kSlideTimer) - LastTickAt(ticks, kEndMovieTimer), 195u)
            << "a still moment after the end movie";
        const size_t slideMoves = static_cast<size_t>((canHome.left - picture.left + 19) / 20);
        EXPECT_EQ(log.Count(kSlideTimer), slideMoves + 2) << "the wait, the moves and the tick that ends it";
        EXPECT_TRUE(seen.textsBeforeShown) << "the texts are filled when the slide starts";

        const RECT can = RectOf(PvTest_Find(host.PageRoot(), L"1256"));
        EXPECT_EQ(can.left, picture.left) << "the can stops at the result picture's left";
        EXPECT_EQ(can.top, 165) << "where its last rising step left it";
        EXPECT_TRUE(MovingIconRects(host).empty());
        EXPECT_EQ(ticks.back().id, kSlideTimer) << "the result came with the slide's last tick";
        EXPECT_TRUE(ArmedPageTimers(host.Window()).empty());

        if (c.endDelayMs == 0) {
            // Back to the list and a second clean: the can rises from its own place again.
            ASSERT_EQ(PvTest_Click(PvTest_Find(host.ResultRoot(), L"1359/1365"), FALSE), PV_CLICK_DELIVERED);
            ASSERT_TRUE(PumpUntil([&] { return host.ListShown(); }, 30000));
            ASSERT_EQ(PageRowNames(host), (std::vector<std::wstring>{L"Plain Soft"}));
            host.Timers().Clear();
            ASSERT_TRUE(host.ConfirmClean());
            RECT rising{};
            ASSERT_TRUE(PumpUntil(
                [&] {
                    if (host.Timers().Count(kMoveTimer) == 0)
                        return false;
                    rising = RectOf(PvTest_Find(host.PageRoot(), L"1256"));
                    return true;
                },
                10000));
            EXPECT_EQ(rising.left, canHome.left);
            EXPECT_TRUE(PumpUntil([&] { return host.ResultShown(); }, 30000));
        }
        host.DestroyPage();
        EXPECT_TRUE(ArmedPageTimers(host.Window()).empty());
    }
}

// The reminder window as the suite opens it: the real library's pop-up
// manager, the engine stand-in scripted by a catalogue, the confirmation
// and exit warning answered from the framework's ready hook, statistics
// and started programs read from the stand-ins' logs.
#include "AppDataEnv.h"
#include "ChildProcess.h"
#include "EngineStandin.h"
#include "FrameworkKit.h"
#include "MessagePump.h"
#include "PageHost.h"
#include "PopupHost.h"
#include "SiteFixture.h"
#include "StandinEnv.h"
#include "StatsReports.h"
#include "SuiteTest.h"
#include "UnitChild.h"
#include "WindowCapture.h"

#include "EngineClient.h"
#include "IVarnolithPopWndMgr.h"
#include "VarnolithEng.h"
#include "core/items/SoftCatEntry.h"
#include "core/store/IniPaths.h"
#include "site/DrawIconCtrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace vntest;
using namespace PaviloUI;
using atl::ComPtr;

namespace {

::testing::Environment* const g_appData = AddAppDataEnvironment();

// These four layout names are the keys the tests hand to OnReady, to attach a script to a window,
// and to ReadyCount, to tell whether a window of that layout got as far as its ready hook.
const wchar_t kMiniXml[] = L"VarnolithMiniWnd.xml";
const wchar_t kConfirmXml[] = L"ConfirmWindow.xml";
const wchar_t kRebootXml[] = L"RebootMsgbox.xml";
const wchar_t kCleanFailXml[] = L"CleanFailWindow.xml";

// Every property comes back as text, so the checks compare strings: "0" and "1" for flags such as
// shown or disabled, "-1" for a ticked box and "0" for an unticked one.
std::wstring Prop(PvNode node, const wchar_t* prop)
{
    return pvtest::Get(node, prop);
}

// Parses the "left,top,right,bottom" text of a node. The rectangle starts zeroed, so text that
// does not parse gives an empty rectangle at 0,0 and no random numbers. For example,
// "10,20,110,45" is 100 wide and 25 high.
RECT RectOf(PvNode node)
{
    RECT r{};
    swscanf(Prop(node, L"rect").c_str(), L"%ld,%ld,%ld,%ld", &r.left, &r.top, &r.right, &r.bottom);
    return r;
}

// A catalogue program: rarely used (last used 100 days ago) unless told.
std::string Soft(const std::string& key, const std::string& name, const std::string& extra = "")
{
    // The extra lines go last, so a setting repeated there, such as last_use_days = 1, follows the
    // default of 100, and the tests count on the later one holding. Each extra line needs its own
    // line break, because the next section is appended straight behind it.
    return "[soft " + key + "]\nname = " + name + "\ninstall_days = 300\nlast_use_days = 100\n" + extra;
}

// Called once for each top-level window of the thread; lp carries the vector to fill. Windows
// without a framework tree are passed over before a property is read, and TRUE keeps the
// enumeration going after a match.
BOOL CALLBACK CollectReminder(HWND hwnd, LPARAM lp)
{
    PvNode tree = PvTest_TreeOf(hwnd);
    if (tree && Prop(tree, L"xml").find(L"VarnolithMiniWnd.xml") != std::wstring::npos)
        reinterpret_cast<std::vector<HWND>*>(lp)->push_back(hwnd);
    return TRUE;
}

// The reminder windows of this thread.
std::vector<HWND> ReminderWindows()
{
    // Only top-level windows of the calling thread are enumerated, so a reminder opened by another
    // process would not appear here. The handles are collected first and returned as a copy, so
    // callers may destroy windows while looping over them.
    std::vector<HWND> found;
    ::EnumThreadWindows(::GetCurrentThreadId(), &CollectReminder, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Walks the desktop's windows from the top of the z-order downwards; whichever of the two turns up
// first is the higher one. If neither is found the answer is false.
bool IsAbove(HWND upper, HWND lower)
{
    for (HWND w = ::GetTopWindow(nullptr); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
        if (w == upper)
            return true;
        if (w == lower)
            return false;
    }
    return false;
}

// Keeps the order in which the reports are read, so a test that compares the whole vector notices
// a missing, an extra and a misplaced report alike.
std::vector<std::string> Statuses(const StandinEnv& standins)
{
    std::vector<std::string> statuses;
    for (const StatsReport& report : ReadStatsReports(standins))
        statuses.push_back(report.status);
    return statuses;
}

// Gives each test a fresh engine and manager. A test creates its EngineScenario first, then calls
// Show, works on the window through the helpers and closes it before asking ExpectNothingLeft.
class MiniTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, but TearDown still runs, so TearDown has
        // to cope with a manager that was never created.
        ASSERT_TRUE(m_host.Ok());
        PvTest_ClearLog();
        PvTest_ClearInjections();
        m_standins.Apply();
        // Taken before the engine, the manager and any window exist. ExpectNothingLeft compares
        // with it while engine and manager are still alive, so neither of them may add to the
        // counted connections, windows or nodes.
        m_baseline = pvtest::Stats();
        m_engine = CreateEngine();
        m_manager = m_host.CreateManager();
        ASSERT_TRUE(m_manager);
        // The name given here comes back as the src of the statistics reports, which the
        // compact-form test checks.
        ASSERT_EQ(m_manager->Init(m_engine.Get(), L"minitest"), S_OK);
        ::DeleteFileW(varnolith::GetCleanLogIniPath().c_str());
    }
    void TearDown() override
    {
        // Catches windows a test left open because an ASSERT ended it early. They are destroyed
        // directly, since a close request during a clean would open the exit warning and wait for
        // an answer.
        for (HWND hwnd : ReminderWindows())
            ::DestroyWindow(hwnd);
        // The order matters: the windows go first, then the manager that opened them, and the
        // skins are cleared last.
        m_manager.Reset();
        PvTest_ClearSkins();
    }

    // The modeless reminder; null when it closed during its scan.
    HWND Show(int x = 0, int y = 0, BOOL bringToTop = FALSE)
    {
        // Remembered before the call because the host counts over the whole test: a second Show in
        // the same test has to see the count go from 1 to 2, not merely be above zero.
        const int before = m_host.ReadyCount(kMiniXml);
        // With x and y both 0 the window picks its own corner of the work area; other values are
        // taken as its position. The call is modeless, so it returns while the window stays open.
        EXPECT_EQ(m_manager->ShowPopWnd(POPWND_MINI, nullptr, x, y, 0, 0, 0, 0, FALSE, FALSE, bringToTop, nullptr,
                                        nullptr),
                  S_OK);
        // A scan that finds nothing to list has closed its window by the time the call returns, so
        // an empty result here is an answer and not a failure.
        std::vector<HWND> open = ReminderWindows();
        if (open.empty())
            return nullptr;
        // EXPECT and not ASSERT, because ASSERT may only be used in functions that return void. On
        // a timeout the handle is still returned, with the failure recorded.
        EXPECT_TRUE(PumpUntil([&] { return m_host.ReadyCount(kMiniXml) > before; }, 20000));
        return open.front();
    }
    static PvNode Tree(HWND hwnd) { return PvTest_TreeOf(hwnd); }
    // Builds a path such as "**1384/#2" for i = 2. An index past the last row gives null, and that
    // is what ends the loops in RowNamed and in the icon test.
    static PvNode Row(HWND hwnd, int i) { return PvTest_Find(Tree(hwnd), (L"**1384/#" + std::to_wstring(i)).c_str()); }
    // The row whose name link reads name.
    static PvNode RowNamed(HWND hwnd, const std::wstring& name)
    {
        // The loop has no upper bound of its own; it ends at the first match or at the first
        // missing row. With two rows of the same name the upper one wins.
        for (int i = 0;; ++i) {
            PvNode row = Row(hwnd, i);
            if (!row)
                return nullptr;
            if (Prop(PvTest_Find(row, L"1387"), L"text") == name)
                return row;
        }
    }
    // Returns the delivery code for the caller to check. When the click opens a modal window, the
    // call comes back only after that window has closed, so whatever the window's script recorded
    // can be read on the next line.
    static int Click(HWND hwnd, const wchar_t* path)
    {
        return PvTest_Click(PvTest_Find(Tree(hwnd), path), FALSE);
    }
    // Clean pressed; the confirmation answered by script (OK when null).
    void CleanConfirmed(HWND hwnd, std::function<void(HWND)> script = nullptr)
    {
        // The script must be attached before the click, because the confirmation opens and closes
        // inside that click. The custom part runs before OK is pressed, so it can still untick
        // rows and thereby change what gets cleaned.
        m_host.OnReady(kConfirmXml, [script](HWND confirm) {
            if (script)
                script(confirm);
            EXPECT_EQ(PvTest_Click(PvTest_Find(PvTest_TreeOf(confirm), L"**1071"), FALSE), PV_CLICK_DELIVERED);
        });
        // An ASSERT that fails here leaves only this helper; the calling test carries on with its
        // next line.
        ASSERT_EQ(Click(hwnd, L"**1383"), PV_CLICK_DELIVERED);
    }
    // The result pane being shown is the sign that the clean is over. Messages are pumped while
    // waiting, since the outcomes and the bar's timer need them; false means the time ran out.
    bool WaitForResult(HWND hwnd, DWORD ms = 30000)
    {
        return PumpUntil([&] { return Prop(PvTest_Find(Tree(hwnd), L"**1413"), L"shown") == L"1"; }, ms);
    }
    // Call it only once the reminder is gone, because an open window still holds nodes and a
    // window of its own. EXPECT is used so that one run reports all three counts.
    void ExpectNothingLeft()
    {
        PvStats now = pvtest::Stats();
        EXPECT_EQ(now.connections, m_baseline.connections);
        EXPECT_EQ(now.windows, m_baseline.windows);
        EXPECT_EQ(now.liveNodes, m_baseline.liveNodes);
    }
    // Closes the reminder by its close button (outside a clean).
    void CloseByButton(HWND hwnd)
    {
        ASSERT_EQ(Click(hwnd, L"**1418"), PV_CLICK_DELIVERED);
        // The handle may outlive the click, so the queue is pumped until the window is really
        // gone. Leak checks and the final report are therefore settled when this helper returns.
        EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(hwnd); }, 20000));
    }

    PopupHost m_host;
    StandinEnv m_standins;
    PvStats m_baseline{};
    ComPtr<Isite_engine> m_engine;
    ComPtr<IVarnolithPopWndMgr> m_manager;
};

} // namespace

// ---- the scan -----------------------------------------------------------------

TEST_F(MiniTest, OnlyProgramsWorthKeepingCloseTheWindowUnseen)
{
    // The extra lines replace the usual 100 days by 1 and 2, so both programs count as in use and
    // the scan leaves nothing to list.
    EngineScenario scenario(Soft("11", "常用软件", "last_use_days = 1\n") + Soft("12", "Often", "last_use_days = 2\n"));
    EXPECT_EQ(Show(), nullptr);
    // Show returning null only tells that no window is left; a ready count of zero also tells that
    // none reached its ready hook in between.
    EXPECT_EQ(m_host.ReadyCount(kMiniXml), 0);
    EXPECT_TRUE(Statuses(m_standins).empty()) << "no statistics";
    // One Execute is the scan itself. It proves that the window closed because of what the scan
    // found and not because the scan never ran.
    ASSERT_EQ(scenario.Calls(L"Execute").size(), 1u);
    EXPECT_EQ(scenario.Calls(L"Uninit").size(), 1u) << "the engine goes with the window";
    ExpectNothingLeft();
}

TEST_F(MiniTest, OneRarelyUsedProgramShowsCompactInTheWorkAreasCorner)
{
    // The size is chosen to give a fraction: 1536 / 1024 = 1.5, which is the "1.5KB" expected in
    // the headline below.
    EngineScenario scenario(Soft("21", "示例播放器", "size = 1536\n"));
    HWND hwnd = Show();
    ASSERT_NE(hwnd, nullptr);
    RECT window{};
    ::GetWindowRect(hwnd, &window);
    // The work area leaves out the taskbar, so the expected corner holds on any screen. With a
    // work area ending at 1920,1040 the window ends at 1915,1035 and starts at 1425,753.
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(window.right - window.left, 490);
    EXPECT_EQ(window.bottom - window.top, 282);
    EXPECT_EQ(window.right, work.right - 5);
    EXPECT_EQ(window.bottom, work.bottom - 5);
    EXPECT_TRUE(::GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) << "no taskbar button";
    EXPECT_TRUE(::IsWindowVisible(hwnd));

    PvNode tree = Tree(hwnd);
    EXPECT_EQ(Prop(PvTest_Find(tree, L"**1384"), L"count"), L"1");
    PvNode row = Row(hwnd, 0);
    // Rows start ticked, which is also why Clean is enabled without a single click.
    EXPECT_EQ(Prop(PvTest_Find(row, L"1393"), L"check"), L"-1");
    EXPECT_EQ(Prop(PvTest_Find(row, L"1387"), L"text"), L"示例播放器");
    EXPECT_EQ(Prop(PvTest_Find(row, L"1387"), L"tooltip"), L"示例播放器");
    EXPECT_EQ(Prop(PvTest_Find(row, L"1387"), L"cursor"), L"hand");
    EXPECT_EQ(Prop(PvTest_Find(row, L"1387"), L"userData"), L"3") << "its category";
    EXPECT_EQ(Prop(PvTest_Find(row, L"1392"), L"image"), L"IDI_DEFAULT_SOFT_ICON");
    EXPECT_EQ(Prop(PvTest_Find(row, L"1392"), L"shown"), L"1");
    EXPECT_EQ(Prop(PvTest_Find(tree, L"**1383"), L"disabled"), L"0");
    EXPECT_EQ(Prop(PvTest_Find(tree, L"1385"), L"shown"), L"0") << "the template is hidden";
    EXPECT_EQ(Prop(PvTest_Find(tree, L"**1432"), L"shown"), L"0");
    EXPECT_EQ(Prop(PvTest_Find(tree, L"**1376"), L"text"), L"发现以下软件可以清理，可节省1.5KB空间");
    // The compact form: Clean at 235, the line 10 above it, the list ending on top of the line.
    EXPECT_EQ(RectOf(PvTest_Find(tree, L"**1383")).top, 235);
    EXPECT_EQ(RectOf(PvTest_Find(tree, L"**1381")).top, 225);
    EXPECT_EQ(RectOf(PvTest_Find(tree, L"**1384")).bottom, 224);

    const std::vector<StatsReport> reports = ReadStatsReports(m_standins);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].status, "17");
    EXPECT_EQ(reports[0].src, "minitest");
    EXPECT_EQ(reports[0].from, "<none>");
    CloseByButton(hwnd);
    EXPECT_EQ(Statuses(m_standins), (std::vector<std::string>{"17", "19"}));
    ExpectNothingLeft();
}

TEST_F(MiniTest, FiveFindingsGiveTheTallFormAndSizesReadWithoutABlank)
{
    // The two counts sit on either side of the limit: four findings still fit the low form of 282,
    // and the fifth switches to 368.
    struct Case {
        const char* name;
        int findings;
        LONG height;
    } cases[] = {{"four findings", 4, 282}, {"five findings", 5, 368}};
    // Each size exercises one unit: 1536 / 1024 = 1.5, 5242880 / 1048576 = 5.0 and 3221225472 /
    // 1073741824 = 3, where gigabytes carry no decimal. The last size is exactly one megabyte, and
    // the gigabyte value is beyond a signed 32-bit number.
    const char* sizes[] = {"0", "1536", "5242880", "3221225472", "1048576"};
    const wchar_t* texts[] = {L"0Bytes", L"1.5KB", L"5.0MB", L"3GB", L"1.0MB"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string catalog;
        // Keys run from 31 in step with the names and sizes, so Program 2 is key 33 with 5242880
        // bytes. The four-finding case never reaches the fifth size.
        for (int i = 0; i < c.findings; ++i)
            catalog += Soft(std::to_string(31 + i), "Program " + std::to_string(i), std::string("size = ") + sizes[i] + "\n");
        // With this extra program the first case scans five programs but lists four. Its low form
        // shows that the height follows the findings, not the number of programs scanned.
        catalog += Soft("39", "Kept", "last_use_days = 1\n");
        EngineScenario scenario(catalog);
        HWND hwnd = Show();
        ASSERT_NE(hwnd, nullptr);
        RECT window{};
        ::GetWindowRect(hwnd, &window);
        EXPECT_EQ(window.right - window.left, 490);
        EXPECT_EQ(window.bottom - window.top, c.height);
        EXPECT_EQ(Prop(PvTest_Find(Tree(hwnd), L"**1384"), L"count"), std::to_wstring(c.findings)) << "kept programs are not listed";
        // Rows are looked up by name because the list does not promise the order of the catalogue;
        // the index only links a name to its expected size text.
        for (int i = 0; i < c.findings; ++i) {
            SCOPED_TRACE(i);
            PvNode row = RowNamed(hwnd, L"Program " + std::to_wstring(i));
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(Prop(PvTest_Find(row, L"1389"), L"text"), texts[i]);
        }
        CloseByButton(hwnd);
    }
}

TEST_F(MiniTest, TheCallersPositionIsHonoured)
{
    EngineScenario scenario(Soft("41", "Alpha"));
    // A y of 0 beside an x of 100 is a real position: the window's top is 0. Only the pair 0,0
    // used by the other tests sends it to the corner.
    HWND hwnd = Show(100, 0);
    ASSERT_NE(hwnd, nullptr);
    RECT window{};
    ::GetWindowRect(hwnd, &window);
    EXPECT_EQ(window.left, 100);
    EXPECT_EQ(window.top, 0);
    CloseByButton(hwnd);
}

TEST_F(MiniTest, RowsAndTheirBoxesToggleAndCleanFollows)
{
    EngineScenario scenario(Soft("51", "Alpha") + Soft("52", "Beta"));
    HWND hwnd = Show();
    ASSERT_NE(hwnd, nullptr);
    // One node is read after every click. Clean stays on while one of the two rows is ticked, goes
    // off when the second is unticked and comes back as soon as one is ticked again.
    PvNode clean = PvTest_Find(Tree(hwnd), L"**1383");
    // Row 0 by its box, row 1 by the row itself: both unticked, Clean off.
    EXPECT_EQ(PvTest_Click(PvTest_Find(Row(hwnd, 0), L"1393"), FALSE), PV_CLICK_DELIVERED);
    EXPECT_EQ(Prop(PvTest_Find(Row(hwnd, 0), L"1393"), L"check"), L"0");
    EXPECT_EQ(Prop(clean, L"disabled"), L"0");
    EXPECT_EQ(PvTest_Click(Row(hwnd, 1), FALSE), PV_CLICK_DELIVERED);
    EXPECT_EQ(Prop(PvTest_Find(Row(hwnd, 1), L"1393"), L"check"), L"0");
    EXPECT_EQ(Prop(clean, L"disabled"), L"1");
    // The same click on the row both clears and sets the box, so a second click must bring back
    // "-1".
    EXPECT_EQ(PvTest_Click(Row(hwnd, 1), FALSE), PV_CLICK_DELIVERED);
    EXPECT_EQ(Prop(PvTest_Find(Row(hwnd, 1), L"1393"), L"check"), L"-1");
    EXPECT_EQ(Prop(clean, L"disabled"), L"0");
    CloseByButton(hwnd);
}

TEST_F(MiniTest, ANameWiderThanItsRowKeepsTheRowsWidth)
{
    // Three hundred of a wide letter cannot fit in a window 490 wide, while "Ab" needs only a
    // fraction of the row, so one catalogue covers both the capped and the natural width.
    EngineScenario scenario(Soft("55", std::string(300, 'W')) + Soft("56", "Ab"));
    HWND hwnd = Show();
    ASSERT_NE(hwnd, nullptr);
    // The bounds hold for each row whatever the order; the checks after the loop find the rows by
    // name, because wide and narrow expect different widths.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        PvNode row = Row(hwnd, i);
        RECT link = RectOf(PvTest_Find(row, L"1387"));
        RECT rowRect = RectOf(row);
        EXPECT_LE(link.right - link.left, rowRect.right - rowRect.left);
        EXPECT_GT(link.right - link.left, 0);
    }
    RECT wide = RectOf(PvTest_Find(RowNamed(hwnd, std::wstring(300, L'W')), L"1387"));
    RECT rowRect = RectOf(RowNamed(hwnd, std::wstring(300, L'W')));
    // Equality, not just an upper bound: the long name's link uses the full width of its row and
    // is cut exactly there.
    EXPECT_EQ(wide.right - wide.left, rowRect.right - rowRect.left);
    RECT narrow = RectOf(PvTest_Find(RowNamed(hwnd, L"Ab"), L"1387"));
    // Any width under 60 passes, so the check does not depend on the exact metrics of the font.
    EXPECT_LT(narrow.right - narrow.left, 60) << "as wide as its text";
    CloseByButton(hwnd);
}

// ---- the confirmation and the clean -------------------------------------------

TEST_F(MiniTest, CleanConfirmsAndCleansExactlyTheConfirmedKeys)
{
    // Slow events: the outcomes come long after the bar has been stepped.
    EngineScenario scenario("[engine]\nevent_delay_ms = 700\n" + Soft("61", "Alpha") + Soft("62", "Beta") +
                            Soft("63", "Gamma") + Soft("64", "Delta"));
    HWND hwnd = Show();
    ASSERT_NE(hwnd, nullptr);
    // The confirmation is gone when CleanConfirmed returns, so everything needed from it is copied
    // here while its script runs. The script's references to these locals are good because it runs
    // inside that call.
    struct Seen {
        RECT window{};
        std::wstring title, okDisabled;
        int rows = 0;
        std::vector<std::wstring> names;
        std::wstring maskShown;
    } seen;
    HWND mini = hwnd;
    CleanConfirmed(hwnd, [&](HWND confirm) {
        ::GetWindowRect(confirm, &seen.window);
        PvNode tree = PvTest_TreeOf(confirm);
        PvNode list = PvTest_Find(tree, L"**1070");
        seen.rows = _wtoi(Prop(list, L"count").c_str());
        for (int i = 0; i < seen.rows; ++i)
            seen.names.push_back(Prop(PvTest_Find(list, (L"#" + std::to_wstring(i) + L"/1317").c_str()), L"text"));
        seen.maskShown = Prop(PvTest_Find(PvTest_TreeOf(mini), L"**1399"), L"shown");
        // The second and the last row are not confirmed.
        for (int i = 0; i < seen.rows; ++i)
            if (i == 1 || i == 3) {
                // Rows 1 and 3 are unticked after the names were noted and before the title is
                // read, so the title must already count 2 of the 4 rows.
                EXPECT_EQ(PvTest_Click(PvTest_Find(list, (L"#" + std::to_wstring(i) + L"/1337").c_str()), FALSE),
                          PV_CLICK_DELIVERED);
            }
        seen.title = Prop(PvTest_Find(tree, L"**1068"), L"text");
    });
    EXPECT_EQ(seen.window.right - seen.window.left, 420);
    EXPECT_EQ(seen.window.bottom - seen.window.top, 250) << "the compact confirmation";
    ASSERT_EQ(seen.rows, 4);
    ASSERT_EQ(seen.names.size(), 4u);
    // The names are compared sorted, so this check makes no claim about the row order. The order
    // actually shown stays in seen.names and is used below to work out the expected keys.
    std::vector<std::wstring> sorted = seen.names;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted, (std::vector<std::wstring>{L"Alpha", L"Beta", L"Delta", L"Gamma"}));
    EXPECT_EQ(seen.maskShown, L"1");
    // The leading space belongs to the number: without it a text with "12" would match as well.
    EXPECT_NE(seen.title.find(L" 2 个软件"), std::wstring::npos) << Narrow(seen.title);
    PvNode tree = Tree(hwnd);
    // The mask covered the reminder while the confirmation was open, as seen from inside the
    // script, and has to be gone now that it has closed.
    EXPECT_EQ(Prop(PvTest_Find(tree, L"**1399"), L"shown"), L"0");

    // "18" with the confirmed keys, then exactly those cleaned.
    const std::vector<StatsReport> reports = ReadStatsReports(m_standins);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].status, "18");
    // The keys of the first and the third row, in the order shown.
    const std::map<std::wstring, std::string> keyOf = {{L"Alpha", "61"}, {L"Beta", "62"}, {L"Gamma", "63"},
                                                        {L"Delta", "64"}};
    // Every key is followed by a bar, the last one too. Were the rows shown as Alpha, Beta, Delta,
    // Gamma, the first and third would give "61|64|".
    EXPECT_EQ(reports[1].from, keyOf.at(seen.names[0]) + "|" + keyOf.at(seen.names[2]) + "|")
        << Narrow(seen.names[0] + L"," + seen.names[1] + L"," + seen.names[2] + L"," + seen.names[3]);
    const auto executes = scenario.Calls(L"Execute");
    // The first Execute is the scan and the second is the clean. The ASSERT also protects the
    // indexing below.
    ASSERT_EQ(executes.size(), 2u);
    EXPECT_EQ(executes[1].Arg(L"cmd"), L"0x00000169");
    EXPECT_EQ(executes[1].Arg(L"mode"), L"1");
    EXPECT_EQ(executes[1].Arg(L"count"), L"2");
    // The engine's list has no closing bar while the report has one, so "61|64" gets a bar before
    // the two are compared.
    EXPECT_EQ(Narrow(executes[1].Arg(L"keys")) + "|", reports[1].from) << "the keys in the confirmed order";
    // Rows dropped in the confirmation are unticked in the reminder too, so its list agrees with
    // what is being cleaned.
    EXPECT_EQ(Prop(PvTest_Find(RowNamed(hwnd, seen.names[1].c_str()), L"1393"), L"check"), L"0") << "dropped: unticked";
    EXPECT_EQ(Prop(PvTest_Find(RowNamed(hwnd, seen.names[3].c_str()), L"1393"), L"check"), L"0") << "dropped: unticked";
    // From here to the bar the window is checked in its running state: Clean is off and the title
    // picture plays. Nothing pumps messages between these reads, so no outcome can change the
    // state halfway.
    EXPECT_EQ(Prop(PvTest_Find(tree, L"**1383"), L"disabled"), L"1");
    EXPECT_EQ(Prop(PvTest_Find(tree, L"**1377"), L"shown"), L"0");
    EXPECT_EQ(Prop(PvTest_Find(tree, L"**1375"), L"image"), L"IDI_TITLE_MOVIE");
    EXPECT_EQ(Prop(PvTest_Find(tree, L"**1375"), L"frames"), L"17");
    EXPECT_EQ(Prop(PvTest_Find(tree, L"**1375"), L"play"), L"1");

    // The bar: two programs, eased without any outcome, never past 95 of the first hundred.
    PvNode bar = PvTest_Find(tree, L"**1432");
    EXPECT_EQ(Prop(bar, L"shown"), L"1");
    // Each program is worth 100 on the bar, so two programs give a range of 200 and the first one
    // ends at 100.
    EXPECT_EQ(Prop(bar, L"range"), L"0,200");
    EXPECT_EQ(Prop(bar, L"pos"), L"0");
    // The positions after the first fifteen ticks. The increments are 1, 1, 2, 3, 3, the same five
    // again, and then 1, 2, 3, 4, 5, which ends at 35.
    const int expected[] = {1, 2, 4, 7, 10, 11, 12, 14, 17, 20, 21, 23, 26, 30, 35};
    // Fifty ticks are more than enough to reach the cap. Only the first fifteen are compared
    // exactly; the later ones just may not pass 95.
    for (int i = 0; i < 50; ++i) {
        ::SendMessageW(hwnd, WM_TIMER, 101, 0); // one tick, no outcome can come in between
        int pos = _wtoi(Prop(bar, L"pos").c_str());
        if (i < 15) {
            EXPECT_EQ(pos, expected[i]) << "tick " << i;
        }
        EXPECT_LE(pos, 95) << "tick " << i;
    }
    // Without an outcome the bar waits at 95 and keeps the last 5 for the moment the program is
    // really finished.
    EXPECT_EQ(Prop(bar, L"pos"), L"95");
    // The first outcome sets the next whole program, and the easing starts
    // again: seen at the very message that brought the outcome.
    ASSERT_TRUE(PumpEachUntil([&] { return _wtoi(Prop(bar, L"pos").c_str()) >= 100; }, 60000));
    EXPECT_EQ(Prop(bar, L"pos"), L"100");
    ::SendMessageW(hwnd, WM_TIMER, 101, 0);
    // The easing begins again with its smallest step: one tick from 100 gives 101, just as the
    // first tick from 0 gave 1.
    EXPECT_EQ(Prop(bar, L"pos"), L"101");
    ASSERT_TRUE(WaitForResult(hwnd));
    EXPECT_EQ(Prop(bar, L"shown"), L"0");
    CloseByButton(hwnd);
    ExpectNothingLeft();
}

TEST_F(MiniTest, ACancelledOrEmptiedConfirmationCleansNothing)
{
    // A single program is enough: unticking it empties the confirmation, so one script covers both
    // the disabled OK and the way out.
    EngineScenario scenario(Soft("65", "Alpha"));
    HWND hwnd = Show();
    ASSERT_NE(hwnd, nullptr);
    struct Case {
        const char* name;
        const wchar_t* click;
    } cases[] = {{"Cancel", L"**1072"}, {"the close button", L"**1431"}};
    // Both ways out are tried on the same reminder. The second pass only works if the first left
    // the row ticked and Clean enabled.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring okDisabled;
        // Attached anew for each case, because the button to press differs. The state of OK is
        // copied out before the click that ends the window.
        m_host.OnReady(kConfirmXml, [&](HWND confirm) {
            PvNode tree = PvTest_TreeOf(confirm);
            EXPECT_EQ(PvTest_Click(PvTest_Find(tree, L"**1070/#0/1337"), FALSE), PV_CLICK_DELIVERED);
            okDisabled = Prop(PvTest_Find(tree, L"**1071"), L"disabled");
            EXPECT_EQ(PvTest_Click(PvTest_Find(tree, c.click), FALSE), PV_CLICK_DELIVERED);
        });
        ASSERT_EQ(Click(hwnd, L"**1383"), PV_CLICK_DELIVERED);
        EXPECT_EQ(okDisabled, L"1") << "nothing ticked: OK is off";
    }
    // Leaving the confirmation has no effect behind it: no second Execute, no "18" report, and the
    // tick removed inside it is not carried back to the reminder.
    EXPECT_EQ(scenario.Calls(L"Execute").size(), 1u) << "only the scan";
    EXPECT_EQ(Statuses(m_standins), std::vector<std::string>{"17"});
    EXPECT_EQ(Prop(PvTest_Find(Row(hwnd, 0), L"1393"), L"check"), L"-1") << "the reminder's own row stays ticked";
    CloseByButton(hwnd);
}

TEST_F(MiniTest, OutcomesWriteHistoryRepairTheDefaultAndShowTheResult)
{
    // Six findings: 71 and 75 to 77 are removed, 72 reports a failure but is gone, and 73 fails
    // and stays. Program 74 was used yesterday and is not listed; it is there as a possible new
    // default for class 7, so that the missing call for that class means something.
    EngineScenario scenario("[engine]\nset_default_accept = -50, sys_def\n" +
                            Soft("71", "Removed", "size = 5242880\nclass_id = 1\nis_default = 1\nkeepable = 0\nfollowups = 0, 7\n") +
                            Soft("72", "GoneAfterFail", "clean_state = 5\ngone_after_fail = 1\n") +
                            Soft("73", "StillThere", "clean_state = 5\nclass_id = 7\nis_default = 1\nkeepable = 0\n") +
                            Soft("74", "Other7", "class_id = 7\ncan_be_default = 1\nlast_use_days = 1\n") +
                            Soft("75", "Fifth") + Soft("76", "Sixth") + Soft("77", "Seventh"));
    HWND hwnd = Show();
    ASSERT_NE(hwnd, nullptr);
    RECT before{};
    ::GetWindowRect(hwnd, &before);
    // Six findings give the tall form. The check is a precondition for the later one that the
    // window shrinks when the result appears.
    ASSERT_EQ(before.bottom - before.top, 368);
    // Read before the click, so the time measured from here is at least as long as the clean and
    // can serve as an upper limit for the seconds shown.
    const DWORD cleanStart = ::GetTickCount();
    CleanConfirmed(hwnd);
    ASSERT_TRUE(WaitForResult(hwnd));

    // History for the removed ones and the one that failed but is gone.
    wchar_t sections[512] = {};
    ::GetPrivateProfileSectionNamesW(sections, 512, varnolith::GetCleanLogIniPath().c_str());
    std::vector<std::wstring> written;
    // Steps over one name and its terminator, three characters for "71", and stops at the empty
    // name that ends the list.
    for (const wchar_t* s = sections; *s; s += wcslen(s) + 1)
        written.push_back(s);
    std::sort(written.begin(), written.end());
    // Program 73 has no section because it is still installed, and 74 was never cleaned. Program
    // 72 has one in spite of its failure, because what counts here is that it is gone.
    EXPECT_EQ(written, (std::vector<std::wstring>{L"71", L"72", L"75", L"76", L"77"}));

    // One control call: "-50" taken for class "1"; a default that failed and stays is not handed on.
    const auto controls = scenario.Calls(L"Control");
    // Two removed or failing programs were defaults, 71 for class 1 and 73 for class 7, yet only
    // one call is made. Program 74 was at hand for class 7, so the missing second call is due to
    // 73 still being there.
    ASSERT_EQ(controls.size(), 1u);
    EXPECT_EQ(controls[0].Arg(L"key"), L"-50");
    EXPECT_EQ(controls[0].Arg(L"class"), L"1");
    // The follow-ups of the checked rows.
    const auto runs = scenario.Calls(L"RunFollowUp");
    // Program 71 lists the follow-ups 0 and 7. Only the 7 leads to a run; the 0 produces no call.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].Arg(L"value"), L"7");
    EXPECT_EQ(scenario.Calls(L"EndFollowUp").size(), 1u);

    PvNode tree = Tree(hwnd);
    EXPECT_EQ(Prop(PvTest_Find(tree, L"**1394"), L"shown"), L"0");
    EXPECT_EQ(Prop(PvTest_Find(tree, L"**1414"), L"text"), L"软件清理完成！");
    const std::wstring result = Prop(PvTest_Find(tree, L"**1415"), L"text");
    // Found at 0 means that the text starts with it. The four are 71, 75, 76 and 77; program 72
    // has its history entry but is counted among the failures.
    EXPECT_EQ(result.find(L"成功清理4款软件，用时"), 0u) << Narrow(result);
    // A clean shorter than a second still reads "1 second".
    const int seconds = _wtoi(result.c_str() + wcslen(L"成功清理4款软件，用时"));
    EXPECT_GE(seconds, 1) << Narrow(result);
    // The limit is the elapsed whole seconds plus one: after 2300 ms the text may say at most 3.
    // Subtracting unsigned tick counts also works when the counter wraps.
    EXPECT_LE(seconds, static_cast<int>((::GetTickCount() - cleanStart) / 1000) + 1) << Narrow(result);
    // Only program 71 has a size, and 5242880 / 1048576 = 5.0.
    EXPECT_NE(result.find(L"节省5.0MB空间"), std::wstring::npos) << Narrow(result);
    PvNode note = PvTest_Find(tree, L"**1441");
    PvNode link = PvTest_Find(tree, L"**1442");
    EXPECT_EQ(Prop(note, L"shown"), L"1");
    EXPECT_EQ(Prop(note, L"textStyle"), L"cleanresult_gray_title_s");
    EXPECT_EQ(Prop(link, L"shown"), L"1");
    EXPECT_EQ(Prop(link, L"text"), L"2款软件卸载失败");
    EXPECT_EQ(Prop(link, L"textStyle"), L"varnolith_txt_link_10_s");
    // The failure note sits 10 below the result line and the link 10 to the right of the note, so
    // both move with the length of the texts.
    EXPECT_EQ(RectOf(note).top, RectOf(PvTest_Find(tree, L"**1415")).bottom + 10);
    EXPECT_EQ(RectOf(link).left, RectOf(note).right + 10);
    EXPECT_EQ(Prop(PvTest_Find(tree, L"**1375"), L"image"), L"IDI_TITLE");
    EXPECT_EQ(Prop(PvTest_Find(tree, L"**1375"), L"play"), L"0");
    RECT after{};
    ::GetWindowRect(hwnd, &after);
    // Only the bottom edge moves: from 368 to 282 the window gets 86 shorter while its left top
    // corner stays where it was.
    EXPECT_EQ(after.bottom - after.top, 282);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);

    // The failure link lists the store's programs.
    std::vector<std::wstring> failed;
    // The list opens inside the click on the link. Its names are copied first, and the close is
    // posted rather than sent, so the window handles it after this script has returned.
    m_host.OnReady(kCleanFailXml, [&](HWND fail) {
        PvNode list = PvTest_Find(PvTest_TreeOf(fail), L"1123/1143");
        for (int i = 0; i < _wtoi(Prop(list, L"count").c_str()); ++i)
            failed.push_back(Prop(PvTest_Find(list, (L"#" + std::to_wstring(i) + L"/1350/1351").c_str()), L"text"));
        ::PostMessageW(fail, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(Click(hwnd, L"**1442"), PV_CLICK_DELIVERED);
    std::sort(failed.begin(), failed.end());
    EXPECT_EQ(failed, (std::vector<std::wstring>{L"GoneAfterFail", L"StillThere"}));

    // The host link starts the suite at its cleanup function; the window stays.
    EXPECT_EQ(Click(hwnd, L"**1433"), PV_CLICK_DELIVERED);
    // The started program writes its log line in its own time, so the test waits for the line and
    // does not read the log at once.
    EXPECT_EQ(m_standins.WaitLogLines("Corvane started", 1),
              (std::vector<std::string>{"Corvane started /funname=varnolith"}));
    EXPECT_TRUE(::IsWindow(hwnd));
    CloseByButton(hwnd);
    EXPECT_EQ(Statuses(m_standins), (std::vector<std::string>{"17", "18", "19"}));
    ExpectNothingLeft();
}

// A clean that ends within its first second still says it took one.
TEST_F(MiniTest, ACleanShorterThanASecondReadsOneSecond)
{
    EngineScenario scenario(Soft("85", "Quick", "size = 1048576\n"));
    HWND hwnd = Show();
    ASSERT_NE(hwnd, nullptr);
    const DWORD start = ::GetTickCount();
    CleanConfirmed(hwnd);
    ASSERT_TRUE(WaitForResult(hwnd));
    // Taken after the result is visible, so it covers the whole clean. With 400 ms the upper limit
    // below is 0 + 1, which together with the lower limit leaves exactly 1.
    const DWORD took = ::GetTickCount() - start;
    const std::wstring result = Prop(PvTest_Find(Tree(hwnd), L"**1415"), L"text");
    const std::wstring head = L"成功清理1款软件，用时";
    ASSERT_EQ(result.find(head), 0u) << Narrow(result);
    const int seconds = _wtoi(result.c_str() + head.size());
    EXPECT_GE(seconds, 1) << Narrow(result) << " after " << took << " ms";
    // A clean of under a second (as here, unless the machine is starved) reads exactly 1.
    EXPECT_LE(seconds, static_cast<int>(took / 1000) + 1) << Narrow(result);
    CloseByButton(hwnd);
}

TEST_F(MiniTest, NothingRemovedShowsTheFailureTexts)
{
    // The failing state comes without gone_after_fail, so the program counts as still installed
    // and the clean ends with no success at all.
    EngineScenario scenario(Soft("81", "Stays", "clean_state = 4\n"));
    HWND hwnd = Show();
    ASSERT_NE(hwnd, nullptr);
    CleanConfirmed(hwnd);
    ASSERT_TRUE(WaitForResult(hwnd));
    PvNode tree = Tree(hwnd);
    // With nothing removed the success line is hidden, so the note is placed 20 below the heading
    // here, and not 10 below that line as in a partly successful clean.
    EXPECT_EQ(Prop(PvTest_Find(tree, L"**1415"), L"shown"), L"0");
    EXPECT_EQ(Prop(PvTest_Find(tree, L"**1414"), L"text"), L"软件未能清理");
    EXPECT_EQ(Prop(PvTest_Find(tree, L"**1441"), L"text"), L"1款软件卸载失败，您可以稍后再试");
    EXPECT_EQ(Prop(PvTest_Find(tree, L"**1442"), L"text"), L"查看详情");
    EXPECT_EQ(RectOf(PvTest_Find(tree, L"**1441")).top, RectOf(PvTest_Find(tree, L"**1414")).bottom + 20);
    EXPECT_TRUE(scenario.Calls(L"Control").empty());
    CloseByButton(hwnd);
}

// ---- closing ------------------------------------------------------------------

TEST_F(MiniTest, ClosingDuringACleanAsksTheExitWarning)
{
    // About three seconds of clean.
    EngineScenario scenario("[engine]\nevent_delay_ms = 800\n" + Soft("91", "Slow"));
    HWND hwnd = Show();
    ASSERT_NE(hwnd, nullptr);
    CleanConfirmed(hwnd);
    // The first answer is Cancel. The warning is modal, so the click below returns only after this
    // script has dismissed it, and the state of the clean can be checked at once.
    m_host.OnReady(kRebootXml, [](HWND warn) {
        EXPECT_EQ(PvTest_Click(PvTest_Find(PvTest_TreeOf(warn), L"**1374"), FALSE), PV_CLICK_DELIVERED);
    });
    ASSERT_EQ(Click(hwnd, L"**1418"), PV_CLICK_DELIVERED);
    EXPECT_EQ(m_host.ReadyCount(kRebootXml), 1);
    EXPECT_TRUE(::IsWindow(hwnd)) << "Cancel keeps the window";
    EXPECT_EQ(Statuses(m_standins), (std::vector<std::string>{"17", "18"})) << "no 19";
    EXPECT_TRUE(scenario.Calls(L"Stop").empty()) << "the clean goes on";
    // The bar still being visible shows that the clean survived the warning, which the second
    // close request below depends on.
    EXPECT_EQ(Prop(PvTest_Find(Tree(hwnd), L"**1432"), L"shown"), L"1");

    // Replaces the earlier script for the same layout, so the second warning is answered with the
    // button that agrees to leave.
    m_host.OnReady(kRebootXml, [](HWND warn) {
        EXPECT_EQ(PvTest_Click(PvTest_Find(PvTest_TreeOf(warn), L"**1373"), FALSE), PV_CLICK_DELIVERED);
    });
    ASSERT_EQ(Click(hwnd, L"**1418"), PV_CLICK_DELIVERED);
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(hwnd); }, 20000));
    EXPECT_EQ(Statuses(m_standins), (std::vector<std::string>{"17", "18", "19"}));
    // Leaving in the middle of a clean has to stop the running work and release the engine, each
    // exactly once; ExpectNothingLeft then looks for leftovers.
    EXPECT_EQ(scenario.Calls(L"Stop").size(), 1u);
    EXPECT_EQ(scenario.Calls(L"Uninit").size(), 1u);
    ExpectNothingLeft();
    // The type is free again: the next request makes a new window.
    EngineScenario again(Soft("92", "Next"));
    HWND next = Show();
    ASSERT_NE(next, nullptr);
    // The host counts over the whole test, so 2 means that a second window was built and not the
    // closed one reused.
    EXPECT_EQ(m_host.ReadyCount(kMiniXml), 2);
    CloseByButton(next);
}

TEST_F(MiniTest, ACleanThatEndsWhileTheWarningIsOpenClosesOnlyTheWarning)
{
    // The delay is long enough for the warning to open before the clean ends and short enough for
    // the clean to end while it is open.
    EngineScenario scenario("[engine]\nevent_delay_ms = 300\n" + Soft("95", "Quick"));
    HWND hwnd = Show();
    ASSERT_NE(hwnd, nullptr);
    CleanConfirmed(hwnd);
    // As the script does nothing, the click below can only return when something else closes the
    // warning, and the test expects that to be the end of the clean.
    m_host.OnReady(kRebootXml, [](HWND) {}); // nobody answers it
    ASSERT_EQ(Click(hwnd, L"**1418"), PV_CLICK_DELIVERED);
    // Rules out that the host's own time limit ended the warning, in which case the checks below
    // would say nothing about the clean.
    EXPECT_FALSE(m_host.TimedOut());
    EXPECT_EQ(m_host.ReadyCount(kRebootXml), 1);
    EXPECT_TRUE(::IsWindow(hwnd));
    EXPECT_EQ(Prop(PvTest_Find(Tree(hwnd), L"**1413"), L"shown"), L"1") << "the result";
    // The close request was dropped together with the warning, so there is no "19" yet. The next
    // click on the close button closes without a question, because no clean is running any more.
    EXPECT_EQ(Statuses(m_standins), (std::vector<std::string>{"17", "18"}));
    CloseByButton(hwnd);
}

// A WM_CLOSE from outside while the confirmation is open is handled after it.
TEST_F(MiniTest, AnOutsideCloseDuringTheConfirmationWaitsForIt)
{
    EngineScenario scenario(Soft("97", "Alpha"));
    HWND hwnd = Show();
    ASSERT_NE(hwnd, nullptr);
    // Starts as false, so the test also fails if the confirmation never opens and its script never
    // runs.
    bool aliveAfterClose = false;
    m_host.OnReady(kConfirmXml, [&](HWND confirm) {
        ::SendMessageW(hwnd, WM_CLOSE, 0, 0);
        // SendMessage returns only after the reminder has dealt with WM_CLOSE, so both windows
        // being alive here shows that the close was put off and not merely still queued.
        aliveAfterClose = ::IsWindow(hwnd) && ::IsWindow(confirm);
        EXPECT_EQ(PvTest_Click(PvTest_Find(PvTest_TreeOf(confirm), L"**1072"), FALSE), PV_CLICK_DELIVERED);
    });
    ASSERT_EQ(Click(hwnd, L"**1383"), PV_CLICK_DELIVERED);
    EXPECT_TRUE(aliveAfterClose);
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(hwnd); }, 20000)) << "closed once the confirmation was over";
    // The confirmation was cancelled, so the reports go from shown to closed with no "18" between
    // them.
    EXPECT_EQ(Statuses(m_standins), (std::vector<std::string>{"17", "19"}));
    ExpectNothingLeft();
}

// ---- raising ------------------------------------------------------------------

VN_CHILD_CASE(MiniBringToTop)
{
    // Runs in a process of its own, with its own host and manager. Exit code 3 means that the
    // setup failed; the outcome of the request itself goes into the log and not into the code.
    PopupHost host;
    ComPtr<IVarnolithPopWndMgr> manager = host.CreateManager();
    ComPtr<Isite_engine> engine = CreateEngine();
    if (!manager || !engine || FAILED(manager->Init(engine.Get(), nullptr)))
        return 3;
    // A request to raise with no reminder in this process: it has to reach the window the parent
    // test already holds open.
    HRESULT hr = manager->ShowPopWnd(POPWND_MINI, nullptr, 0, 0, 0, 0, 0, 0, FALSE, FALSE, TRUE, nullptr, nullptr);
    // The parent compares the whole line, so text and spacing must stay in step with it. A count
    // of 0 says that this process built no reminder.
    ChildLog(std::string("shown ") + (hr == S_OK ? "ok" : "failed") + " windows " +
             std::to_string(host.ReadyCount(kMiniXml)));
    return 0;
}

TEST_F(MiniTest, ABringToTopRequestRaisesTheOpenWindowAlsoFromAnotherProcess)
{
    EngineScenario scenario(Soft("99", "Alpha"));
    HWND hwnd = Show();
    ASSERT_NE(hwnd, nullptr);
    {
        // Lives in a block of its own, so it is gone before the second half puts up a fresh
        // covering window.
        TestWindow above;
        ::SetWindowPos(above.Get(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // Without this check the test could pass although nothing was raised, simply because the
        // reminder was on top already.
        ASSERT_FALSE(IsAbove(hwnd, above.Get()));
        // Called directly and not through Show, which would wait for a new ready hook that an
        // already open window never fires.
        EXPECT_EQ(m_manager->ShowPopWnd(POPWND_MINI, nullptr, 0, 0, 0, 0, 0, 0, FALSE, FALSE, TRUE, nullptr, nullptr),
                  S_OK);
        EXPECT_TRUE(IsAbove(hwnd, above.Get()));
        EXPECT_EQ(m_host.ReadyCount(kMiniXml), 1);
        EXPECT_EQ(scenario.Calls(L"Execute").size(), 1u) << "no second scan";
    }
    TestWindow above;
    ::SetWindowPos(above.Get(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ASSERT_FALSE(IsAbove(hwnd, above.Get()));
    ChildProcess child;
    ASSERT_TRUE(child.StartCase(SelfPath(), L"MiniBringToTop", {}, m_standins.Vars()));
    // Neither 0 nor 3, so a code that was never filled in cannot be taken for one of the child's
    // results.
    DWORD code = 0xFFFF;
    // Polls with a zero wait and pumps in between. A plain blocking wait would keep the reminder's
    // thread from answering messages while the child is trying to raise it.
    ASSERT_TRUE(PumpUntil([&] { return ::WaitForSingleObject(child.Handle(), 0) == WAIT_OBJECT_0; }, 30000));
    ASSERT_TRUE(child.Wait(0, &code));
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(m_standins.LogLines("child: shown"), std::vector<std::string>{"child: shown ok windows 0"});
    // The raise may be handled after the child has already ended, so it is waited for and not just
    // checked once.
    EXPECT_TRUE(PumpUntil([&] { return IsAbove(hwnd, above.Get()); }, 10000));
    EXPECT_EQ(scenario.Calls(L"Execute").size(), 1u) << "the other process made no reminder";
    CloseByButton(hwnd);
}

// ---- icons shared with the page ---------------------------------------------

namespace {

// The icon a program-drawn element shows. The control is the library's
// own class; this executable is built from the same definition.
HICON DrawnIcon(PvNode node)
{
    // The casts are unchecked: they hold only for a node whose outer object really is a
    // CDrawIconCtrl. The caller checks the kind "inner" before it comes here; a node without an
    // outer object gives null.
    IUnknown* outer = PvTest_OuterOf(node);
    return outer ? static_cast<varnolith::CDrawIconCtrl*>(static_cast<Isite_outer*>(outer))->GetIcon() : nullptr;
}

// The pixels of rect in a painting of hwnd's tree, row by row.
std::vector<DWORD> PaintedPixels(HWND hwnd, const RECT& rect)
{
    // The whole client area is painted and only then cut to the rectangle, so the pixels are those
    // of the complete picture, with whatever lies behind the icon.
    RECT client{};
    ::GetClientRect(hwnd, &client);
    const host::Capture painted =
        host::CaptureDrawing(client.right, client.bottom, [&](HDC dc) { EXPECT_TRUE(PvTest_Paint(hwnd, dc)); });
    std::vector<DWORD> pixels;
    // Right and bottom are exclusive and the rectangle is clipped to the capture: 32 by 32 inside
    // it gives 1024 pixels, and a rectangle wholly outside gives none.
    for (LONG y = std::max(rect.top, 0L); y < std::min<LONG>(rect.bottom, painted.height); ++y)
        for (LONG x = std::max(rect.left, 0L); x < std::min<LONG>(rect.right, painted.width); ++x)
            pixels.push_back(painted.At(x, y));
    return pixels;
}

} // namespace

TEST_F(MiniTest, TheRemindersIconsStayWhileThePageRescansAndGoes)
{
    // Both programs name the same icon file and index, so their rows ask for the same icon, which
    // is the case where sharing matters.
    EngineScenario scenario(Soft("31", "记事本", "icon = C:\\windows\\notepad.exe,0\n") +
                            Soft("32", "Editor", "icon = C:\\windows\\notepad.exe,0\n"));
    HWND reminder = Show();
    ASSERT_TRUE(reminder);
    struct Drawn {
        PvNode node;
        RECT rect;
        std::vector<DWORD> pixels;
    };
    std::vector<Drawn> drawn;
    // Runs until Row returns null. The check for two entries behind the loop makes sure that it
    // did not pass by finding no rows at all.
    for (int i = 0; Row(reminder, i); ++i) {
        PvNode node = PvTest_Find(Row(reminder, i), L"**10000");
        ASSERT_EQ(Prop(node, L"kind"), L"inner") << i;
        ASSERT_TRUE(DrawnIcon(node));
        drawn.push_back({node, RectOf(node), PaintedPixels(reminder, RectOf(node))});
        const std::vector<DWORD>& px = drawn.back().pixels;
        ASSERT_FALSE(px.empty());
        // If the first pixel's colour made up every pixel, the area would be one flat colour, and
        // comparing it later would prove nothing about an icon.
        EXPECT_NE(std::count(px.begin(), px.end(), px.front()), static_cast<long>(px.size()))
            << "the icon's pixels, not a plain background";
    }
    ASSERT_EQ(drawn.size(), 2u);

    // The page empties the cache at every scan start and when it goes.
    {
        PageHost page;
        ASSERT_TRUE(page.ScanToList());
        // Starts a further scan on a page that already shows its list, so the cache is emptied
        // again while the reminder is still drawing from it.
        ASSERT_EQ(PvTest_Click(PvTest_Find(page.PageRoot(), L"1071/1115"), FALSE), PV_CLICK_DELIVERED);
        ASSERT_TRUE(PumpUntil([&] { return page.ListShown(); }, 30000));
        page.DestroyPage();
    }
    for (const Drawn& d : drawn) {
        SCOPED_TRACE(Narrow(Prop(d.node, L"rect")));
        ICONINFO info = {};
        // GetIconInfo fails for an icon that has been destroyed. On success it hands over bitmaps
        // that the caller must delete; the colour one is null for a monochrome icon.
        ASSERT_TRUE(::GetIconInfo(DrawnIcon(d.node), &info));
        if (info.hbmColor)
            ::DeleteObject(info.hbmColor);
        ::DeleteObject(info.hbmMask);
        // A valid handle alone is not enough, since Windows can give the same value to another
        // icon. Equal pixels show that it is still the same picture.
        EXPECT_EQ(PaintedPixels(reminder, d.rect), d.pixels) << "painted as before";
    }
    CloseByButton(reminder);
    ExpectNothingLeft();
}

// ---- the confirmation pop-up -------------------------------------------------

namespace {

// A watchdog for a modal show the script fails to end.
void CALLBACK CloseStuckConfirm(HWND, UINT, UINT_PTR, DWORD)
{
    // "#32770" is the window class of the system's dialogs. The close is posted, so this timer
    // callback returns before the window starts to close.
    if (HWND stuck = ::FindWindowW(L"#32770", nullptr))
        ::PostMessageW(stuck, WM_CLOSE, 0, 0);
}

// The confirmation shown by the test itself, over entries of programs the
// engine stand-in scanned; no engine proxy behind it.
class ConfirmTest : public MiniTest {
protected:
    int ShowConfirm(std::vector<varnolith::SoftCatEntry>* entries, std::function<void(HWND)> script)
    {
        m_host.OnReady(kConfirmXml, std::move(script));
        // Neither IDOK nor IDCANCEL, so a show that never writes its result is noticed by the
        // caller's comparison.
        int result = -7;
        // With no window the id passed in is ignored and a new one is returned, which KillTimer
        // needs later. The modal loop delivers the timer, so it fires even while ShowPopWnd has
        // not returned.
        UINT_PTR timer = ::SetTimer(nullptr, 0, 30000, &CloseStuckConfirm);
        // The vector travels as a pointer inside a 64-bit argument, so the confirmation works on
        // the caller's own list, reordering and shortening it. The list must stay alive until this
        // call returns.
        EXPECT_EQ(m_manager->ShowPopWnd(POPWND_CONFIRM, nullptr, 0, 0, 0, 0,
                                        static_cast<__int64>(reinterpret_cast<UINT_PTR>(entries)), 0, FALSE, TRUE,
                                        FALSE, nullptr, &result),
                  S_OK);
        ::KillTimer(nullptr, timer);
        return result;
    }
    // An entry without an item shows up as "?" instead of being followed through a null pointer,
    // so it spoils the comparison and not the test run.
    static std::vector<std::wstring> Keys(const std::vector<varnolith::SoftCatEntry>& entries)
    {
        std::vector<std::wstring> keys;
        for (const auto& e : entries)
            keys.push_back(e.item ? e.item->GetKey() : L"?");
        return keys;
    }
};

} // namespace

TEST_F(ConfirmTest, RowsRunByCategoryThenNameWithTheirLabelsAndColours)
{
    EngineScenario scenario(Soft("1", "Zeta") + Soft("2", "阿尔法") + Soft("3", "Beta", "bundled = 1\n") +
                            Soft("4", "Kept", "class_name = \"  \"\n") +
                            Soft("5", "Browser", "class_name = \" 浏览器 \"\n") + Soft("6", "Rogue"));
    ScannedItems items;
    ASSERT_EQ(items.All().size(), 6u);
    ScopedThreadLocale chinese; // names are ordered by the thread's code page
    using varnolith::SoftCatEntry;
    // Given out of order on purpose of the check: the rows must come out by category and, within
    // one category, with names descending, so Kept stands before Browser and Zeta follows the
    // Chinese name.
    std::vector<SoftCatEntry> entries = {
        SoftCatEntry(varnolith::SOFTCAT_RARELY_USED, items[L"1"]), SoftCatEntry(varnolith::SOFTCAT_ROGUE, items[L"6"]),
        SoftCatEntry(varnolith::SOFTCAT_SOMETIMES_USED, items[L"3"]),
        SoftCatEntry(varnolith::SOFTCAT_RARELY_USED, items[L"2"]), SoftCatEntry(varnolith::SOFTCAT_KEPT, items[L"4"]),
        SoftCatEntry(varnolith::SOFTCAT_KEPT, items[L"5"])};
    struct Seen {
        std::wstring name, label, style;
    };
    std::vector<Seen> rows;
    RECT window{}, cancel{}, ok{};
    std::wstring title, templShown;
    int result = ShowConfirm(&entries, [&](HWND confirm) {
        ::GetWindowRect(confirm, &window);
        PvNode tree = PvTest_TreeOf(confirm);
        PvNode list = PvTest_Find(tree, L"**1070");
        for (int i = 0; i < _wtoi(Prop(list, L"count").c_str()); ++i) {
            PvNode row = PvTest_Find(list, (L"#" + std::to_wstring(i)).c_str());
            rows.push_back({Prop(PvTest_Find(row, L"1317"), L"text"), Prop(PvTest_Find(row, L"1318"), L"text"),
                            Prop(PvTest_Find(row, L"1318"), L"textStyle")});
        }
        cancel = RectOf(PvTest_Find(tree, L"**1072"));
        ok = RectOf(PvTest_Find(tree, L"**1071"));
        title = Prop(PvTest_Find(tree, L"**1068"), L"text");
        templShown = Prop(PvTest_Find(tree, L"1112/1316"), L"shown");
        EXPECT_EQ(PvTest_Click(PvTest_Find(tree, L"**1431"), FALSE), PV_CLICK_DELIVERED);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(window.right - window.left, 420);
    // Six rows take the taller form. It adds 19 to the compact height of 250, and the buttons move
    // down by the same amount, from 219 to 238.
    EXPECT_EQ(window.bottom - window.top, 269);
    EXPECT_EQ(cancel.top, 238);
    EXPECT_EQ(ok.top, 238);
    EXPECT_EQ(ok.left, 245);
    EXPECT_EQ(templShown, L"0");
    EXPECT_NE(title.find(L" 6 个软件"), std::wstring::npos) << Narrow(title);
    const std::vector<std::wstring> names = {L"Kept", L"Browser", L"Beta", L"阿尔法", L"Zeta", L"Rogue"};
    // The label depends on more than the category. Both kept programs are green, but a blank class
    // name gives the general label while the trimmed " 浏览器 " goes into its own; the bundled mark
    // decides Beta's label.
    const struct {
        const wchar_t* label;
        const wchar_t* style;
    } expected[] = {
        {L"建议保留", L"varnolith_green_title_no_bk"},  {L"浏览器必备", L"varnolith_green_title_no_bk"},
        {L"捆绑安装", L"varnolith_blue_title_no_bk"},   {L"建议清理", L"varnolith_orange_title_no_bk"},
        {L"建议清理", L"varnolith_orange_title_no_bk"}, {L"流氓软件", L"varnolith_red_title_no_bk"},
    };
    // Fatal, because the loop below indexes names and expected with the row number.
    ASSERT_EQ(rows.size(), names.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].name, names[i]);
        EXPECT_EQ(rows[i].label, expected[i].label);
        EXPECT_EQ(rows[i].style, expected[i].style);
    }
    // Closing changes nothing in the caller's list but its order.
    EXPECT_EQ(Keys(entries), (std::vector<std::wstring>{L"4", L"5", L"3", L"2", L"1", L"6"}));
    ExpectNothingLeft();
}

TEST_F(ConfirmTest, OkHandsBackExactlyTheRowsShownAndTicked)
{
    EngineScenario scenario(Soft("1", "Zeta") + Soft("2", "Yankee") + Soft("3", "Xray"));
    ScannedItems items;
    using varnolith::SoftCatEntry;
    // Rows run Zeta, Yankee, Xray; the framework refuses the second one.
    struct Case {
        // Row numbers count in the order shown, with names descending, and unticked counts only
        // rows that were built. In the last case row 1, Yankee, is refused and row 0, Zeta, is
        // unticked, which leaves Xray, key 3.
        const char* name;
        int refused;  // the row the framework refuses, -1 for none
        int unticked; // the shown row the user unticks, -1 for none
        std::vector<std::wstring> shown;
        std::vector<std::wstring> kept;
    } cases[] = {
        {"every row built and ticked", -1, -1, {L"Zeta", L"Yankee", L"Xray"}, {L"1", L"2", L"3"}},
        {"a refused row", 1, -1, {L"Zeta", L"Xray"}, {L"1", L"3"}},
        {"a refused row and an unticked one", 1, 0, {L"Zeta", L"Xray"}, {L"3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, since OK removes entries from the very list it was given.
        std::vector<SoftCatEntry> entries = {SoftCatEntry(varnolith::SOFTCAT_RARELY_USED, items[L"3"]),
                                             SoftCatEntry(varnolith::SOFTCAT_RARELY_USED, items[L"1"]),
                                             SoftCatEntry(varnolith::SOFTCAT_RARELY_USED, items[L"2"])};
        // The last argument says which panel fails, counted from zero: with 1 the first row is
        // built and the second refused.
        if (c.refused >= 0)
            PvTest_Inject(L"CreateSite:panel", E_FAIL, c.refused);
        std::vector<std::wstring> shown;
        std::wstring title;
        int result = ShowConfirm(&entries, [&](HWND confirm) {
            PvNode tree = PvTest_TreeOf(confirm);
            PvNode list = PvTest_Find(tree, L"**1070");
            for (int i = 0; i < _wtoi(Prop(list, L"count").c_str()); ++i)
                shown.push_back(Prop(PvTest_Find(list, (L"#" + std::to_wstring(i) + L"/1317").c_str()), L"text"));
            if (c.unticked >= 0) {
                EXPECT_EQ(PvTest_Click(PvTest_Find(list, (L"#" + std::to_wstring(c.unticked) + L"/1337").c_str()),
                                       FALSE),
                          PV_CLICK_DELIVERED);
            }
            title = Prop(PvTest_Find(tree, L"**1068"), L"text");
            EXPECT_EQ(PvTest_Click(PvTest_Find(tree, L"**1071"), FALSE), PV_CLICK_DELIVERED);
        });
        // Cleared after every case so that a refusal that was not used up cannot hit a later
        // window.
        PvTest_ClearInjections();
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(shown, c.shown);
        EXPECT_NE(title.find(L" " + std::to_wstring(c.kept.size()) + L" 个软件"), std::wstring::npos) << Narrow(title);
        // A refused row is dropped although nobody unticked it: a program the user could not see
        // must not be handed back for cleaning.
        EXPECT_EQ(Keys(entries), c.kept) << "only what the user saw ticked";
    }
    ExpectNothingLeft();
}

TEST_F(ConfirmTest, WithoutEntriesOkStaysOff)
{
    std::wstring okDisabled, count;
    // A null list is accepted as an empty one: the window still opens, with no rows and with OK
    // disabled. The posted close then ends it as a cancel.
    int result = ShowConfirm(nullptr, [&](HWND confirm) {
        PvNode tree = PvTest_TreeOf(confirm);
        okDisabled = Prop(PvTest_Find(tree, L"**1071"), L"disabled");
        count = Prop(PvTest_Find(tree, L"**1070"), L"count");
        ::PostMessageW(confirm, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(okDisabled, L"1");
    EXPECT_EQ(count, L"0");
}

// Through the reminder: its entries and its engine behind the confirmation.
TEST_F(MiniTest, HomePageRowsFollowTheirProgramsAndOnlyATickedOneIsSent)
{
    // Two of the three programs bring a home-page row of their own, so the confirmation shows five
    // rows for three findings.
    EngineScenario scenario(Soft("1", "Alpha", "homepage_changed = 1\n") + Soft("2", "Beta", "homepage_changed = 1\n") +
                            Soft("3", "Gamma"));
    HWND hwnd = Show();
    ASSERT_NE(hwnd, nullptr);
    struct Step {
        std::wstring checks, title, okDisabled;
    };
    std::vector<Step> steps;
    RECT window{}, cancel{};
    CleanConfirmed(hwnd, [&](HWND confirm) {
        ::GetWindowRect(confirm, &window);
        PvNode tree = PvTest_TreeOf(confirm);
        PvNode list = PvTest_Find(tree, L"**1070");
        cancel = RectOf(PvTest_Find(tree, L"**1072"));
        // Writes one character per row, x for ticked and a dot for anything else, so a single
        // string comparison covers the whole list.
        auto snapshot = [&] {
            Step s;
            for (int i = 0; i < _wtoi(Prop(list, L"count").c_str()); ++i)
                s.checks +=
                    Prop(PvTest_Find(list, (L"#" + std::to_wstring(i) + L"/1337").c_str()), L"check") == L"-1" ? L'x'
                                                                                                               : L'.';
            s.title = Prop(PvTest_Find(tree, L"**1068"), L"text");
            s.okDisabled = Prop(PvTest_Find(tree, L"**1071"), L"disabled");
            steps.push_back(s);
        };
        // Every click is followed by a snapshot. Entry 0 is the untouched start and entry i the
        // state after click i.
        auto click = [&](int row) {
            EXPECT_EQ(PvTest_Click(PvTest_Find(list, (L"#" + std::to_wstring(row) + L"/1337").c_str()), FALSE),
                      PV_CLICK_DELIVERED);
            snapshot();
        };
        // Rows: Gamma, Beta, Beta's home page, Alpha, Alpha's home page.
        for (const wchar_t* homeRow : {L"#2/1319", L"#4/1319"})
            EXPECT_EQ(Prop(PvTest_Find(list, homeRow), L"shown"), L"0") << "no icon over a home-page tick box";
        snapshot();
        click(1); // Beta off: its home page too
        click(2); // Beta's home page on: Beta too
        click(4); // Alpha's home page off: Alpha stays
        click(0); // Gamma off
    });
    // Home-page rows do not count towards the form: there are five rows, but three programs keep
    // the compact height.
    EXPECT_EQ(window.bottom - window.top, 250) << "three findings: the compact confirmation";
    EXPECT_EQ(cancel.top, 219);
    ASSERT_EQ(steps.size(), 5u);
    // The positions are Gamma, Beta, Beta's home page, Alpha, Alpha's home page. So "x..xx" means
    // that Beta has taken its home page with it, and ".xxx." is what gets confirmed.
    const wchar_t* checks[] = {L"xxxxx", L"x..xx", L"xxxxx", L"xxxx.", L".xxx."};
    // The title counts programs only: five ticks in the first snapshot still read 3, and clearing
    // Alpha's home page changes nothing.
    const wchar_t* counts[] = {L" 3 ", L" 2 ", L" 3 ", L" 3 ", L" 2 "};
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(steps[i].checks, checks[i]);
        EXPECT_NE(steps[i].title.find(counts[i]), std::wstring::npos) << Narrow(steps[i].title);
        EXPECT_EQ(steps[i].okDisabled, L"0");
    }
    const auto controls = scenario.Calls(L"Control");
    // At this point only the first call is examined. The exact number is checked after the result
    // has appeared, when no further call can be on its way from this clean.
    ASSERT_GE(controls.size(), 1u);
    EXPECT_EQ(controls[0].Arg(L"kind"), L"3") << "only the ticked home-page row";
    EXPECT_EQ(controls[0].Arg(L"flag"), L"1");
    EXPECT_NE(controls[0].Arg(L"url").find(L"?safe_c"), std::wstring::npos) << Narrow(controls[0].Arg(L"url"));
    const auto executes = scenario.Calls(L"Execute");
    ASSERT_EQ(executes.size(), 2u);
    // Beta comes before Alpha because names descend in the list, so the keys run 2 and then 1,
    // against their order in the catalogue.
    EXPECT_EQ(executes[1].Arg(L"keys"), L"2|1") << "Gamma dropped, the order shown kept";
    ASSERT_TRUE(WaitForResult(hwnd));
    EXPECT_EQ(scenario.Calls(L"Control").size(), 1u);
    CloseByButton(hwnd);
}

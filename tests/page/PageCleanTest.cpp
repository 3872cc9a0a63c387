// The cleanup page's clean through CreateSiteUIPage of the real library:
// the confirmation dialog answered from the framework's ready hook inside
// the page's modal loop, the keys the engine stand-in receives, each
// program's scripted outcome in the settings files and the list, the end of
// the clean, and the default-program repair seen in the engine's log.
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

const wchar_t kNavigationPage[] = L"https://" VARNOLITH_NAV_HOST L"/?safe_c";
const wchar_t kDoneTitle[] = L"清理已完成！";

std::wstring Get(PvNode node, const wchar_t* prop)
{
    return pvtest::Get(node, prop);
}

std::wstring Get(PvNode node, const std::wstring& path, const wchar_t* prop)
{
    return pvtest::Get(PvTest_Find(node, path.c_str()), prop);
}

RECT RectOf(PvNode node, const std::wstring& path)
{
    RECT r{};
    swscanf(Get(node, path, L"rect").c_str(), L"%ld,%ld,%ld,%ld", &r.left, &r.top, &r.right, &r.bottom);
    return r;
}

std::wstring CountSentence(int count)
{
    return L"[.]color=rgb(0,0,0);fsize=12;bold=true;[/.]您确认要把以下[.]color=rgb(0,128,0);[/.] " +
           std::to_wstring(count) + L" [.]color=rgb(0,0,0);;fsize=12;bold=true;[/.]个软件从电脑中清理出去吗？";
}

PvNode ListNode(PageHost& host)
{
    return PvTest_Find(host.PageRoot(), L"1305");
}

// The program rows' names, the unsupported entry left out.
std::vector<std::wstring> PageRowNames(PageHost& host)
{
    std::vector<std::wstring> names;
    const int count = std::stoi(Get(ListNode(host), L"count"));
    for (int i = 0; i < count; ++i) {
        PvNode row = PvTest_Find(ListNode(host), (L"#" + std::to_wstring(i)).c_str());
        if (Get(row, L"id") != L"1254")
            names.push_back(Get(row, L"1246", L"text"));
    }
    return names;
}

PvNode PageRowNamed(PageHost& host, const wchar_t* name)
{
    const int count = std::stoi(Get(ListNode(host), L"count"));
    for (int i = 0; i < count; ++i) {
        PvNode row = PvTest_Find(ListNode(host), (L"#" + std::to_wstring(i)).c_str());
        if (Get(row, L"1246", L"text") == name)
            return row;
    }
    return nullptr;
}

bool CleanDone(PageHost& host)
{
    return Get(host.PageRoot(), L"1071/1075", L"text") == kDoneTitle;
}

// Presses Clean with script answering the confirmation.
bool PressClean(PageHost& host, ModalScript& script)
{
    if (PvTest_Click(PvTest_Find(host.PageRoot(), L"1071/1073"), FALSE) != PV_CLICK_DELIVERED)
        return false;
    return script.Ran() && !script.TimedOut();
}

// Confirms whatever the dialog shows and waits for the end of the clean.
bool CleanAllChecked(PageHost& host)
{
    ModalScript script(L"ConfirmWindow.xml", [](HWND, PvNode root) {
        EXPECT_EQ(PvTest_Click(PvTest_Find(root, L"1112/1071"), FALSE), PV_CLICK_DELIVERED);
    });
    return PressClean(host, script) && PumpUntil([&] { return CleanDone(host); }, 30000);
}

std::wstring ConfirmRow(int index, const wchar_t* rest)
{
    return L"1112/1070/#" + std::to_wstring(index) + (rest && *rest ? std::wstring(L"/") + rest : L"");
}

int ConfirmRowCount(PvNode root)
{
    return std::stoi(Get(root, L"1112/1070", L"count"));
}

bool ClickConfirmCheck(PvNode root, int index)
{
    return PvTest_Click(PvTest_Find(root, ConfirmRow(index, L"1337").c_str()), FALSE) == PV_CLICK_DELIVERED;
}

struct HomePageCall {
    std::wstring flag;
    std::wstring url;
    bool operator==(const HomePageCall& o) const { return flag == o.flag && url == o.url; }
};

std::vector<HomePageCall> HomePageCalls(const EngineScenario& engine)
{
    std::vector<HomePageCall> calls;
    for (const EngineLogLine& line : engine.Calls(L"Control"))
        if (line.Arg(L"kind") == L"3")
            calls.push_back({line.Arg(L"flag"), line.Arg(L"url")});
    return calls;
}

std::vector<std::wstring> SetDefaultKeys(const EngineScenario& engine, const wchar_t* classId)
{
    std::vector<std::wstring> keys;
    for (const EngineLogLine& line : engine.Calls(L"Control")) {
        if (line.Arg(L"kind") != L"1")
            continue;
        EXPECT_EQ(line.Arg(L"class"), classId);
        keys.push_back(line.Arg(L"key"));
    }
    return keys;
}

// Position in the log of the first line of call whose argument starts with prefix.
int LogIndexOf(const EngineScenario& engine, const wchar_t* call, const wchar_t* arg, const std::wstring& prefix)
{
    const std::vector<EngineLogLine> log = engine.Log();
    for (size_t i = 0; i < log.size(); ++i)
        if (log[i].call == call && log[i].Arg(arg).compare(0, prefix.size(), prefix) == 0)
            return static_cast<int>(i);
    return -1;
}

// CleanLog.ini's sections in name order.
std::vector<std::wstring> SortedCleanLogSections()
{
    std::vector<std::wstring> names = CleanLogSections();
    std::sort(names.begin(), names.end());
    return names;
}

std::wstring CleanFailValue(const wchar_t* key)
{
    wchar_t value[64] = {};
    ::GetPrivateProfileStringW(L"cleanfail", key, L"", value, ARRAYSIZE(value), VarnolithIniPath().c_str());
    return value;
}

bool HistoryIconExists(const wchar_t* key)
{
    const std::wstring path = AppDataCleanFolder() + L"Varnolith\\" + key + L".ico";
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

class PageCleanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteIgnoreList(nullptr);
        ::DeleteFileW(VarnolithIniPath().c_str());
        ::DeleteFileW(CleanLogPath().c_str());
        for (const wchar_t* key : {L"301", L"302", L"303", L"304", L"305", L"a..b"})
            ::DeleteFileW((AppDataCleanFolder() + L"Varnolith\\" + key + L".ico").c_str());
    }
    ScopedThreadLocale m_locale; // names are ordered by the thread's code page
};

// Categories 0 (rogue), 3 (three rarely used) and 5 (the kept program of
// class 7, ticked by the user); one of them changed the home page.
const char kConfirmCatalogue[] = u8R"(
[soft 201]
name = 流氓软件甲
rogue = 1
last_use_days = 100
install_days = 300

[soft 202]
name = Zeta Browser
class_id = 7
class_name = "浏览器"
last_use_days = 100
install_days = 300

[soft 203]
name = 甲软件
homepage_changed = 1
last_use_days = 100
install_days = 300

[soft 204]
name = 乙软件
last_use_days = 100
install_days = 300

[soft 205]
name = Alpha Tool
icon = C:\windows\notepad.exe,0
last_use_days = 100
install_days = 300
)";

struct ConfirmRowView {
    std::wstring name;
    std::wstring label;
    std::wstring labelStyle;
    std::wstring labelShown;
    std::wstring check;
};

ConfirmRowView ConfirmViewOf(PvNode root, int i)
{
    return {Get(root, ConfirmRow(i, L"1317"), L"text"), Get(root, ConfirmRow(i, L"1318"), L"text"),
            Get(root, ConfirmRow(i, L"1318"), L"textStyle"), Get(root, ConfirmRow(i, L"1318"), L"shown"),
            Get(root, ConfirmRow(i, L"1337"), L"check")};
}

} // namespace

TEST_F(PageCleanTest, TheConfirmationOrdersLabelsAndCountsTheProgramsAndOkCleansExactlyTheTickedOnes)
{
    EngineScenario engine(kConfirmCatalogue);
    PageHost host;
    ASSERT_TRUE(host.ScanToList());
    PvNode kept = PageRowNamed(host, L"Zeta Browser");
    ASSERT_TRUE(kept);
    ASSERT_EQ(Get(kept, L"1244", L"check"), L"0") << "the kept program starts unticked";
    ASSERT_EQ(PvTest_Click(PvTest_Find(kept, L"1244"), FALSE), PV_CLICK_DELIVERED);

    // Within category 3 the names run as the page's list has them, the
    // Chinese ones before the Latin one.
    std::vector<std::wstring> rarely;
    for (const std::wstring& name : PageRowNames(host))
        if (name == L"甲软件" || name == L"乙软件" || name == L"Alpha Tool")
            rarely.push_back(name);
    ASSERT_EQ(rarely.size(), 3u);
    EXPECT_EQ(rarely[2], L"Alpha Tool");
    std::vector<ConfirmRowView> expected;
    expected.push_back({L"Zeta Browser", L"浏览器必备", L"varnolith_green_title_no_bk", L"1", L"-1"});
    for (const std::wstring& name : rarely) {
        expected.push_back({name, L"很少使用", L"varnolith_orange_title_no_bk", L"1", L"-1"});
        if (name == L"甲软件")
            expected.push_back({L"甲软件更改过浏览器主页，修复成Tarnis导航", L"", L"", L"0", L"-1"});
    }
    expected.push_back({L"流氓软件甲", L"流氓软件", L"varnolith_red_title_no_bk", L"1", L"-1"});

    std::vector<std::wstring> titles;
    std::vector<std::wstring> okDisabled;
    ModalScript script(L"ConfirmWindow.xml", [&](HWND, PvNode root) {
        ASSERT_EQ(ConfirmRowCount(root), static_cast<int>(expected.size()));
        EXPECT_EQ(Get(root, L"1112/1316", L"shown"), L"0") << "the template is hidden";
        int alpha = -1;
        for (int i = 0; i < ConfirmRowCount(root); ++i) {
            SCOPED_TRACE(Narrow(expected[i].name));
            const ConfirmRowView v = ConfirmViewOf(root, i);
            EXPECT_EQ(v.name, expected[i].name);
            EXPECT_EQ(v.label, expected[i].label);
            EXPECT_EQ(v.labelStyle, expected[i].labelStyle);
            EXPECT_EQ(v.labelShown, expected[i].labelShown);
            EXPECT_EQ(v.check, expected[i].check);
            const RECT row = RectOf(root, ConfirmRow(i, L""));
            const RECT box = RectOf(root, ConfirmRow(i, L"1337"));
            const bool homePage = expected[i].labelShown == L"0";
            EXPECT_EQ(box.left - row.left, homePage ? 30 : 5);
            EXPECT_EQ(box.right - row.left, homePage ? 42 : 17);
            if (homePage) {
                const RECT text = RectOf(root, ConfirmRow(i, L"1317"));
                EXPECT_EQ(text.left, box.right + 15);
                EXPECT_EQ(text.right, row.right - 10);
                EXPECT_EQ(Get(root, ConfirmRow(i, L"1319"), L"shown"), L"0") << "nothing over its tick box";
                continue;
            }
            // The icon square: 16 pixels, 12 right of the tick box, centred two below the middle.
            const RECT square{row.left + 29, row.top + (row.bottom - row.top - 16) / 2 + 2, row.left + 45,
                              row.top + (row.bottom - row.top - 16) / 2 + 18};
            const bool drawn = expected[i].name == L"Alpha Tool";
            if (drawn)
                alpha = i;
            EXPECT_EQ(Get(root, ConfirmRow(i, L"10000"), L"kind") == L"inner", drawn);
            const std::wstring place = drawn ? L"10000" : L"1319";
            const RECT icon = RectOf(root, ConfirmRow(i, place.c_str()));
            EXPECT_TRUE(EqualRect(&icon, &square)) << Narrow(Get(root, ConfirmRow(i, place.c_str()), L"rect"));
            EXPECT_EQ(Get(root, ConfirmRow(i, L"1319"), L"shown"), drawn ? L"0" : L"1");
            if (!drawn) {
                EXPECT_EQ(Get(root, ConfirmRow(i, L"1319"), L"image"), L"IDI_ITEM_DEFAULT_ICON");
            }
        }
        titles.push_back(Get(root, L"1112/1068", L"text"));
        // Untick every program row: the count falls to 0 and OK is disabled.
        for (int i = 0; i < ConfirmRowCount(root); ++i) {
            if (ConfirmViewOf(root, i).labelShown == L"0")
                continue;
            EXPECT_TRUE(ClickConfirmCheck(root, i));
            titles.push_back(Get(root, L"1112/1068", L"text"));
            okDisabled.push_back(Get(root, L"1112/1071", L"disabled"));
        }
        for (int i = 0; i < ConfirmRowCount(root); ++i) {
            if (expected[i].labelShown == L"0") {
                EXPECT_EQ(Get(root, ConfirmRow(i, L"1337"), L"check"), L"0") << "the home-page row followed";
            }
        }
        // Tick the kept program and Alpha Tool again, then confirm.
        EXPECT_TRUE(ClickConfirmCheck(root, 0));
        okDisabled.push_back(Get(root, L"1112/1071", L"disabled"));
        EXPECT_TRUE(ClickConfirmCheck(root, alpha));
        titles.push_back(Get(root, L"1112/1068", L"text"));
        EXPECT_EQ(PvTest_Click(PvTest_Find(root, L"1112/1071"), FALSE), PV_CLICK_DELIVERED);
    });
    ASSERT_TRUE(PressClean(host, script));
    EXPECT_EQ(titles, (std::vector<std::wstring>{CountSentence(5), CountSentence(4), CountSentence(3),
                                                 CountSentence(2), CountSentence(1), CountSentence(0),
                                                 CountSentence(2)}));
    EXPECT_EQ(okDisabled, (std::vector<std::wstring>{L"0", L"0", L"0", L"0", L"1", L"0"}));

    ASSERT_TRUE(PumpUntil([&] { return CleanDone(host); }, 30000));
    const std::vector<EngineLogLine> cleans = engine.Calls(L"Execute");
    ASSERT_EQ(cleans.size(), 2u) << "the scan, then one clean";
    EXPECT_EQ(cleans[1].Arg(L"cmd"), L"0x00000169");
    EXPECT_EQ(cleans[1].Arg(L"keys"), L"202|205");
    EXPECT_EQ(cleans[1].Arg(L"count"), L"2");
    EXPECT_EQ(cleans[1].Arg(L"mode"), L"1");
    const int stats = LogIndexOf(engine, L"Control", L"text", L"&cl=");
    ASSERT_GE(stats, 0);
    EXPECT_EQ(engine.Log()[stats].Arg(L"text"), L"&cl=202|205");
    EXPECT_LT(stats, LogIndexOf(engine, L"Execute", L"cmd", L"0x00000169")) << "the statistics go first";
    EXPECT_EQ(HomePageCalls(engine), (std::vector<HomePageCall>{{L"0", L"(null)"}}))
        << "the unticked home-page row is told";

    host.DestroyPage();
    EXPECT_TRUE(ArmedPageTimers(host.Window()).empty());
}

TEST_F(PageCleanTest, CancellingTheConfirmationSendsNothingAndCleansNothing)
{
    EngineScenario engine(kConfirmCatalogue);
    PageHost host;
    ASSERT_TRUE(host.ScanToList());
    const std::vector<std::wstring> rows = PageRowNames(host);
    const LONG connections = pvtest::Stats().connections;
    const size_t statsBefore = engine.StatsTexts().size();
    ModalScript script(L"ConfirmWindow.xml", [&](HWND, PvNode root) {
        EXPECT_EQ(ConfirmRowCount(root), 5) << "four ticked programs and one home-page row";
        EXPECT_EQ(PvTest_Click(PvTest_Find(root, L"1112/1072"), FALSE), PV_CLICK_DELIVERED);
    });
    ASSERT_TRUE(PressClean(host, script));
    EXPECT_EQ(engine.Calls(L"Execute").size(), 1u) << "only the scan";
    EXPECT_EQ(engine.StatsTexts().size(), statsBefore);
    EXPECT_TRUE(HomePageCalls(engine).empty());
    EXPECT_EQ(PageRowNames(host), rows);
    EXPECT_EQ(Get(ListNode(host), L"shown"), L"1");
    EXPECT_EQ(pvtest::Stats().connections, connections) << "the dialog undid its connections";
    EXPECT_FALSE(PvTest_RegisteredTable(script.Dialog(), nullptr, 0));
    host.DestroyPage();
    EXPECT_TRUE(ArmedPageTimers(host.Window()).empty());
}

TEST_F(PageCleanTest, HomePageRowsFollowTheirProgramsAndTheLowestTickedOneIsTold)
{
    const char twoRows[] = u8R"(
[soft 501]
name = Upper
homepage_changed = 1
last_use_days = 100
install_days = 300
[soft 502]
name = Lower
homepage_changed = 1
last_use_days = 100
install_days = 300
)";
    const char noRows[] = u8R"(
[soft 501]
name = Upper
last_use_days = 100
install_days = 300
)";
    // Rows of twoRows: Upper 0, its home-page row 1, Lower 2, its home-page row 3.
    struct Case {
        const char* name;
        const char* catalogue;
        std::vector<int> clicks;
        std::vector<std::wstring> checksAfter; // every row's tick, after the clicks
        std::vector<HomePageCall> calls;
    } cases[] = {
        {"only the lower home-page row ticked", twoRows, {1}, {L"-1", L"0", L"-1", L"-1"},
         {{L"-1", kNavigationPage}}},
        {"the lower unticked, the upper ticked", twoRows, {3}, {L"-1", L"-1", L"-1", L"0"},
         {{L"0", L"(null)"}, {L"-1", kNavigationPage}}},
        // Unticking a program unticks its home-page row; ticking that row
        // ticks the program again; unticking it alone leaves the program.
        {"the upper program and its home-page row", twoRows, {0, 1, 1}, {L"-1", L"0", L"-1", L"-1"},
         {{L"-1", kNavigationPage}}},
        {"no program changed the home page", noRows, {}, {L"-1"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineScenario engine(c.catalogue);
        PageHost host;
        ASSERT_TRUE(host.ScanToList());
        std::vector<std::wstring> checks;
        std::vector<std::wstring> afterFirst;
        ModalScript script(L"ConfirmWindow.xml", [&](HWND, PvNode root) {
            for (size_t i = 0; i < c.clicks.size(); ++i) {
                EXPECT_TRUE(ClickConfirmCheck(root, c.clicks[i]));
                if (i == 0 && c.clicks.size() == 3)
                    afterFirst = {Get(root, ConfirmRow(0, L"1337"), L"check"),
                                  Get(root, ConfirmRow(1, L"1337"), L"check")};
            }
            for (int i = 0; i < ConfirmRowCount(root); ++i)
                checks.push_back(Get(root, ConfirmRow(i, L"1337"), L"check"));
            EXPECT_EQ(PvTest_Click(PvTest_Find(root, L"1112/1071"), FALSE), PV_CLICK_DELIVERED);
        });
        ASSERT_TRUE(PressClean(host, script));
        EXPECT_EQ(checks, c.checksAfter);
        if (c.clicks.size() == 3) {
            EXPECT_EQ(afterFirst, (std::vector<std::wstring>{L"0", L"0"})) << "the home-page row followed";
        }
        EXPECT_EQ(HomePageCalls(engine), c.calls);
        ASSERT_TRUE(PumpUntil([&] { return CleanDone(host); }, 30000));
        host.DestroyPage();
    }
}

TEST_F(PageCleanTest, EveryOutcomeLandsInTheRecordsTheHistoryAndTheResultLine)
{
    // Clean order (names descending): 305, 304, 301, 302, 303, a..b.
    EngineScenario engine(u8R"(
[engine]
event_delay_ms = 40

[soft 301]
name = Removed A
clean_state = 0
freed_size = 1048576
followups = 0,5,0
icon = C:\windows\notepad.exe,0
last_use_days = 100
install_days = 300

[soft 302]
name = Failed Kept
clean_state = 3
freed_size = 8388608
icon = C:\windows\notepad.exe,0
last_use_days = 100
install_days = 300

[soft 303]
name = Failed Gone
clean_state = 19
gone_after_fail = 1
freed_size = 4194304
icon = C:\windows\notepad.exe,0
last_use_days = 100
install_days = 300

[soft 304]
name = Removed B
clean_state = 2
freed_size = 2097152
last_use_days = 100
install_days = 300

[soft 305]
name = Removed C
clean_state = 20
freed_size = 0
last_use_days = 100
install_days = 300

[soft a..b]
name = Alpha Odd Key
freed_size = 0
icon = C:\windows\notepad.exe,0
last_use_days = 100
install_days = 300
)");
    // Earlier failures of two programs that are removed this time.
    ASSERT_TRUE(::WritePrivateProfileStringW(L"cleanfail", L"301", L"1|0", VarnolithIniPath().c_str()));
    ASSERT_TRUE(::WritePrivateProfileStringW(L"cleanfail", L"304", L"1|0", VarnolithIniPath().c_str()));
    PageHost host;
    ASSERT_TRUE(host.ScanToList());
    const std::vector<std::wstring> order{L"Removed C",   L"Removed B",   L"Removed A",
                                          L"Failed Kept", L"Failed Gone", L"Alpha Odd Key"};
    ASSERT_EQ(PageRowNames(host), order);

    ModalScript script(L"ConfirmWindow.xml", [](HWND, PvNode root) {
        EXPECT_EQ(PvTest_Click(PvTest_Find(root, L"1112/1071"), FALSE), PV_CLICK_DELIVERED);
    });
    ASSERT_TRUE(PressClean(host, script));
    // Every state seen while the clean runs, one message at a time: the rows
    // leave from the top, one by one, in clean order.
    std::vector<std::vector<std::wstring>> seen{PageRowNames(host)};
    ASSERT_TRUE(PumpEachUntil(
        [&] {
            std::vector<std::wstring> now = PageRowNames(host);
            if (seen.back() != now)
                seen.push_back(now);
            return CleanDone(host);
        },
        60000));
    std::vector<std::vector<std::wstring>> expected;
    for (size_t left = order.size() + 1; left-- > 0;)
        expected.emplace_back(order.end() - left, order.end());
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(PageRowNames(host).empty());

    struct Outcome {
        const wchar_t* key;
        const wchar_t* cleanFail;
        bool history;
        bool icon;
    } outcomes[] = {
        {L"301", L"", true, true},      // removed: its old record goes
        {L"302", L"1|0", false, false}, // failed and still installed
        {L"303", L"1|0", true, true},   // failed but gone
        {L"304", L"", true, false},     // removed (state 2), no icon
        {L"305", L"", true, false},     // removed (state 20)
        {L"a..b", L"", true, false},    // removed, but its key names no file of its own
    };
    const std::vector<std::wstring> sections = SortedCleanLogSections();
    for (const Outcome& o : outcomes) {
        SCOPED_TRACE(Narrow(o.key));
        EXPECT_EQ(CleanFailValue(o.key), o.cleanFail);
        EXPECT_EQ(std::count(sections.begin(), sections.end(), o.key), o.history ? 1 : 0);
        EXPECT_EQ(HistoryIconExists(o.key), o.icon);
    }

    const std::wstring gray = L"[.]color=rgb(170,170,170);fsize=12;bold=false;[/.]";
    const std::wstring orange = L"[.]color=rgb(255,102,00);fsize=12;bold=true;[/.]";
    // All six cleaned; only the removed programs' 1 MB and 2 MB count.
    EXPECT_EQ(Get(host.PageRoot(), L"1071/1114", L"text"), gray + L"本次为您清理" + orange + L" 6 " + gray +
                                                              L"个软件，重新获得" + orange + L" 3.0 MB " + gray +
                                                              L"磁盘使用空间！");
    EXPECT_EQ(Get(host.PageRoot(), L"1071/1075", L"textStyle"), L"varnolyth_title_stc");
    EXPECT_EQ(Get(host.PageRoot(), L"1071/1122", L"shown"), L"1") << "history entries exist now";

    std::vector<std::wstring> followUps;
    for (const wchar_t* call : {L"RunFollowUp", L"EndFollowUp"})
        for (const EngineLogLine& line : engine.Calls(call))
            followUps.push_back(line.object + L" " + call + L" " + line.Arg(L"value"));
    EXPECT_EQ(followUps, (std::vector<std::wstring>{L"item:301 RunFollowUp 5", L"item:301 EndFollowUp 0"}));

    host.DestroyPage();
    EXPECT_TRUE(ArmedPageTimers(host.Window()).empty());
}

// The list view lines the history and ignore-list links up on the
// description's top and bottom; the end of a clean moves them right of it
// and leaves their own top and bottom, whatever they are by then.
TEST_F(PageCleanTest, AfterACleanTheTitleLinksKeepTheirOwnTopAndBottom)
{
    struct Case {
        const char* name;
        bool historyBefore;
    } cases[] = {{"history before the clean", true}, {"no history before the clean", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::DeleteFileW(CleanLogPath().c_str());
        if (c.historyBefore) {
            ASSERT_TRUE(::WritePrivateProfileStringW(L"77", L"name", L"旧软件", CleanLogPath().c_str()));
        }
        EngineScenario engine(u8"[soft 311]\nname = 甲\nclean_state = 0\nlast_use_days = 100\ninstall_days = 300\n");
        PageHost host;
        ASSERT_TRUE(host.ScanToList());
        PvNode title = PvTest_Find(host.PageRoot(), L"1071");
        const RECT desc = RectOf(title, L"1114");
        RECT history = RectOf(title, L"1122"), ignore = RectOf(title, L"1276");
        EXPECT_EQ(history.top, desc.top) << "the list view: the description's top and bottom";
        EXPECT_EQ(history.bottom, desc.bottom);
        EXPECT_EQ(ignore.top, desc.top);
        EXPECT_EQ(ignore.bottom, desc.bottom);

        // Their own places by the clean's end: lower and less high than the description.
        const LONG historyWidth = history.right - history.left, ignoreWidth = ignore.right - ignore.left;
        RECT own[2] = {{history.left, desc.top + 8, history.right, desc.bottom + 4},
                       {ignore.left, desc.top + 10, ignore.right, desc.bottom + 2}};
        Child<Isite>(host.HostElement(), 1122)->SetRect(&own[0], 1);
        Child<Isite>(host.HostElement(), 1276)->SetRect(&own[1], 1);
        ASSERT_TRUE(CleanAllChecked(host));
        history = RectOf(title, L"1122");
        ignore = RectOf(title, L"1276");
        EXPECT_EQ(Get(title, L"1122", L"shown"), L"1") << "the clean wrote a history entry";
        EXPECT_EQ(history.left, RectOf(title, L"1114").right + 10);
        EXPECT_EQ(history.right - history.left, historyWidth);
        EXPECT_EQ(history.top, own[0].top);
        EXPECT_EQ(history.bottom, own[0].bottom);
        EXPECT_EQ(ignore.left, history.right + 10);
        EXPECT_EQ(ignore.right - ignore.left, ignoreWidth);
        EXPECT_EQ(ignore.top, own[1].top);
        EXPECT_EQ(ignore.bottom, own[1].bottom);

        // Back from the result to a new list: the description's line again.
        ASSERT_TRUE(PumpUntil([&] { return host.ResultShown(); }, 30000));
        ASSERT_EQ(PvTest_Click(PvTest_Find(host.ResultRoot(), L"1359/1365"), FALSE), PV_CLICK_DELIVERED);
        ASSERT_TRUE(PumpUntil([&] { return host.ListShown(); }, 30000));
        const RECT descAgain = RectOf(title, L"1114");
        EXPECT_EQ(RectOf(title, L"1122").top, descAgain.top);
        EXPECT_EQ(RectOf(title, L"1122").bottom, descAgain.bottom);
        EXPECT_EQ(RectOf(title, L"1276").top, descAgain.top);
        EXPECT_EQ(RectOf(title, L"1276").bottom, descAgain.bottom);
        host.DestroyPage();
    }
}

TEST_F(PageCleanTest, EachOutcomeIsBookedForTheProgramTheEngineNames)
{
    // Clean order (names descending): 603, 602, 601; 601 fails. Removed B
    // would ask for a restart once removed.
    const std::string programs = u8R"(
[soft 601]
name = Failed A
clean_state = 3
freed_size = 4194304
last_use_days = 100
install_days = 300

[soft 602]
name = Removed B
freed_size = 2097152
needs_reboot = 1
last_use_days = 100
install_days = 300

[soft 603]
name = Removed C
freed_size = 1048576
last_use_days = 100
install_days = 300
)";
    const std::wstring kC = L"Removed C", kB = L"Removed B", kA = L"Failed A";
    const std::wstring gray = L"[.]color=rgb(71,71,71);fsize=-17;bold=false;[/.]";
    const std::wstring orange = L"[.]color=rgb(255,102,00);fsize=-17;bold=true;[/.]";
    struct Case {
        const char* name;
        std::string catalogue;
        std::vector<std::vector<std::wstring>> rows; // every state of the list, in turn
        int removed;
        const wchar_t* freed;
        std::vector<std::wstring> history; // CleanLog.ini's sections, sorted
        bool restart;
    } cases[] = {
        {"in the order given", "[engine]\nevent_delay_ms = 20\n" + programs,
         {{kC, kB, kA}, {kB, kA}, {kA}, {}}, 2, L"3.0 MB", {L"602", L"603"}, true},
        {"last first", "[engine]\nevent_delay_ms = 20\nclean_order = reverse\n" + programs,
         {{kC, kB, kA}, {kC, kB}, {kC}, {}}, 2, L"3.0 MB", {L"602", L"603"}, true},
        {"one passed over", "[engine]\nevent_delay_ms = 20\n" +
                                std::string(programs).replace(programs.find("needs_reboot"), 0, "clean_skip = 1\n"),
         {{kC, kB, kA}, {kB, kA}, {kB}}, 1, L"1.0 MB", {L"603"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::DeleteFileW(VarnolithIniPath().c_str());
        ::DeleteFileW(CleanLogPath().c_str());
        EngineScenario engine(c.catalogue);
        PageHost host;
        ASSERT_TRUE(host.ScanToList());
        ASSERT_EQ(PageRowNames(host), c.rows.front());
        ASSERT_TRUE(host.ConfirmClean());
        ModalScript prompt(L"RebootMsgbox.xml", [](HWND, PvNode root) {
            EXPECT_EQ(PvTest_Click(PvTest_Find(root, L"**1374"), FALSE), PV_CLICK_DELIVERED);
        });
        // One message at a time: every list the clean leaves behind.
        std::vector<std::vector<std::wstring>> seen{PageRowNames(host)};
        ASSERT_TRUE(PumpEachUntil(
            [&] {
                std::vector<std::wstring> now = PageRowNames(host);
                if (seen.back() != now)
                    seen.push_back(now);
                return host.ResultShown();
            },
            30000));
        EXPECT_EQ(seen, c.rows);
        EXPECT_EQ(CleanFailValue(L"601"), L"1|0");
        EXPECT_EQ(SortedCleanLogSections(), c.history);

        // Three were sent; what came back counts.
        EXPECT_EQ(Get(host.PageRoot(), L"1071/1114", L"text"),
                  L"[.]color=rgb(170,170,170);fsize=12;bold=false;[/.]本次为您清理"
                  L"[.]color=rgb(255,102,00);fsize=12;bold=true;[/.] 3 "
                  L"[.]color=rgb(170,170,170);fsize=12;bold=false;[/.]个软件，重新获得"
                  L"[.]color=rgb(255,102,00);fsize=12;bold=true;[/.] " +
                      std::wstring(c.freed) + L" [.]color=rgb(170,170,170);fsize=12;bold=false;[/.]磁盘使用空间！");
        const std::wstring summary = Get(host.ResultRoot(), L"1359/1360", L"text");
        const std::wstring head = orange + std::to_wstring(c.removed) + L" " + gray + L"个软件已在 ";
        const std::wstring tail = L"秒内清理完毕，共节省空间 " + orange + c.freed;
        EXPECT_EQ(summary.compare(0, head.size(), head), 0) << Narrow(summary);
        ASSERT_GE(summary.size(), tail.size());
        EXPECT_EQ(summary.compare(summary.size() - tail.size(), tail.size(), tail), 0) << Narrow(summary);
        // The prompt comes in the tick that shows the result, or never.
        EXPECT_EQ(prompt.Ran(), c.restart);
        host.DestroyPage();
        EXPECT_TRUE(ArmedPageTimers(host.Window()).empty());
    }
}

TEST_F(PageCleanTest, ARemovedDefaultProgramHandsItsClassOnInTheCandidateOrder)
{
    // 401 is the default of its class; keepable = 0 keeps every program in
    // the category the usage gives it.
    auto removed = [](const char* classLine) {
        return std::string(u8"[soft 401]\nname = Old Default\nis_default = 1\nkeepable = 0\n"
                           "last_use_days = 100\ninstall_days = 300\n") +
               classLine + "\n";
    };
    const std::string otherCleaned = "[soft 402]\nname = Also Cleaned\nclass_id = 7\ncan_be_default = 1\n"
                                     "keepable = 0\nlast_use_days = 100\ninstall_days = 300\n";
    // Both would take it; the class order puts the later used 403 first,
    // though its key and its name come second.
    const std::string twoEligible = "[soft 402]\nname = Keeper One\nclass_id = 7\ncan_be_default = 1\n"
                                    "last_use_days = 5\ninstall_days = 300\n"
                                    "[soft 403]\nname = Keeper Two\nclass_id = 7\ncan_be_default = 1\n"
                                    "last_use_days = 1\ninstall_days = 300\n";
    struct Case {
        const char* name;
        std::string catalogue;
        const wchar_t* classId;
        std::vector<std::wstring> keys;
        const wchar_t* stats; // the "&sdb=" text, or null for none
    } cases[] = {
        {"class 1: the first refused, the second taken",
         "[engine]\nset_default_accept = -39\n" + removed("class_id = 1"), L"1", {L"-50", L"-39"},
         L"&sdb=100923"},
        {"class 1: every candidate refused with S_FALSE", removed("class_id = 1"), L"1",
         {L"-50", L"-39", L"105037", L"sys_def"}, nullptr},
        {"class 1: refused with E_FAIL up to the third",
         "[engine]\nset_default_refuse = E_FAIL\nset_default_accept = 105037\n" + removed("class_id = 1"), L"1",
         {L"-50", L"-39", L"105037"}, L"&sdb=105037"},
        {"class 1: the first taken", "[engine]\nset_default_accept = -50\n" + removed("class_id = 1"), L"1",
         {L"-50"}, L"&sdb=100923"},
        {"class 7: its other program is cleaned too", removed("class_id = 7") + otherCleaned, L"7", {L"sys_def"},
         nullptr},
        {"class 7: an eligible program takes it", "[engine]\nset_default_accept = 402, 403\n" +
                                                      removed("class_id = 7") + twoEligible,
         L"7", {L"403"}, nullptr},
        {"class 8: only the removed program", removed("class_id = 8"), L"8", {L"sys_def"}, nullptr},
        {"no class code", removed(""), L"", {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineScenario engine(c.catalogue);
        PageHost host;
        ASSERT_TRUE(host.ScanToList());
        ASSERT_TRUE(CleanAllChecked(host));
        const std::vector<std::wstring> keys = SetDefaultKeys(engine, c.classId);
        EXPECT_EQ(keys, c.keys);
        std::vector<std::wstring> sdb;
        for (const std::wstring& text : engine.StatsTexts())
            if (text.compare(0, 5, L"&sdb=") == 0)
                sdb.push_back(text);
        EXPECT_EQ(sdb, c.stats ? std::vector<std::wstring>{c.stats} : std::vector<std::wstring>{});
        host.DestroyPage();
    }
}

// The cleanup page's scan and list through CreateSiteUIPage of the real
// library: the engine stand-in reports a catalogue written by the test, the
// page takes the programs in, animates them into the list and builds one
// row per program by category; the statistics reach the engine's log. Then
// what the user does with the list: ignoring programs, taking the ignores
// back, and the dialogs the page opens, answered from the framework's ready
// hook inside the page's modal loop.
#include "AppDataEnv.h"
#include "EngineStandin.h"
#include "MessagePump.h"
#include "ModalScript.h"
#include "PageHost.h"
#include "StandinEnv.h"
#include "SuiteTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include <string>
#include <vector>

using namespace vntest;
using namespace PaviloUI;

namespace {

::testing::Environment* const g_appData = AddAppDataEnvironment();

// The expected rich texts are built by putting these style marks in front of plain pieces, so a
// comparison fails on a wrong colour, size or order as well as on a wrong word. The fsize=-12
// styles make up the detail text of a row, the fsize=14 bold ones the summary line in the title.
const wchar_t kGray[] = L"[.]color=rgb(128,128,128);fsize=-12;bold=false;[/.]";
const wchar_t kRed[] = L"[.]color=rgb(248,0,0);fsize=-12;bold=false;[/.]";
const wchar_t kOrange[] = L"[.]color=rgb(255,102,0);fsize=-12;bold=false;[/.]";
const wchar_t kDark[] = L"[.]color=rgb(68,68,68);fsize=14;bold=true;[/.]";
const wchar_t kOrangeBold[] = L"[.]color=rgb(255,102,0);fsize=14;bold=true;[/.]";

std::wstring Get(PvNode node, const wchar_t* prop)
{
    return pvtest::Get(node, prop);
}

// Reads a property of a descendant: path is resolved from node, so the same short paths serve for
// the page root, a row or a dialog's root.
std::wstring Get(PvNode node, const wchar_t* path, const wchar_t* prop)
{
    return pvtest::Get(PvTest_Find(node, path), prop);
}

// Clicks the rescan link and waits for the next list view.
bool Rescan(PageHost& host)
{
    // A click that is not delivered ends the helper before any waiting, so a missing or disabled
    // link is told from a scan that never finishes only by how long the failure takes.
    if (PvTest_Click(PvTest_Find(host.PageRoot(), L"1071/1115"), FALSE) != PV_CLICK_DELIVERED)
        return false;
    if (host.ListShown())
        return false; // the scan view hides it at once
    // The old list was seen hidden just above, so a shown list here belongs to the new scan.
    // Without that check the wait could be satisfied by the view from before the click.
    return PumpUntil([&] { return host.ListShown(); }, 30000);
}

// Looked up anew on each call instead of being kept, so the other row helpers can be used again
// after a rescan or a rebuild.
PvNode ListNode(PageHost& host)
{
    return PvTest_Find(host.PageRoot(), L"1305");
}

// Counts the unsupported entry too, which stays the last child even when no program is listed. A
// list of three programs gives 4, and an empty one gives 1, so loops over programs run while i + 1
// is below this count.
int RowCount(PageHost& host)
{
    return std::stoi(Get(ListNode(host), L"count"));
}

// Index is zero-based in display order: 0 gives the path "#0". The node belongs to the list as it
// is now; fetch it again after anything that rebuilds the rows.
PvNode Row(PageHost& host, int index)
{
    return PvTest_Find(ListNode(host), (L"#" + std::to_wstring(index)).c_str());
}

// What one program row shows, copied out as text so that it can be compared after the read. A
// check of "-1" means checked and "0" unchecked.
struct RowView {
    std::wstring name;
    std::wstring bar;
    std::wstring label;
    std::wstring check;
    std::wstring detail;
    bool drawnIcon;
    std::wstring iconImage; // of 1301 when it is shown
};

// A hidden 1301 yields an empty iconImage whatever image it still holds, so drawnIcon and
// iconImage together tell which of the two icon nodes the user sees.
RowView ViewOf(PvNode row)
{
    RowView v;
    v.name = Get(row, L"1246", L"text");
    v.bar = Get(row, L"1434", L"image");
    v.label = Get(row, L"1247", L"text");
    v.check = Get(row, L"1244", L"check");
    v.detail = Get(row, L"1253", L"text");
    v.drawnIcon = Get(row, L"10000", L"kind") == L"inner";
    v.iconImage = Get(row, L"1301", L"shown") == L"1" ? Get(row, L"1301", L"image") : L"";
    return v;
}

// Number and unit follow each other with no space: "1.5" and "KB" come out as orange "1.5KB"
// between two gray pieces. The row's tooltip is plain text and does put spaces there.
std::wstring SizeText(const wchar_t* number, const wchar_t* unit)
{
    return std::wstring(kGray) + L"占用" + kOrange + number + unit + kGray + L"空间";
}

// A null source stands for a program whose origin is not given: the unknown text is then gray like
// its label, while a real source is red.
std::wstring SourceText(const wchar_t* source)
{
    return source ? std::wstring(kGray) + L"来源 " + kRed + source : std::wstring(kGray) + L"来源 " + kGray + L"未知";
}

// Each test starts from no ignore list, no page settings and no cleanup log. All three are files
// that outlive a page, and each changes what a scan lists or which title links show, so a leftover
// from one test would alter the next.
class PageListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteIgnoreList(nullptr);
        ::DeleteFileW(VarnolithIniPath().c_str());
        ::DeleteFileW((AppDataCleanFolder() + L"CleanLog.ini").c_str());
    }
};

// Ten programs over every way a row is made; the default usage rule: used
// within 7 days is often, more than 30 days ago rarely, else sometimes.
// Names that share a category are Latin: their order (descending) is the
// same under any ANSI code page.
const char kCatalogue[] = u8R"(
[soft 101]
name = 流氓推广
rogue = 1
bundled = 1
promoted = 1
size = 1048576
last_use_days = 100
install_days = 300

[soft 102]
name = 推广软件
bundled = 1
promoted = 1
source = "某下载站"
last_use_days = 100
install_days = 300

[soft 103]
name = 插件工具
class_id = 22
size = 2048
last_use_days = 2
install_days = 300

[soft 104]
name = Delta Browser
class_id = 7
class_name = "浏览器"
size = 1536
last_use_days = 100
install_days = 300

[soft 105]
name = Omega Browser
class_id = 7
class_name = "浏览器"
size = 3072
last_use_days = 60
install_days = 300
icon = C:\windows\notepad.exe,0

[soft 106]
name = 捆绑播放器
bundled = 1
last_use_days = 15
install_days = 300

[soft 107]
name = Beta Input
class_id = 9
class_name = "输入法"
size = 512
last_use_days = 1
install_days = 300

[soft 108]
name = Kappa Input
class_id = 9
class_name = "输入法"
size = 512
last_use_days = 90
install_days = 300

[soft 109]
name = Lambda Zip
class_id = 12
unset = 3
size = 512
last_use_days = 40
install_days = 300

[soft 110]
name = Alpha Viewer
class_id = 13
keepable = 0
size = 512
last_use_days = 50
install_days = 300

[soft 111]
name = 不支持软件
kind = 2
)";

} // namespace

// The ten programs fall into four bars, and the list runs through them in this order: red (101,
// 102, 103), orange (108, 104, 110), blue (106), green (105, 109, 107). The report uses the same
// order, so a change in sorting shows up both in the rows and in the statistics.
TEST_F(PageListTest, RowsComeByCategoryWithTheirLabelsAndTheStatisticsDescribeThem)
{
    EngineScenario engine(kCatalogue);
    PageHost host;
    ASSERT_TRUE(host.ScanToList());

    // Chinese names first, each category in the name order; the unsupported
    // entry is the last row.
    struct Expected {
        // One entry per row in the order shown. The index in this table is the index in the list,
        // so a program added to the catalogue needs its entry at the right place here.
        const wchar_t* name;
        const wchar_t* bar;
        const wchar_t* label;
        // Red and orange rows start checked ("-1"), blue and green ones do not ("0"). These
        // defaults decide what a clean or an ignore takes when the user touches nothing.
        const wchar_t* check;
        // Programs that are bundled or promoted show their source, the others their size. Program
        // 101 has a size of 1048576 and still shows an unknown source. The sizes divide by 1024
        // with one decimal, 1536 giving 1.5 KB, and 512 stays in bytes.
        std::wstring detail;
        // True for Omega Browser alone, the one program with an icon entry in the catalogue; the
        // rest fall back to the default image.
        bool drawnIcon;
    } expected[] = {
        {L"流氓推广", L"IDI_BAR_RED_BK", L"流氓软件 建议清理", L"-1", SourceText(nullptr), false},
        {L"推广软件", L"IDI_BAR_RED_BK", L"捆绑安装 建议清理", L"-1", SourceText(L"某下载站"), false},
        {L"插件工具", L"IDI_BAR_RED_BK", L"插件软件 建议清理", L"-1", SizeText(L"2.0", L"KB"), false},
        // Class 9 has an often-used program: its rarely used one is not kept.
        {L"Kappa Input", L"IDI_BAR_ORANGE_BK", L"很少使用 建议清理", L"-1", SizeText(L"512", L"Bytes"), false},
        // The other program of class 7: used longer ago than the kept one.
        {L"Delta Browser", L"IDI_BAR_ORANGE_BK", L"很少使用 建议清理", L"-1", SizeText(L"1.5", L"KB"), false},
        // Alone in its class but not keepable.
        {L"Alpha Viewer", L"IDI_BAR_ORANGE_BK", L"很少使用 建议清理", L"-1", SizeText(L"512", L"Bytes"), false},
        {L"捆绑播放器", L"IDI_BAR_BLUE_BK", L"捆绑安装 偶尔使用 可以清理", L"0", SourceText(nullptr), false},
        // Kept for class 7: the class name and the keep tail.
        {L"Omega Browser", L"IDI_BAR_GREEN_BK", L"浏览器必备 建议保留", L"0", SizeText(L"3.0", L"KB"), true},
        // Alone and keepable, its class name unreadable: the plain keep text.
        {L"Lambda Zip", L"IDI_BAR_GREEN_BK", L"经常使用 建议保留", L"0", SizeText(L"512", L"Bytes"), false},
        {L"Beta Input", L"IDI_BAR_GREEN_BK", L"经常使用 建议保留", L"0", SizeText(L"512", L"Bytes"), false},
    };
    const int programs = static_cast<int>(sizeof(expected) / sizeof(expected[0]));
    // Has to hold before the loop, which reads rows by index, and for the entry read after it at
    // index programs.
    ASSERT_EQ(RowCount(host), programs + 1);
    for (int i = 0; i < programs; ++i) {
        const Expected& e = expected[i];
        SCOPED_TRACE(Narrow(e.name));
        const RowView v = ViewOf(Row(host, i));
        EXPECT_EQ(v.name, e.name);
        EXPECT_EQ(v.bar, e.bar);
        EXPECT_EQ(v.label, e.label);
        EXPECT_EQ(v.check, e.check);
        EXPECT_EQ(v.detail, e.detail);
        EXPECT_EQ(v.drawnIcon, e.drawnIcon);
        // The two icon nodes exclude each other: a row with a drawn icon hides 1301, which ViewOf
        // reports as an empty image.
        EXPECT_EQ(v.iconImage, e.drawnIcon ? L"" : L"IDI_DEFAULT_SOFT_ICON");
        EXPECT_EQ(Get(Row(host, i), L"1246", L"tooltip"), e.name);
        EXPECT_EQ(Get(Row(host, i), L"1246", L"cursor"), L"hand");
        // One connection on the row itself. The check box and the name link have one each as well,
        // which is why tests further down count three for each row.
        EXPECT_EQ(Get(Row(host, i), L"connections"), L"1");
    }
    PvNode entry = Row(host, programs);
    EXPECT_EQ(Get(entry, L"id"), L"1254") << "the unsupported entry last";
    EXPECT_EQ(Get(entry, L"1255", L"cursor"), L"hand");
    // Row 4 is Delta Browser with 1536 bytes. Its tooltip carries the same words as the detail
    // text but without style marks.
    EXPECT_EQ(Get(Row(host, 4), L"1253", L"tooltip"), L"占用 1.5 KB 空间");

    // su holds the keys of the red and orange rows, su2 the blue one and su3 the green ones, each
    // in row order. bibei repeats the kept programs out of su3, and un gives the unsupported
    // program by name, not by key.
    EXPECT_EQ(engine.StatsTexts(),
              std::vector<std::wstring>{L"&un=不支持软件&su=101|102|103|108|104|110&su2=106&su3=105|109|107"
                                        L"&bibei=105|109&from=varnolithtab"});
    // The first 3 counts the red rows and the second the orange ones; blue and green rows are left
    // out of this sentence.
    EXPECT_EQ(Get(host.PageRoot(), L"1071/1075", L"text"),
              std::wstring(kDark) + L"发现" + kOrangeBold + L" 3 " + kDark + L"个捆绑推广的软件和" + kOrangeBold +
                  L" 3 " + kDark + L"个几乎不用的软件，建议清理");
    EXPECT_EQ(Get(host.PageRoot(), L"1305", L"shown"), L"1");
    EXPECT_EQ(Get(host.PageRoot(), L"1166", L"shown"), L"0");
    // Both buttons are enabled because six rows start checked.
    EXPECT_EQ(Get(host.PageRoot(), L"1071/1073", L"disabled"), L"0");
    EXPECT_EQ(Get(host.PageRoot(), L"1071/1277", L"disabled"), L"0");
    EXPECT_EQ(Get(host.PageRoot(), L"1071/1277", L"tooltip"), L"忽略所选软件，以后扫描时不再提示");

    // The page is destroyed while the host's window still exists, so a timer the page failed to
    // stop would still be found on that window.
    host.DestroyPage();
    EXPECT_TRUE(ArmedPageTimers(host.Window()).empty());
}

// Covers what becomes of a reported program before it gets a row: dropped as ignored, moved to the
// unsupported ones after failed removals, or grouped with others of its class. Each case checks
// rows, report and stored record together, since one decision feeds all three.
TEST_F(PageListTest, IntakeSortsIgnoredFailingAndCaseFoldedPrograms)
{
    struct Case {
        const char* name;
        const wchar_t* ignore;     // the ignore list, or null
        // Two numbers parted by a bar. In "2|5" the 2 is the count of failed removals and the 5 is
        // compared with the program's revision: at revision 5 it stays unsupported and the record
        // is kept, at revision 6 it is listed and the record is removed.
        const wchar_t* cleanFail;  // the "cleanfail" record of program 202, or null
        std::string catalogue;
        std::vector<std::wstring> rows; // names, in order
        // The exact text of the single report. An empty su= still appears when the one rarely used
        // program has an empty key, so the field depends on there being a program and not on its
        // key.
        std::wstring stats;
        const wchar_t* recordAfter; // program 202's record after the scan
    } cases[] = {
        {"an ignored program has no row and its class keeps nothing", L"201", nullptr,
         u8"[soft 201]\nname = 甲\nclass_id = 5\nlast_use_days = 100\ninstall_days = 200\n"
         u8"[soft 202]\nname = 乙\nclass_id = 5\nlast_use_days = 50\ninstall_days = 200\n",
         {L"乙"}, L"&su=202&from=varnolithtab", L""},
        {"a program with an empty key is never ignored: the empty piece after the last ; matches nothing",
         L"201;", nullptr,
         u8"[soft 201]\nname = 甲\nlast_use_days = 100\ninstall_days = 200\n"
         u8"[soft \"\"]\nname = 空\nlast_use_days = 100\ninstall_days = 200\n",
         {L"空"}, L"&su=&from=varnolithtab", L""},
        {"removal failed twice, not updated since: unsupported", nullptr, L"2|5",
         u8"[soft 202]\nname = 乙\nrevision = 5\nlast_use_days = 50\ninstall_days = 200\n", {},
         L"&un=乙&from=varnolithtab", L"2|5"},
        {"removal failed twice, updated since: listed, record gone", nullptr, L"2|5",
         u8"[soft 202]\nname = 乙\nrevision = 6\nlast_use_days = 50\ninstall_days = 200\n", {L"乙"},
         L"&su=202&from=varnolithtab", L""},
        {"codes differing in case are one class: one kept program", nullptr, nullptr,
         u8"[soft 203]\nname = 丙\nclass_id = ab\nlast_use_days = 100\ninstall_days = 200\n"
         u8"[soft 204]\nname = 丁\nclass_id = AB\nlast_use_days = 50\ninstall_days = 200\n",
         {L"丙", L"丁"}, L"&su=203&su3=204&bibei=204&from=varnolithtab", L""},
        {"a program without a key is listed and reported with an empty key", nullptr, nullptr,
         u8"[soft 205]\nname = 张\nnull_key = 1\nlast_use_days = 100\ninstall_days = 200\n"
         u8"[soft 202]\nname = 乙\nlast_use_days = 50\ninstall_days = 200\n",
         {L"张", L"乙"}, L"&su=|202&from=varnolithtab", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteIgnoreList(c.ignore);
        ::DeleteFileW(VarnolithIniPath().c_str());
        // This write must come after the delete, so that removing the settings file cannot take
        // the case's ignore list with it.
        WriteIgnoreList(c.ignore);
        if (c.cleanFail)
            ::WritePrivateProfileStringW(L"cleanfail", L"202", c.cleanFail, VarnolithIniPath().c_str());
        EngineScenario engine(c.catalogue);
        PageHost host;
        ASSERT_TRUE(host.ScanToList());
        std::vector<std::wstring> rows;
        // Stops one short of the count to leave out the unsupported entry. With no programs the
        // count is 1 and the loop does not run, which gives the empty list the unsupported case
        // expects.
        for (int i = 0; i + 1 < RowCount(host); ++i)
            rows.push_back(Get(Row(host, i), L"1246", L"text"));
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(engine.StatsTexts(), std::vector<std::wstring>{c.stats});
        // The read falls back to an empty text, so a record that was removed and one that was
        // never written both compare equal to an empty recordAfter.
        wchar_t record[64] = {};
        ::GetPrivateProfileStringW(L"cleanfail", L"202", L"", record, ARRAYSIZE(record), VarnolithIniPath().c_str());
        EXPECT_STREQ(record, c.recordAfter);
        host.DestroyPage();
    }
    WriteIgnoreList(nullptr);
}

// A scan that finds only an unsupported program has nothing to animate, so the page goes straight
// to the empty view. The program is still reported by name, in both scans.
TEST_F(PageListTest, AnEmptyScanShowsTheEmptyViewAtOnceAndReportsOnlyTheOriginOnce)
{
    EngineScenario engine(u8"[soft 301]\nname = 不支持\nkind = 2\n");
    PageHost host;
    ASSERT_TRUE(host.ScanToList());
    // Node 1166 is the empty view and 1305 the list; exactly one of them is shown once a scan is
    // over.
    EXPECT_EQ(Get(host.PageRoot(), L"1166", L"shown"), L"1");
    EXPECT_EQ(Get(host.PageRoot(), L"1305", L"shown"), L"0");
    EXPECT_EQ(RowCount(host), 1) << "the unsupported entry still joins the hidden list";
    EXPECT_EQ(Get(host.PageRoot(), L"1071/1075", L"text"), std::wstring(kDark) + L"没有发现可以一键清理的软件");
    // Timers 15012 and 15002 drive the pause and the icons' flight in a scan that does find
    // programs.
    EXPECT_EQ(host.Timers().Count(15012), 0u) << "no animation";
    EXPECT_EQ(host.Timers().Count(15002), 0u);
    // Nor can one come: once what waits in the queue is handled, no timer of
    // the page is armed (no zoom, no wait for zooms, no pause, no flight).
    DrainQueue();
    EXPECT_EQ(ArmedPageTimers(host.Window()), std::vector<UINT_PTR>{}) << "no animation to come";
    // With no row there is nothing checked, so neither the clean nor the ignore button can be
    // used.
    EXPECT_EQ(Get(host.PageRoot(), L"1071/1073", L"disabled"), L"1");
    EXPECT_EQ(Get(host.PageRoot(), L"1071/1277", L"disabled"), L"1");
    EXPECT_EQ(engine.StatsTexts(), std::vector<std::wstring>{L"&un=不支持&from=varnolithtab"});

    ASSERT_TRUE(Rescan(host));
    EXPECT_EQ(engine.StatsTexts().size(), 2u);
    EXPECT_EQ(engine.StatsTexts().back(), L"&un=不支持") << "the origin went with the first report";
}

// The origin is added to the first report even if there is nothing else to say. The rescan then
// has an empty text, and the log staying at one entry shows that the page skips the send.
TEST_F(PageListTest, NothingFoundReportsExactlyTheOriginAndThenNothing)
{
    EngineScenario engine("[engine]\n");
    PageHost host;
    ASSERT_TRUE(host.ScanToList());
    EXPECT_EQ(engine.StatsTexts(), std::vector<std::wstring>{L"&from=varnolithtab"});
    ASSERT_TRUE(Rescan(host));
    EXPECT_EQ(engine.StatsTexts(), std::vector<std::wstring>{L"&from=varnolithtab"}) << "an empty text is not sent";
}

// Both programs are rarely used, so the two reports differ only by the origin. Beta's key 402
// comes before Alpha's 401 because names are sorted in descending order.
TEST_F(PageListTest, ARescanAfterTheFirstReportSendsOnlyTheKeysOfTheRarelyUsed)
{
    // Two classes of one program each, neither keepable: both stay rarely used.
    EngineScenario engine(u8"[soft 401]\nname = Alpha\nclass_id = 1\nkeepable = 0\nlast_use_days = 90\n"
                          u8"install_days = 200\n[soft 402]\nname = Beta\nclass_id = 2\nkeepable = 0\n"
                          u8"last_use_days = 80\ninstall_days = 200\n");
    PageHost host;
    ASSERT_TRUE(host.ScanToList());
    ASSERT_TRUE(Rescan(host));
    const std::vector<std::wstring> texts = engine.StatsTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], L"&su=402|401&from=varnolithtab");
    EXPECT_EQ(texts[1], L"&su=402|401");
}

// The clicks share one row and build on each other: unchecked, then "-1", "0", "-1", "0", and the
// name link leaves the last "0" as it was. Reordering the table changes the expected values.
TEST_F(PageListTest, ClicksOnARowToggleItsCheckBoxButTheNameLinkDoesNot)
{
    // Sometimes and often used only: nothing starts checked.
    EngineScenario engine(u8"[soft 501]\nname = 甲\nlast_use_days = 15\ninstall_days = 200\n"
                          u8"[soft 502]\nname = 乙\nlast_use_days = 1\ninstall_days = 200\n");
    PageHost host;
    ASSERT_TRUE(host.ScanToList());
    PvNode root = host.PageRoot();
    PvNode row = Row(host, 0);
    // The program used 15 days ago comes before the one used yesterday, as sometimes used is
    // listed above often used. The clicks below rely on this being row 0.
    ASSERT_EQ(Get(row, L"1246", L"text"), L"甲");
    PvNode clean = PvTest_Find(root, L"1071/1073");
    PvNode ignore = PvTest_Find(root, L"1071/1277");
    EXPECT_EQ(Get(clean, L"disabled"), L"1");
    EXPECT_EQ(Get(ignore, L"disabled"), L"1");

    struct Click {
        const char* name;
        const wchar_t* path; // inside the row; "" the row itself
        const wchar_t* checkAfter;
    } clicks[] = {
        {"the row", L"", L"-1"},
        {"its label", L"1247", L"0"},
        {"its detail text", L"1253", L"-1"},
        {"its check box", L"1244", L"0"},
        {"its name link", L"1246", L"0"},
    };
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.name);
        // The name link opens the detail pop-up: closed as soon as it is up.
        ModalScript closeDetail(L"VarnolithDetailWnd.xml",
                                [](HWND hwnd, PvNode) { ::PostMessageW(hwnd, WM_CLOSE, 0, 0); });
        // For the name link this call returns only after the pop-up has closed, because the page
        // runs its modal loop inside the click. The script that closes it therefore has to exist
        // before the click.
        ASSERT_EQ(PvTest_Click(PvTest_Find(row, c.path), FALSE), PV_CLICK_DELIVERED);
        EXPECT_EQ(Get(row, L"1244", L"check"), c.checkAfter);
        // The other row stays unchecked throughout, so the two buttons are enabled exactly while
        // this row is checked.
        const wchar_t* disabled = std::wstring(c.checkAfter) == L"-1" ? L"0" : L"1";
        EXPECT_EQ(Get(clean, L"disabled"), disabled);
        EXPECT_EQ(Get(ignore, L"disabled"), disabled);
        EXPECT_EQ(Get(Row(host, 1), L"1244", L"check"), L"0") << "the other row is untouched";
    }
}

// The conditions are tried in the order of the table: promotions, rarely used, sometimes used,
// often used, nothing. Rarely used programs are mentioned beside promotions in one sentence, and
// the often used and empty texts carry no number.
TEST_F(PageListTest, TheSummaryLineNamesTheFirstConditionThatHolds)
{
    const std::wstring d = kDark, o = kOrangeBold;
    struct Case {
        const char* name;
        std::string catalogue;
        std::wstring title;
    } cases[] = {
        {"promotions, nothing rarely used", u8"[soft 601]\nname = 甲\nrogue = 1\n",
         d + L"发现" + o + L" 1 " + d + L"个捆绑推广的软件，建议将其清理"},
        {"promotions and rarely used",
         u8"[soft 601]\nname = 甲\nrogue = 1\n[soft 602]\nname = 乙\nlast_use_days = 90\ninstall_days = 200\n",
         d + L"发现" + o + L" 1 " + d + L"个捆绑推广的软件和" + o + L" 1 " + d + L"个几乎不用的软件，建议清理"},
        {"rarely used", u8"[soft 602]\nname = 乙\nlast_use_days = 90\ninstall_days = 200\n",
         d + L"共发现" + o + L" 1 " + d + L"个软件很久没使用，您可以将其清理"},
        {"sometimes used", u8"[soft 603]\nname = 丙\nlast_use_days = 15\ninstall_days = 200\n",
         d + L"共发现" + o + L" 1 " + d + L"个软件偶尔使用，您可以根据情况选择清理"},
        {"often used", u8"[soft 604]\nname = 丁\nlast_use_days = 1\ninstall_days = 200\n",
         d + L"没有发现不常用软件，请根据情况选择清理"},
        {"nothing", "[engine]\n", d + L"没有发现可以一键清理的软件"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineScenario engine(c.catalogue);
        PageHost host;
        ASSERT_TRUE(host.ScanToList());
        EXPECT_EQ(Get(host.PageRoot(), L"1071/1075", L"text"), c.title);
        host.DestroyPage();
    }
}

// The links are placed one after another, 10 pixels apart. If the description ends at 200, the
// history link covers 210 to 270 and the ignore link starts at 280; without a history the ignore
// link moves up to 210.
TEST_F(PageListTest, TheHistoryAndIgnoreLinksLineUpRightOfTheDescription)
{
    struct Case {
        const char* name;
        bool history;
    } cases[] = {{"no history", false}, {"with history", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring log = AppDataCleanFolder() + L"CleanLog.ini";
        ::DeleteFileW(log.c_str());
        // One section with a name is enough for the page to count as having a history. The log has
        // to be there before the scan for the link to show.
        if (c.history)
            ::WritePrivateProfileStringW(L"77", L"name", L"旧软件", log.c_str());
        EngineScenario engine(u8"[soft 701]\nname = 甲\nlast_use_days = 1\ninstall_days = 200\n");
        PageHost host;
        ASSERT_TRUE(host.ScanToList());
        PvNode title = PvTest_Find(host.PageRoot(), L"1071");
        RECT desc{}, history{}, ignore{};
        // A rect property is text in the order left, top, right, bottom, parted by commas.
        swscanf(Get(title, L"1114", L"rect").c_str(), L"%ld,%ld,%ld,%ld", &desc.left, &desc.top, &desc.right,
                &desc.bottom);
        swscanf(Get(title, L"1122", L"rect").c_str(), L"%ld,%ld,%ld,%ld", &history.left, &history.top,
                &history.right, &history.bottom);
        swscanf(Get(title, L"1276", L"rect").c_str(), L"%ld,%ld,%ld,%ld", &ignore.left, &ignore.top, &ignore.right,
                &ignore.bottom);
        EXPECT_EQ(Get(title, L"1122", L"shown"), c.history ? L"1" : L"0");
        // Checked in both cases: the history link is given its place and width even while it is
        // hidden.
        EXPECT_EQ(history.left, desc.right + 10);
        EXPECT_EQ(history.right - history.left, 60) << "its width kept";
        // A hidden history link must leave no gap, so its right edge counts only when it is shown.
        EXPECT_EQ(ignore.left, (c.history ? history.right : desc.right) + 10);
        EXPECT_EQ(ignore.top, desc.top);
        EXPECT_EQ(ignore.bottom, desc.bottom);
        EXPECT_EQ(Get(title, L"1276", L"shown"), L"1");
        host.DestroyPage();
        ::DeleteFileW(log.c_str());
    }
}

namespace {

RECT RectOf(PvNode node)
{
    RECT r{};
    swscanf(Get(node, L"rect").c_str(), L"%ld,%ld,%ld,%ld", &r.left, &r.top, &r.right, &r.bottom);
    return r;
}

// Collects the zooming icons, which are direct children of the page root and are told from its
// other children by their name. The result is empty when no animation is running, and the panels
// come in child order, not in row order.
std::vector<RECT> ZoomPanelRects(PageHost& host)
{
    std::vector<RECT> rects;
    PvNode root = host.PageRoot();
    const int count = std::stoi(Get(root, L"count"));
    for (int i = 0; i < count; ++i) {
        PvNode child = PvTest_Find(root, (L"#" + std::to_wstring(i)).c_str());
        if (Get(child, L"name") == L"varnolith_panel")
            rects.push_back(RectOf(child));
    }
    return rects;
}

// Index in the log of the last tick of id, or -1.
int LastTick(const std::vector<TimerTick>& ticks, UINT_PTR id)
{
    int last = -1;
    for (size_t i = 0; i < ticks.size(); ++i)
        if (ticks[i].id == id)
            last = static_cast<int>(i);
    return last;
}

// Like LastTick it gives a position in the log, so comparing two results compares which tick came
// first. A timer that never fired gives -1, which sorts before everything.
int FirstTick(const std::vector<TimerTick>& ticks, UINT_PTR id)
{
    for (size_t i = 0; i < ticks.size(); ++i)
        if (ticks[i].id == id)
            return static_cast<int>(i);
    return -1;
}

} // namespace

// Follows the timers through one scan. Each icon has its own zoom timer from 30000 up, 15015 waits
// until the scan and all zooms are over, 15012 is the pause, and 15002 moves the icons onto their
// rows, after which the list is shown.
TEST_F(PageListTest, TheScanAnimationZoomsWaitsPausesFliesAndThenShowsTheList)
{
    // Events 300 ms apart: the first icon has zoomed in long before the scan
    // ends, the last one starts only just before its end.
    EngineScenario engine(u8"[engine]\nevent_delay_ms = 300\n"
                          u8"[soft 801]\nname = Alpha\nlast_use_days = 90\ninstall_days = 200\n"
                          u8"[soft 802]\nname = Beta\nlast_use_days = 15\ninstall_days = 200\n"
                          u8"[soft 803]\nname = Gamma\nlast_use_days = 1\ninstall_days = 200\n");
    PageHost host;
    ASSERT_TRUE(host.Ok());
    // The page is only created here, not run to the list as elsewhere, because the title movie and
    // the icons have to be looked at while the scan is going on.
    ASSERT_NE(host.Create(), nullptr);
    PvNode titleImage = PvTest_Find(host.PageRoot(), L"1071/1072");

    // The first zoom tick shows that the scan is under way and has reported a program.
    ASSERT_TRUE(PumpEachUntil([&] { return host.Timers().Count(30000) >= 1; }, 60000));
    // Builds "60" seventeen times with commas between, one delay for each frame of the movie.
    std::wstring movieDelays;
    for (int i = 0; i < 17; ++i)
        movieDelays += (i ? L"," : L"") + std::wstring(L"60");
    EXPECT_EQ(Get(titleImage, L"image"), L"IDI_TITLE_MOVIE") << "the title movie plays while scanning";
    EXPECT_EQ(Get(titleImage, L"frames"), L"17");
    EXPECT_EQ(Get(titleImage, L"delays"), movieDelays);
    EXPECT_EQ(Get(titleImage, L"play"), L"1");

    // When the pause begins every icon has zoomed to 48 pixels and the rows
    // are built; at the fifth flight step each icon sits on a row's icon.
    // One message at a time: each of those ticks is seen as it is handled.
    std::vector<RECT> atPause, atLastStep, rowIcons;
    int rowsAtPause = -1;
    ASSERT_TRUE(PumpEachUntil(
        [&] {
            // The count of the pause timer stays at 1 for the rest of the animation, so the test
            // on rowsAtPause makes this a single sample. Without it the panels would be read again
            // during the flight and no longer show the state at the pause.
            if (rowsAtPause < 0 && host.Timers().Count(15012) == 1) {
                atPause = ZoomPanelRects(host);
                rowsAtPause = RowCount(host);
            }
            // The fifth tick is the last one with panels to measure, as the sixth ends the flight
            // and removes them. The icons' target places are read at the same moment, so both
            // sides belong to one layout.
            if (atLastStep.empty() && host.Timers().Count(15002) == 5) {
                atLastStep = ZoomPanelRects(host);
                for (int i = 0; i + 1 < RowCount(host); ++i)
                    rowIcons.push_back(RectOf(PvTest_Find(Row(host, i), L"1301")));
            }
            return host.ListShown();
        },
        60000));
    EXPECT_EQ(rowsAtPause, 4) << "three rows and the unsupported entry before the pause";
    // The sizes are checked before the loops, as a loop over an empty vector would pass without
    // having tested anything.
    ASSERT_EQ(atPause.size(), 3u);
    for (const RECT& r : atPause) {
        EXPECT_EQ(r.right - r.left, 48);
        EXPECT_EQ(r.bottom - r.top, 48);
    }
    ASSERT_EQ(atLastStep.size(), 3u);
    ASSERT_EQ(rowIcons.size(), 3u);
    for (const RECT& r : atLastStep) {
        bool onARow = false;
        // A panel may match any row, since the panels are not in row order. Less than 5 pixels of
        // difference in both directions counts as having arrived.
        for (const RECT& icon : rowIcons)
            onARow = onARow || (std::abs(r.left - icon.left) < 5 && std::abs(r.top - icon.top) < 5);
        EXPECT_TRUE(onARow) << r.left << "," << r.top;
        EXPECT_EQ(r.right - r.left, 48);
    }

    const std::vector<TimerTick> ticks = host.Timers().Ticks();
    const TimerLog& log = host.Timers();
    // Three programs use the timers 30000, 30001 and 30002; the check on 30003 after the loop
    // shows that no fourth zoom was started.
    for (UINT_PTR id = 30000; id < 30003; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(log.Count(id), 13u) << "12 ticks of growth, the 13th ends it";
    }
    EXPECT_EQ(log.Count(30003), 0u);
    const int firstWait = FirstTick(ticks, 15015);
    ASSERT_GE(firstWait, 0);
    // LastTick would be -1 for a timer that never ran and let this pass, but the count of 13
    // checked above rules that out.
    EXPECT_GT(firstWait, LastTick(ticks, 30000)) << "armed when the first zoom ended";
    // Events are 300 ms apart, so the first icon is fully grown while programs are still coming,
    // and the wait has to tick more than once.
    EXPECT_GT(log.Count(15015), 1u) << "it waited for the scan's end";
    const int pause = FirstTick(ticks, 15012);
    for (UINT_PTR id = 30000; id < 30003; ++id)
        EXPECT_GT(pause, LastTick(ticks, id)) << "the pause follows the last zoom";
    // The wait is over before the pause begins, so the pause follows both the end of the scan and
    // the end of every zoom.
    EXPECT_GT(pause, LastTick(ticks, 15015));
    EXPECT_EQ(log.Count(15012), 1u);
    EXPECT_GT(FirstTick(ticks, 15002), pause);
    EXPECT_EQ(log.Count(15002), 6u) << "five steps and the tick that ends the flight";
    EXPECT_EQ(ticks.back().id, 15002u) << "the list came with the flight's last tick";
    EXPECT_EQ(ZoomPanelRects(host).size(), 0u) << "the zoom panels went with the flight";
    EXPECT_EQ(Get(host.PageRoot(), L"1305", L"shown"), L"1");
    EXPECT_EQ(Get(titleImage, L"image"), L"IDI_TITLE");
    EXPECT_EQ(Get(titleImage, L"play"), L"0");

    // A rescan numbers its zooms from 30000 again.
    host.Timers().Clear();
    ASSERT_TRUE(Rescan(host));
    for (UINT_PTR id = 30000; id < 30003; ++id)
        EXPECT_EQ(host.Timers().Count(id), 13u);
    EXPECT_EQ(host.Timers().Count(30003), 0u);

    host.DestroyPage();
    EXPECT_TRUE(ArmedPageTimers(host.Window()).empty());
}

// ---- ignoring programs and the page's dialogs ------------------------------

namespace {


// The names of the program rows in display order, without the unsupported entry at the end.
std::vector<std::wstring> RowNames(PageHost& host)
{
    std::vector<std::wstring> names;
    for (int i = 0; i + 1 < RowCount(host); ++i)
        names.push_back(Get(Row(host, i), L"1246", L"text"));
    return names;
}

// Over 10,000 characters of keys, each followed by ";".
std::wstring ManyKeys()
{
    // 1300 keys of eight digits and a semicolon make 11,700 characters. The keys run from 20000000
    // to 20001299 and match no program in the catalogues, so they change what is stored and not
    // what is listed.
    std::wstring many;
    for (int i = 0; i < 1300; ++i)
        many += std::to_wstring(20000000 + i) + L";";
    return many;
}

// The stored text before tail, when it ends with tail; a failure message
// then names the short part only.
std::wstring Before(const std::wstring& stored, const std::wstring& tail)
{
    // With the long keys as tail, a stored "202;" followed by them gives "202;". A stored text
    // that was cut short or changed at its end gives the failure text with at most 80 characters
    // of it.
    if (stored.size() < tail.size() || stored.compare(stored.size() - tail.size(), tail.size(), tail) != 0)
        return L"(the long tail is lost) " + stored.substr(0, 80);
    return stored.substr(0, stored.size() - tail.size());
}

// Two rarely used programs (checked) above one often used (not checked).
const char kIgnoreCatalogue[] = u8R"(
[soft 33]
name = Zeta
last_use_days = 90
install_days = 200
[soft 11]
name = Alpha
last_use_days = 90
install_days = 200
[soft 44]
name = Mid
last_use_days = 1
install_days = 200
)";

} // namespace

// Ignoring merges the keys of the checked rows into the stored list: they go to the front in row
// order, an older copy of the same key is dropped, and so are empty pieces. "11;;22;" with rows 33
// and 11 checked becomes "33;11;22;".
TEST_F(PageListTest, IgnoringTheCheckedProgramsStoresTheirKeysFirstAndRebuildsTheRowsWithoutAReport)
{
    const std::wstring many = ManyKeys();
    ASSERT_GT(many.size(), 10000u);
    struct Case {
        const char* name;
        std::wstring stored;
        bool uncheck;          // the user unchecks both rows first
        // Null has two meanings, told apart by uncheck: with the rows unchecked the file must stay
        // as it was, and with the long list the new keys must stand before an unchanged tail.
        const wchar_t* result; // the stored list after; null: the file untouched
        std::vector<std::wstring> rows;
    } cases[] = {
        {"33 then 11 into a list with an empty piece", L"11;;22;", false, L"33;11;22;", {L"Mid"}},
        {"a stored list of over 10,000 characters", many, false, nullptr, {L"Mid"}},
        {"nothing checked", L"77;;22;", true, nullptr, {L"Zeta", L"Alpha", L"Mid"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::DeleteFileW(VarnolithIniPath().c_str());
        EngineScenario engine(kIgnoreCatalogue);
        PageHost host;
        ASSERT_TRUE(host.ScanToList());
        ASSERT_EQ(RowNames(host), (std::vector<std::wstring>{L"Zeta", L"Alpha", L"Mid"}));
        // Stored after the scan: the page merges what the file holds now.
        WriteIgnoreList(c.stored.c_str());
        // The whole file is compared, not just the list. The case with nothing checked stores
        // "77;;22;", whose empty piece would vanish in a merge, so even a rewrite that adds no key
        // is noticed.
        const std::string before = ReadFileText(VarnolithIniPath());
        if (c.uncheck) {
            PvTest_Click(PvTest_Find(Row(host, 0), L"1244"), FALSE);
            PvTest_Click(PvTest_Find(Row(host, 1), L"1244"), FALSE);
        }
        // Taken after the rows were unchecked and before the ignore, so the difference below comes
        // from the rebuild alone.
        const LONG connections = pvtest::Stats().connections;
        PvNode ignore = PvTest_Find(host.PageRoot(), L"1071/1277");
        EXPECT_EQ(Get(ignore, L"disabled"), c.uncheck ? L"1" : L"0");
        // Forced when disabled: the handler itself must change nothing then.
        ASSERT_EQ(PvTest_Click(ignore, c.uncheck ? TRUE : FALSE), PV_CLICK_DELIVERED);

        if (c.uncheck)
            EXPECT_EQ(ReadFileText(VarnolithIniPath()), before);
        else
            EXPECT_EQ(c.result ? ReadIgnoreList() : Before(ReadIgnoreList(), many), c.result ? c.result : L"33;11;");
        EXPECT_EQ(RowNames(host), c.rows);
        EXPECT_EQ(Get(Row(host, RowCount(host) - 1), L"id"), L"1254") << "the unsupported entry stays last";
        // Two rows with three connections each: six fewer are expected after an ignore. A row that
        // left without giving up its connections would show here.
        const LONG removedRows = c.uncheck ? 0 : 2;
        EXPECT_EQ(pvtest::Stats().connections, connections - 3 * removedRows)
            << "row, check box and name link of each row that went";
        // The single text is the report of the first scan, in which 33 and 11 were still listed.
        EXPECT_EQ(engine.StatsTexts(), std::vector<std::wstring>{L"&su=33|11&su3=44&from=varnolithtab"})
            << "no report for a rebuild";
        EXPECT_EQ(Get(host.PageRoot(), L"1305", L"shown"), L"1");
        // After the forced click Zeta and Alpha are checked again, since the rebuild does not keep
        // the user's unchecking, and the button is enabled. After a real ignore only Mid is left,
        // unchecked, and the button is disabled.
        EXPECT_EQ(Get(ignore, L"disabled"), c.uncheck ? L"0" : L"1") << "rebuilt rows take their default checks";
        EXPECT_EQ(Get(host.PageRoot(), L"1071/1075", L"text"),
                  c.uncheck ? std::wstring(kDark) + L"共发现" + kOrangeBold + L" 2 " + kDark +
                                  L"个软件很久没使用，您可以将其清理"
                            : std::wstring(kDark) + L"没有发现不常用软件，请根据情况选择清理");
        host.DestroyPage();
        EXPECT_TRUE(ArmedPageTimers(host.Window()).empty());
    }
}

// Ignoring the last program must end in the same view and summary line as a scan that found
// nothing, though here no new scan takes place.
TEST_F(PageListTest, IgnoringEveryProgramShowsTheEmptyView)
{
    EngineScenario engine(u8"[soft 33]\nname = Zeta\nlast_use_days = 90\ninstall_days = 200\n");
    PageHost host;
    ASSERT_TRUE(host.ScanToList());
    ASSERT_EQ(PvTest_Click(PvTest_Find(host.PageRoot(), L"1071/1277"), FALSE), PV_CLICK_DELIVERED);
    EXPECT_EQ(ReadIgnoreList(), L"33;");
    EXPECT_EQ(Get(host.PageRoot(), L"1305", L"shown"), L"0");
    EXPECT_EQ(Get(host.PageRoot(), L"1166", L"shown"), L"1");
    EXPECT_EQ(Get(host.PageRoot(), L"1071/1075", L"text"), std::wstring(kDark) + L"没有发现可以一键清理的软件");
}

namespace {

// Ignored by the stored list: one still installed, one kept ignored, one
// uninstalled since, one whose installed state is not answered; one listed.
const char kIgnoredCatalogue[] = u8R"(
[soft 201]
name = Alpha
last_use_days = 90
install_days = 200
[soft 202]
name = Beta
last_use_days = 90
install_days = 200
[soft 203]
name = Gamma
installed = 0
last_use_days = 90
install_days = 200
[soft 204]
name = Delta
unset = 9
last_use_days = 90
install_days = 200
[soft 205]
name = Omega
last_use_days = 1
install_days = 200
)";

const wchar_t kIgnoreRows[] = L"1280/1283";

// Builds a path from the dialog's root: row 0 with "1336" gives "1280/1283/#0/1336", the cancel
// link of the first row.
std::wstring IgnoreRow(int i, const wchar_t* rest)
{
    return std::wstring(kIgnoreRows) + L"/#" + std::to_wstring(i) + L"/" + rest;
}

// Unlike the page's list, the ignore list has no extra entry at its end, so every child counts as
// a program.
std::vector<std::wstring> IgnoreRowNames(PvNode root)
{
    std::vector<std::wstring> names;
    const int count = std::stoi(Get(root, kIgnoreRows, L"count"));
    for (int i = 0; i < count; ++i)
        names.push_back(Get(root, IgnoreRow(i, L"1332/1335").c_str(), L"text"));
    return names;
}

// Clicks the cancel link of the row showing name; false without one.
bool CancelIgnoreOf(PvNode root, const wchar_t* name)
{
    // The names are read again on each call because a cancelled row leaves the list at once and
    // the rows below move up: Gamma is at index 2 at first and at index 1 after Alpha has gone.
    const std::vector<std::wstring> names = IgnoreRowNames(root);
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name)
            return PvTest_Click(PvTest_Find(root, IgnoreRow(static_cast<int>(i), L"1336").c_str()), FALSE) ==
                   PV_CLICK_DELIVERED;
    }
    return false;
}

} // namespace

// Goes the whole way round: four programs ignored in the file, three taken back in the dialog, the
// page's rows rebuilt from those still installed, and two of them ignored again. The long tail of
// unknown keys has to survive each rewrite.
TEST_F(PageListTest, TheIgnoreListGivesBackTheProgramsStillInstalled)
{
    const std::wstring many = ManyKeys();
    // Stored before the scan, because the page sorts programs into listed and ignored ones as they
    // are reported.
    WriteIgnoreList((L"201;202;203;204;" + many).c_str());
    EngineScenario engine(kIgnoredCatalogue);
    PageHost host;
    ASSERT_TRUE(host.ScanToList());
    ASSERT_EQ(RowNames(host), std::vector<std::wstring>{L"Omega"});
    const LONG connections = pvtest::Stats().connections;

    std::vector<std::wstring> rowsAtOpen, rowsAfterOne;
    std::wstring storedAfterOne;
    // The script runs inside the page's modal loop, during the click further down, so it is set up
    // first and leaves its findings in the variables outside for the checks after the dialog has
    // closed.
    ModalScript script(L"IgnoreSoftWindow.xml", [&](HWND, PvNode root) {
        rowsAtOpen = IgnoreRowNames(root);
        EXPECT_TRUE(CancelIgnoreOf(root, L"Alpha"));
        rowsAfterOne = IgnoreRowNames(root);
        // Read while the dialog is still open: each cancel is written to the file at once and does
        // not wait for the dialog to end.
        storedAfterOne = ReadIgnoreList();
        EXPECT_TRUE(CancelIgnoreOf(root, L"Gamma"));
        EXPECT_TRUE(CancelIgnoreOf(root, L"Delta"));
        EXPECT_EQ(PvTest_Click(PvTest_Find(root, L"1280/1292"), FALSE), PV_CLICK_DELIVERED);
    });
    ASSERT_EQ(PvTest_Click(PvTest_Find(host.PageRoot(), L"1071/1276"), FALSE), PV_CLICK_DELIVERED);
    EXPECT_TRUE(script.Ran());
    EXPECT_FALSE(script.TimedOut());
    EXPECT_EQ(rowsAtOpen, (std::vector<std::wstring>{L"Alpha", L"Beta", L"Gamma", L"Delta"}))
        << "in stored order; the other stored keys were not found";
    EXPECT_EQ(rowsAfterOne, (std::vector<std::wstring>{L"Beta", L"Gamma", L"Delta"}));
    EXPECT_EQ(Before(storedAfterOne, many), L"202;203;204;");
    // Gamma's key is gone as well: taking an ignore back removes the key even if the program is no
    // longer installed and gets no row.
    EXPECT_EQ(Before(ReadIgnoreList(), many), L"202;");
    // Delta and Alpha are rarely used and stand in descending name order; Omega is used often and
    // comes after them.
    EXPECT_EQ(RowNames(host), (std::vector<std::wstring>{L"Delta", L"Alpha", L"Omega"}))
        << "Gamma is no longer installed; an unanswered installed state counts as installed";
    EXPECT_EQ(pvtest::Stats().connections, connections + 2 * 3) << "two rows more, nothing of the dialog left";
    // The closed dialog's window must no longer be known to the framework.
    EXPECT_FALSE(PvTest_RegisteredTable(script.Dialog(), nullptr, 0));
    EXPECT_EQ(engine.StatsTexts().size(), 1u) << "no report for a rebuild";
    EXPECT_EQ(Get(host.PageRoot(), L"1071/1277", L"disabled"), L"0") << "the programs come back checked";

    // Ignored again from the list, then taken back once more: the key
    // leaves the file again and the program its ignored list.
    ASSERT_EQ(PvTest_Click(PvTest_Find(host.PageRoot(), L"1071/1277"), FALSE), PV_CLICK_DELIVERED);
    // The two checked rows, Delta and then Alpha, are put in front of Beta's key, which was never
    // taken back. Omega is unchecked and stays listed.
    EXPECT_EQ(Before(ReadIgnoreList(), many), L"204;201;202;");
    EXPECT_EQ(RowNames(host), std::vector<std::wstring>{L"Omega"});
}

// A dialog closed without a cancelled ignore must leave the settings file byte for byte the same
// and must not cause a rebuild, which would reset the user's checks.
TEST_F(PageListTest, ClosingTheIgnoreListWithoutAChangeLeavesTheRowsAlone)
{
    WriteIgnoreList(L"201;");
    EngineScenario engine(kIgnoredCatalogue);
    PageHost host;
    ASSERT_TRUE(host.ScanToList());
    const std::string before = ReadFileText(VarnolithIniPath());
    const std::vector<std::wstring> rows = RowNames(host);
    std::vector<std::wstring> rowsAtOpen;
    ModalScript script(L"IgnoreSoftWindow.xml", [&](HWND hwnd, PvNode root) {
        rowsAtOpen = IgnoreRowNames(root);
        // This clicks a part of the row other than its cancel link, so the program has to stay
        // ignored.
        PvTest_Click(PvTest_Find(root, IgnoreRow(0, L"1332/1333").c_str()), FALSE);
        ::SendMessageW(hwnd, WM_CLOSE, 0, 0);
    });
    // Cleared after the scan, which logs the connections of its own rows; what the search below
    // finds can then only come from the dialog.
    PvTest_ClearLog();
    ASSERT_EQ(PvTest_Click(PvTest_Find(host.PageRoot(), L"1071/1276"), FALSE), PV_CLICK_DELIVERED);
    EXPECT_TRUE(script.Ran());
    EXPECT_EQ(rowsAtOpen, std::vector<std::wstring>{L"Alpha"});
    EXPECT_EQ(ReadFileText(VarnolithIniPath()), before);
    EXPECT_EQ(pvtest::GetLog().find(L"Advise id=1243"), std::wstring::npos) << "the rows were not built again";
    EXPECT_EQ(RowNames(host), rows);
}

// The dialog reads the same log file that makes the link appear. Closing it has to give back its
// connections, its window's registration and the use of the host's window.
TEST_F(PageListTest, TheHistoryLinkOpensTheCleanupHistory)
{
    const std::wstring log = AppDataCleanFolder() + L"CleanLog.ini";
    ASSERT_TRUE(WriteUnicodeFile(log, L"[77]\r\nname=旧软件\r\ncleandate=400\r\n"));
    EngineScenario engine(u8"[soft 701]\nname = 甲\nlast_use_days = 1\ninstall_days = 200\n");
    PageHost host;
    ASSERT_TRUE(host.ScanToList());
    // Taken with the page's rows in place, so the equal count after the dialog shows that all the
    // dialog's own connections were released.
    const LONG connections = pvtest::Stats().connections;
    std::wstring name;
    ModalScript script(L"CleanHistoryWindow.xml", [&](HWND, PvNode root) {
        name = Get(root, L"1185/1191/#0/1321/1324", L"text");
        EXPECT_EQ(PvTest_Click(PvTest_Find(root, L"1185/1199"), FALSE), PV_CLICK_DELIVERED);
    });
    ASSERT_EQ(PvTest_Click(PvTest_Find(host.PageRoot(), L"1071/1122"), FALSE), PV_CLICK_DELIVERED);
    EXPECT_TRUE(script.Ran());
    EXPECT_FALSE(script.TimedOut());
    EXPECT_EQ(name, L"旧软件");
    EXPECT_EQ(pvtest::Stats().connections, connections);
    EXPECT_FALSE(PvTest_RegisteredTable(script.Dialog(), nullptr, 0));
    EXPECT_TRUE(::IsWindowEnabled(host.Window())) << "the host is usable again";
}

// Three ways lead to the same dialog: the list's last row, the text inside it, and the link of the
// empty view. The last case has the entry but no unsupported program, and there the click is
// accepted without opening a window.
TEST_F(PageListTest, TheUnsupportedEntryItsTextAndTheEmptyViewLinkOpenTheUnsupportedList)
{
    struct Case {
        const char* name;
        std::string catalogue;
        const wchar_t* path; // from the page root; null: the entry, the list's last row
        const wchar_t* inner; // inside the entry
        const wchar_t* shown; // the program the dialog lists; null: no dialog
    } cases[] = {
        {"the entry", u8"[soft 1]\nname = 甲\nlast_use_days = 1\n[soft 2]\nname = 不支持软件\nkind = 2\n", nullptr,
         L"", L"不支持软件"},
        {"the entry's text", u8"[soft 1]\nname = 甲\nlast_use_days = 1\n[soft 2]\nname = 不支持软件\nkind = 2\n",
         nullptr, L"1255", L"不支持软件"},
        {"the empty view's link", u8"[soft 2]\nname = 不支持软件\nkind = 2\n", L"1166/1227", nullptr,
         L"不支持软件"},
        {"no unsupported program", u8"[soft 1]\nname = 甲\nlast_use_days = 1\n", nullptr, L"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineScenario engine(c.catalogue);
        PageHost host;
        ASSERT_TRUE(host.ScanToList());
        const LONG connections = pvtest::Stats().connections;
        // With a null path the entry is found as the last row, wherever the number of programs
        // puts it; an empty inner path then gives the entry itself.
        PvNode target = c.path ? PvTest_Find(host.PageRoot(), c.path)
                               : PvTest_Find(Row(host, RowCount(host) - 1), c.inner);
        std::wstring listed;
        ModalScript script(L"UnSupportSoftWindow.xml", [&](HWND, PvNode root) {
            listed = Get(root, L"1230/1236/#0/1328", L"text");
            EXPECT_EQ(PvTest_Click(PvTest_Find(root, L"1230/1241"), FALSE), PV_CLICK_DELIVERED);
        });
        // Keeps the search in the log to this click, so a window from the preceding case cannot
        // count as one opened here.
        PvTest_ClearLog();
        ASSERT_EQ(PvTest_Click(target, FALSE), PV_CLICK_DELIVERED);
        // In the case without an unsupported program the script is set up just the same, and that
        // it never ran is part of the proof.
        EXPECT_EQ(script.Ran(), c.shown != nullptr);
        EXPECT_FALSE(script.TimedOut());
        if (c.shown) {
            EXPECT_EQ(listed, c.shown);
            EXPECT_FALSE(PvTest_RegisteredTable(script.Dialog(), nullptr, 0));
        } else {
            EXPECT_EQ(pvtest::GetLog().find(L"UnSupportSoftWindow.xml"), std::wstring::npos) << "nothing built";
        }
        EXPECT_EQ(pvtest::Stats().connections, connections);
        host.DestroyPage();
    }
}

// ---- the detail pop-up from a row's name link ------------------------------

// The name link opens the program's detail pop-up, modal over the page with
// the page's mask shown; only its ignore button ignores the program.
TEST_F(PageListTest, ANameLinkOpensTheDetailOverTheMaskAndOnlyItsIgnoreIgnoresTheProgram)
{
    // How the pop-up is ended decides alone whether the program is ignored; its close button and a
    // WM_CLOSE from outside must have the same result.
    struct Case {
        const char* name;
        const wchar_t* press; // in the detail window; null: closed from outside
        bool ignored;
    } cases[] = {
        {"the ignore button", L"**1435", true},
        {"the close button", L"**1431", false},
        {"closed by the window", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written again for each case, because the first one leaves "11;7;" behind, and Alpha
        // would then be missing from the rows of the next.
        WriteIgnoreList(L"7;");
        EngineScenario engine(kIgnoreCatalogue);
        PageHost host;
        ASSERT_TRUE(host.ScanToList());
        ASSERT_EQ(RowNames(host), (std::vector<std::wstring>{L"Zeta", L"Alpha", L"Mid"}));
        const std::vector<std::wstring> reportsBefore = engine.StatsTexts();
        std::wstring maskWhileOpen;
        std::wstring nameShown;
        ModalScript script(L"VarnolithDetailWnd.xml", [&](HWND hwnd, PvNode root) {
            // Read from the page while the pop-up is open; after the click has returned the mask
            // is hidden again, so this is the one moment to see it.
            maskWhileOpen = Get(host.PageRoot(), L"1436", L"shown");
            nameShown = Get(root, L"**1426", L"text");
            if (c.press)
                EXPECT_EQ(PvTest_Click(PvTest_Find(root, c.press), FALSE), PV_CLICK_DELIVERED);
            else
                ::PostMessageW(hwnd, WM_CLOSE, 0, 0);
        });
        // Row 1 is Alpha with key 11. Zeta in row 0 is checked too, so the result tells whether
        // the pop-up acts on its own program or on the checked rows.
        ASSERT_EQ(PvTest_Click(PvTest_Find(Row(host, 1), L"1246"), FALSE), PV_CLICK_DELIVERED);
        EXPECT_TRUE(script.Ran());
        EXPECT_FALSE(script.TimedOut());
        EXPECT_EQ(maskWhileOpen, L"1");
        EXPECT_NE(nameShown.find(L"Alpha"), std::wstring::npos) << Narrow(nameShown);
        EXPECT_EQ(Get(host.PageRoot(), L"1436", L"shown"), L"0");
        EXPECT_EQ(Get(Row(host, 0), L"1244", L"check"), L"-1") << "the link toggles no row";
        if (c.ignored) {
            // Only key 11 is added, in front of the stored 7, and Zeta stays listed although it
            // was checked: the pop-up's button goes by the program it shows, not by the check
            // boxes.
            EXPECT_EQ(ReadIgnoreList(), L"11;7;");
            EXPECT_EQ(RowNames(host), (std::vector<std::wstring>{L"Zeta", L"Mid"}));
        } else {
            EXPECT_EQ(ReadIgnoreList(), L"7;");
            EXPECT_EQ(RowNames(host), (std::vector<std::wstring>{L"Zeta", L"Alpha", L"Mid"}));
        }
        EXPECT_EQ(engine.StatsTexts(), reportsBefore) << "no new list report";
    }
}

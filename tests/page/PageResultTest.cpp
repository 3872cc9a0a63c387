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

PvNode ResultRoot(PageHost& host)
{
    return PvTest_Find(host.PageRoot(), L"**1359/@parent");
}

bool ResultShown(PageHost& host)
{
    return Get(ResultRoot(host), L"shown") == L"1";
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

// Scans and confirms every ticked program; the clean runs once the loop is pumped.
bool StartClean(PageHost& host)
{
    if (!host.ScanToList())
        return false;
    ModalScript script(L"ConfirmWindow.xml", [](HWND, PvNode root) {
        EXPECT_EQ(PvTest_Click(PvTest_Find(root, L"1112/1071"), FALSE), PV_CLICK_DELIVERED);
    });
    if (PvTest_Click(PvTest_Find(host.PageRoot(), L"1071/1073"), FALSE) != PV_CLICK_DELIVERED)
        return false;
    return script.Ran() && !script.TimedOut();
}

bool CleanToResult(PageHost& host)
{
    return StartClean(host) && PumpUntil([&] { return ResultShown(host); }, 30000);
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
        EXPECT_TRUE(PvTest_RegisteredTable(hwnd, nullptr, 0));
        EXPECT_EQ(PvTest_Click(PvTest_Find(root, L"**1141"), FALSE), PV_CLICK_DELIVERED);
    });
    if (PvTest_Click(PvTest_Find(host.PageRoot(), link), FALSE) != PV_CLICK_DELIVERED)
        return false;
    dialog = script.Dialog();
    return script.Ran() && !script.TimedOut();
}

class PageResultTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteIgnoreList(nullptr);
        ::DeleteFileW(VarnolithIniPath().c_str());
        ::DeleteFileW(CleanLogPath().c_str());
    }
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
    ASSERT_TRUE(CleanToResult(host));
    PvNode page = host.PageRoot();
    PvNode root = ResultRoot(host);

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
    ASSERT_TRUE(CleanToResult(host));
    PvNode root = ResultRoot(host);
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
        ASSERT_TRUE(StartClean(host));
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
            ASSERT_TRUE(PumpUntil([&] { return ResultShown(host); }, 30000));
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

// The page's list dialogs as a person uses them: the ignore list (programs
// taken back), the cleanup history (entries deleted, programs reinstalled)
// and the unsupported programs. Each runs modally through the shared frame
// over a host window, on the suite's window files, with programs from the
// engine stand-in and settings files of the test's own.
#include "BuildSettings.h"
#include "AppDataEnv.h"
#include "DialogTestKit.h"
#include "EngineClient.h"
#include "PrivateSuite.h"
#include "StandinEnv.h"

#include "core/store/IniPaths.h"
#include "page/CleanHistoryUIPage.h"
#include "page/CleanIgnoreSoftUIPage.h"
#include "page/ConfirmUIPage.h"
#include "page/RebootMsgBox.h"
#include "page/UnSupportSoftUIPage.h"

#include <algorithm>
#include <ctime>

using namespace vntest;
using namespace varnolith;
using atl::ComPtr;

namespace {

::testing::Environment* const g_appData = AddAppDataEnvironment();

// Programs 101, 102 and 104 are found by the scan. The tests also store 103, so there is a stored
// key without a program, and 104 is a program without a stored key.
const char kIgnoredPrograms[] = u8R"(
[soft 101]
name = 甲软件
[soft 102]
name = Beta Player
[soft 104]
name = Found but not ignored
)";

// Opens the ignore list over the three programs above. The dialog hands the programs it takes back
// to owner, and the tests compare owner.restored with the keys they cancelled.
class IgnoreListDialog : public DialogTest {
protected:
    // The base SetUp runs first, then the settings file is deleted, so a test starts with no
    // stored ignore list. A test that wants rows has to write its list before it calls Open.
    void SetUp() override
    {
        DialogTest::SetUp();
        ::DeleteFileW(VarnolithIniPath().c_str());
    }
    // Builds a new dialog for each call, so one test can open the window several times. The scan
    // and the owner stay the same between calls, and so does anything already in owner.restored.
    // The return value is the code the dialog ended with.
    INT_PTR Open(DialogScript script)
    {
        CCleanIgnoreSoftUIPage dialog(owner);
        return Run(dialog, L"IgnoreSoftWindow.xml", std::move(script));
    }

    // Members are constructed in the order declared: the programs first, then the scan, then the
    // owner, which is built from the scan. Moving owner above scan would hand it an object that
    // does not exist yet.
    EngineScenario scenario{kIgnoredPrograms};
    ScannedItems scan;
    IgnoredSoftOwner owner{scan};
};

// Paths are control ids joined by slashes, starting below the root of the window.
const wchar_t kList[] = L"1280/1283";
// Row(1, L"1336") gives "1280/1283/#1/1336" and Row(1) gives "1280/1283/#1", with rows counted
// from 0. The second slash is added only before a non-empty rest. Its first character is read, so
// rest must not be null.
std::wstring Row(int i, const wchar_t* rest = L"")
{
    return std::wstring(kList) + L"/#" + std::to_wstring(i) + (*rest ? L"/" : L"") + rest;
}

} // namespace

TEST_F(IgnoreListDialog, OnlyFoundKeysGetRowsAndARowLinkCancelsOnlyItsOwnIgnore)
{
    // The stored text holds an empty piece between 101 and 102, and the key 103 that no program
    // has. Neither may give a row, and the rewrite after the cancel treats them differently: the
    // empty piece goes, 103 stays.
    WriteIgnoreList(L"101;;102;103;");
    // The script fills these values while the window is open, and they are compared after it has
    // closed. The script may hold them by reference because the dialog runs to its end inside
    // Open.
    struct Seen {
        std::wstring rows, names, template_, header, headerCalls, columns, defaultIcon, link, cursor;
        std::wstring cancelStart, afterCheck, afterLink, rowsAfter, nameAfter, checkAfter, cancelAfter;
        std::wstring stored;
        LRESULT wheel = 0;
    } seen;
    const INT_PTR result = Open([&](HWND hwnd, PvNode root) {
        seen.rows = Prop(At(root, kList), L"count");
        seen.names = Prop(At(root, Row(0, L"1332/1335")), L"text") + L"|" +
                     Prop(At(root, Row(1, L"1332/1335")), L"text");
        seen.template_ = Prop(At(root, L"1280/1331"), L"visible");
        seen.header = Prop(At(root, kList), L"header");
        seen.headerCalls = Prop(At(root, std::wstring(kList) + L"/@header"), L"headerCalls");
        seen.columns = Prop(At(root, std::wstring(kList) + L"/@header"), L"columns");
        seen.defaultIcon = Prop(At(root, Row(0, L"1332/1334")), L"visible") + L"," +
                           Prop(At(root, Row(0, L"1332/1334")), L"image");
        seen.link = Prop(At(root, Row(0, L"1336")), L"text");
        seen.cursor = Prop(At(root, Row(0, L"1336")), L"cursor");
        seen.cancelStart = Prop(At(root, L"1280/1291"), L"disabled");
        // Ticking row 1 (102) before using the link of row 0 (101) shows that the link acts on its
        // own row and not on the ticked ones.
        EXPECT_EQ(PV_CLICK_DELIVERED, Click(root, Row(1, L"1332/1333")));
        seen.afterCheck = Prop(At(root, L"1280/1291"), L"disabled");
        EXPECT_EQ(PV_CLICK_DELIVERED, Click(root, Row(0, L"1336")));
        seen.stored = ReadIgnoreList();
        seen.afterLink = Prop(At(root, L"1280/1291"), L"disabled");
        // With 101 gone, Beta Player has moved from index 1 to index 0, so the reads that follow
        // use Row(0) for the row that was ticked as Row(1).
        seen.rowsAfter = Prop(At(root, kList), L"count");
        seen.nameAfter = Prop(At(root, Row(0, L"1332/1335")), L"text");
        seen.checkAfter = Prop(At(root, Row(0, L"1332/1333")), L"check");
        // The high word of the first parameter carries the wheel movement, here one notch. The
        // test expects the dialog to answer 1.
        seen.wheel = ::SendMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
        // This is the close button. It ends an untouched dialog with IDCANCEL, so the IDOK
        // expected below comes from the earlier cancel and not from this click.
        EXPECT_EQ(PV_CLICK_DELIVERED, Click(root, L"1280/1292"));
    });
    EXPECT_TRUE(ScriptRan());
    EXPECT_FALSE(TimedOut());
    EXPECT_EQ(IDOK, result) << "an ignore was cancelled";
    EXPECT_EQ(L"2", seen.rows) << "103 is stored but was not found; 104 was found but is not stored";
    EXPECT_EQ(L"甲软件|Beta Player", seen.names);
    EXPECT_EQ(L"0", seen.template_);
    EXPECT_EQ(L"1", seen.header);
    EXPECT_EQ(L"71;72;72;77=100;87=2;73", seen.headerCalls);
    EXPECT_EQ(L"2", seen.columns);
    EXPECT_EQ(L"1,IDI_DEFAULT_SOFT_ICON", seen.defaultIcon) << "no icon source";
    EXPECT_EQ(L"取消忽略", seen.link);
    EXPECT_EQ(L"hand", seen.cursor);
    EXPECT_EQ(L"1", seen.cancelStart);
    EXPECT_EQ(L"0", seen.afterCheck);
    EXPECT_EQ(L"102;103;", seen.stored) << "the empty piece is gone, the key not found stays";
    EXPECT_EQ(L"1", seen.rowsAfter);
    EXPECT_EQ(L"Beta Player", seen.nameAfter) << "only the link's own row went";
    EXPECT_EQ(L"-1", seen.checkAfter) << "the other row keeps its check";
    EXPECT_EQ(L"0", seen.afterLink) << "a row is still checked";
    EXPECT_EQ(1, seen.wheel);
    EXPECT_EQ(std::vector<std::wstring>{L"101"}, owner.restored);
    // Run at the end, once the dialog is closed, because it compares the live connections and
    // resource tables with those counted before.
    ExpectNothingLeft();
}

// Records the disabled state of the cancel button after each step, so the five entries in states
// follow the five calls of state() one for one. A new step needs a new call and a new expected
// value at the same position.
TEST_F(IgnoreListDialog, TheCancelButtonFollowsTheChecksAndCancelsEveryCheckedRow)
{
    WriteIgnoreList(L"101;102;103;");
    std::vector<std::wstring> states;
    std::wstring rowsAfter, stored;
    const INT_PTR result = Open([&](HWND hwnd, PvNode root) {
        auto state = [&] { states.push_back(Prop(At(root, L"1280/1291"), L"disabled")); };
        state();
        // Two clicks on the same check box tick and untick it, and the button has to follow both
        // ways: "0" while the row is ticked, "1" again afterwards.
        Click(root, Row(0, L"1332/1333"));
        state();
        Click(root, Row(0, L"1332/1333"));
        state();
        // Check-all ticks both rows, so the click on 1291 that follows has two programs to take
        // back.
        Click(root, L"1280/1439");
        state();
        // The click has to be delivered, which also proves that the button is enabled. After it no
        // rows are left, so the button is expected to be disabled again.
        EXPECT_EQ(PV_CLICK_DELIVERED, Click(root, L"1280/1291"));
        state();
        rowsAfter = Prop(At(root, kList), L"count");
        stored = ReadIgnoreList();
        ::SendMessageW(hwnd, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(IDOK, result) << "closing the window after a cancel";
    EXPECT_EQ((std::vector<std::wstring>{L"1", L"0", L"1", L"0", L"1"}), states)
        << "start, checked, unchecked, all checked, cancelled";
    EXPECT_EQ(L"0", rowsAfter);
    // 103 has no row and so could not be ticked, which is why it stays in the stored list although
    // all rows were cancelled.
    EXPECT_EQ(L"103;", stored);
    EXPECT_EQ((std::vector<std::wstring>{L"102", L"101"}), owner.restored) << "walked from the last row";
    ExpectNothingLeft();
}

// Ticking alone must not change anything. The rows are ticked by check-all and unticked one by
// one, then the dialog is closed in one of two ways, and the settings file has to read the same as
// before.
TEST_F(IgnoreListDialog, ClosingWithoutACancelGivesIdCancelAndLeavesTheFile)
{
    // A null list leaves the settings file deleted, so the dialog opens without rows. The byWindow
    // flag picks WM_CLOSE over the close button, and both must give IDCANCEL.
    struct Case {
        const char* name;
        const wchar_t* stored; // null: no list stored
        bool byWindow;         // WM_CLOSE rather than the close button
    } cases[] = {
        {"empty list, check-all, close button", nullptr, false},
        {"rows checked and unchecked, close button", L"101;102;", false},
        {"rows checked and unchecked, window closed", L"101;102;", true},
    };
    // The cases share one fixture, so what SetUp does once is repeated here for each of them: the
    // settings file is deleted, and the record of restored programs is emptied before the dialog
    // opens.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::DeleteFileW(VarnolithIniPath().c_str());
        if (c.stored)
            WriteIgnoreList(c.stored);
        // The whole file text is kept, not just the ignore list, so a change anywhere in the
        // settings file would be noticed.
        const std::string before = ReadFileText(VarnolithIniPath());
        std::wstring buttonAfterCheckAll;
        owner.restored.clear();
        const INT_PTR result = Open([&](HWND hwnd, PvNode root) {
            Click(root, L"1280/1439");
            buttonAfterCheckAll = Prop(At(root, L"1280/1291"), L"disabled");
            // Without a stored list there is no row 0 or row 1 to click. With one, these clicks
            // undo what check-all ticked.
            if (c.stored) {
                Click(root, Row(0, L"1332/1333"));
                Click(root, Row(1, L"1332/1333"));
            }
            if (c.byWindow)
                ::SendMessageW(hwnd, WM_CLOSE, 0, 0);
            else
                EXPECT_EQ(PV_CLICK_DELIVERED, Click(root, L"1280/1292"));
        });
        EXPECT_EQ(IDCANCEL, result);
        // With two rows check-all enables the cancel button ("0"). Without rows there is nothing
        // to cancel and it stays disabled ("1").
        EXPECT_EQ(c.stored ? L"0" : L"1", buttonAfterCheckAll) << "check-all enables only with rows";
        EXPECT_EQ(before, ReadFileText(VarnolithIniPath()));
        EXPECT_TRUE(owner.restored.empty());
        ExpectNothingLeft();
    }
}

// Stores 101 at both ends of a long list and cancels the first of its two rows. The keys between
// and the second 101 must come back unchanged and in order.
TEST_F(IgnoreListDialog, ALongStoredListKeepsEveryOtherKeyAndLosesOnlyTheFirstOccurrence)
{
    std::wstring many;
    // Each of the 1300 keys takes eight digits and a semicolon, so the text is 1300 x 9 = 11700
    // characters long. None of these keys belongs to a program, so they give no rows.
    for (int i = 0; i < 1300; ++i)
        many += std::to_wstring(20000000 + i) + L";";
    // Guards the point of the test: if the loop is made smaller, this stops the test instead of
    // letting it pass with a short list.
    ASSERT_GT(many.size(), 10000u);
    WriteIgnoreList((L"101;" + many + L"101;").c_str());
    std::wstring rows;
    const INT_PTR result = Open([&](HWND, PvNode root) {
        rows = Prop(At(root, kList), L"count");
        // Row 0 stands for the first 101. Its link takes away one occurrence, so "101;" + many +
        // "101;" becomes many + "101;".
        EXPECT_EQ(PV_CLICK_DELIVERED, Click(root, Row(0, L"1336")));
        Click(root, L"1280/1292");
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(L"2", rows) << "the key stored twice";
    EXPECT_EQ(many + L"101;", ReadIgnoreList());
}

// Makes the building of the window content fail and checks that the dialog can still be closed,
// ends with IDCANCEL, and leaves the stored list and the owner alone.
TEST_F(IgnoreListDialog, WithoutItsWindowFileTheDialogIsEmptyAndChangesNothing)
{
    WriteIgnoreList(L"101;");
    const std::wstring xml = SuiteThemeDir() + L"Varnolith\\IgnoreSoftWindow.xml";
    // The failure has to be in place before Run, since the content is built while the dialog
    // opens.
    PvTest_Inject(L"CreateOnWindow", E_FAIL, 0);
    CCleanIgnoreSoftUIPage dialog(owner);
    // No script is passed because there would be no tree to give it. The watchdog is what ends
    // this dialog, so the limit is kept short at 300.
    EXPECT_EQ(IDCANCEL, Run(dialog, L"IgnoreSoftWindow.xml", nullptr, 300));
    EXPECT_TRUE(TimedOut()) << "closed by the watchdog: no tree, nothing to click";
    EXPECT_FALSE(dialog.IsBuilt());
    EXPECT_EQ(L"101;", ReadIgnoreList());
    EXPECT_TRUE(owner.restored.empty());
    ExpectNothingLeft();
}

// ---- cleanup history -------------------------------------------------------

namespace {

std::wstring HistoryPath()
{
    return CleanLogPath();
}

std::vector<std::wstring> HistorySections()
{
    return CleanLogSections();
}

const wchar_t kHistoryList[] = L"1185/1191";
// Works like Row above: HistoryRow(2, L"1326") gives "1185/1191/#2/1326". The same condition
// holds, rest must not be null.
std::wstring HistoryRow(int i, const wchar_t* rest = L"")
{
    return std::wstring(kHistoryList) + L"/#" + std::to_wstring(i) + (*rest ? L"/" : L"") + rest;
}

// The index of the row showing name, or -1.
int HistoryRowOf(PvNode root, const std::wstring& name)
{
    // The count arrives as text, and std::stoi throws if it holds no number. Names are compared
    // exactly, and the first match wins when two rows show the same name.
    const int count = std::stoi(Prop(At(root, kHistoryList), L"count"));
    for (int i = 0; i < count; ++i)
        if (Prop(At(root, HistoryRow(i, L"1321/1324")), L"text") == name)
            return i;
    return -1;
}

class HistoryDialog : public DialogTest {
protected:
    // The folder must exist before a test can write its history file there. The assertion leaves
    // SetUp when it cannot be made, and the old history is deleted so that tests do not see one
    // another's entries.
    void SetUp() override
    {
        DialogTest::SetUp();
        ASSERT_TRUE(MakeFolders(AppDataCleanFolder() + L"Varnolith\\"));
        ::DeleteFileW(HistoryPath().c_str());
        standins.Apply();
    }
    // The dialog is given no entries here. What it shows comes from the history file, so a test
    // writes that file before calling Open.
    INT_PTR Open(DialogScript script)
    {
        CCleanHistoryUIPage dialog;
        return Run(dialog, L"CleanHistoryWindow.xml", std::move(script));
    }
    StandinEnv standins;
};

} // namespace

// The entries stand in the file in mixed order, so the expected order can only come from sorting
// by date.
TEST_F(HistoryDialog, ListsNewestFirstWithTheUndatedEntryLastAndDatesWithoutLeadingZeros)
{
    const INT64 day = 24 * 3600;
    // This date is the one whose text is checked: row 3 must show 2013年11月5日, with no zero before
    // the 5. The two newer entries are placed 10 and 30 days after it.
    const INT64 fifth = LocalNoonSeconds(2013, 11, 5);
    // The last date has twenty digits and does not fit a signed 64-bit number, whose limit is
    // about 9.2 x 10^18. The entry must still sort first, while its date text stays empty. The
    // entry without a date goes to the end.
    WriteUnicodeFile(HistoryPath(),
                     L"[11111]\r\nname=甲软件\r\ncleandate=" + std::to_wstring(fifth) +
                         L"\r\nurl=http://example.invalid/\r\n"
                         L"[22222]\r\nname=Newest\r\ncleandate=" +
                         std::to_wstring(fifth + 30 * day) +
                         L"\r\n"
                         L"[33333]\r\nname=Middle\r\ncleandate=" +
                         std::to_wstring(fifth + 10 * day) +
                         L"\r\n"
                         L"[44444]\r\nname=Undated\r\n"
                         L"[55555]\r\nname=Far future\r\ncleandate=99999999999999999999\r\n");
    std::vector<std::wstring> names, dates;
    std::wstring headerCalls, columns, deleteDisabled, link, defaultIcon;
    const INT_PTR result = Open([&](HWND, PvNode root) {
        const int count = std::stoi(Prop(At(root, kHistoryList), L"count"));
        for (int i = 0; i < count; ++i) {
            names.push_back(Prop(At(root, HistoryRow(i, L"1321/1324")), L"text"));
            dates.push_back(Prop(At(root, HistoryRow(i, L"1325")), L"text"));
        }
        headerCalls = Prop(At(root, std::wstring(kHistoryList) + L"/@header"), L"headerCalls");
        columns = Prop(At(root, std::wstring(kHistoryList) + L"/@header"), L"columns");
        deleteDisabled = Prop(At(root, L"1185/1198"), L"disabled");
        link = Prop(At(root, HistoryRow(0, L"1326")), L"text") + L"," + Prop(At(root, HistoryRow(0, L"1326")), L"visible");
        defaultIcon = Prop(At(root, HistoryRow(0, L"1321/1323")), L"visible");
        EXPECT_EQ(PV_CLICK_DELIVERED, Click(root, L"1185/1199"));
    });
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_EQ((std::vector<std::wstring>{L"Far future", L"Newest", L"Middle", L"甲软件", L"Undated"}), names);
    // Stops the test if rows are missing, because dates[0] and dates[3] are read next and would
    // lie outside the vector.
    ASSERT_EQ(5u, dates.size());
    EXPECT_EQ(L"", dates[0]) << "a date past the calendar's range shows empty";
    EXPECT_EQ(L"2013年11月5日", dates[3]);
    EXPECT_EQ(L"71;72;72;72;77=80;87=2;73", headerCalls);
    EXPECT_EQ(L"3", columns);
    EXPECT_EQ(L"1", deleteDisabled);
    EXPECT_EQ(L"重新安装,1", link);
    EXPECT_EQ(L"1", defaultIcon) << "no saved icon";
    ExpectNothingLeft();
}

// Ticks the first and third of three entries and deletes them. Their sections must leave the file,
// while the icon files named after the keys stay on disk.
TEST_F(HistoryDialog, DeleteRemovesTheCheckedSectionsAndKeepsTheirIcons)
{
    // The dates fall from 400 to 200, so newest first equals the order in the file: row 0 is One,
    // row 1 is Two and row 2 is Three.
    WriteUnicodeFile(HistoryPath(), L"[1]\r\nname=One\r\ncleandate=400\r\n"
                                    L"[2]\r\nname=Two\r\ncleandate=300\r\n"
                                    L"[3]\r\nname=Three\r\ncleandate=200\r\n");
    const std::wstring icons = AppDataCleanFolder() + L"Varnolith\\";
    // The content is no valid icon, and it need not be: the test looks only at whether the files
    // still exist.
    for (const wchar_t* key : {L"1", L"2", L"3"})
        ASSERT_TRUE(WriteUtf8File(icons + key + L".ico", "not an icon"));
    std::vector<std::wstring> states;
    std::wstring rowsAfter, left;
    const INT_PTR result = Open([&](HWND, PvNode root) {
        auto state = [&] { states.push_back(Prop(At(root, L"1185/1198"), L"disabled")); };
        state();
        Click(root, HistoryRow(0, L"1321/1322"));
        state();
        Click(root, HistoryRow(0, L"1321/1322"));
        state();
        // This is the third click on row 0, so it is ticked once more before row 2 is ticked too.
        Click(root, HistoryRow(0, L"1321/1322"));
        Click(root, HistoryRow(2, L"1321/1322"));
        EXPECT_EQ(PV_CLICK_DELIVERED, Click(root, L"1185/1198"));
        // The row that is left, Two, was not ticked, so the delete button is expected to be
        // disabled again.
        state();
        rowsAfter = Prop(At(root, kHistoryList), L"count");
        left = Prop(At(root, HistoryRow(0, L"1321/1324")), L"text");
        Click(root, L"1185/1199");
    });
    // Unlike the ignore list, which ends with IDOK after a cancel, this dialog gives IDCANCEL even
    // though entries were deleted.
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_EQ((std::vector<std::wstring>{L"1", L"0", L"1", L"1"}), states);
    EXPECT_EQ(L"1", rowsAfter);
    EXPECT_EQ(L"Two", left);
    EXPECT_EQ(std::vector<std::wstring>{L"2"}, HistorySections());
    for (const wchar_t* key : {L"1", L"2", L"3"})
        EXPECT_TRUE(::GetFileAttributesW((icons + key + L".ico").c_str()) != INVALID_FILE_ATTRIBUTES) << key;
    ExpectNothingLeft();
}

// SetUp deleted the history file and the test writes none, so check-all has no row to tick and the
// delete button must stay disabled.
TEST_F(HistoryDialog, CheckAllOnAnEmptyHistoryLeavesDeleteDisabled)
{
    std::wstring rows, state;
    const INT_PTR result = Open([&](HWND hwnd, PvNode root) {
        rows = Prop(At(root, kHistoryList), L"count");
        Click(root, L"1185/1440");
        state = Prop(At(root, L"1185/1198"), L"disabled");
        ::SendMessageW(hwnd, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_EQ(L"0", rows) << "no history file";
    EXPECT_EQ(L"1", state);
}

// Follows check-all through to the delete: all three boxes read ticked, the button is enabled, and
// afterwards both the list and the history file are empty.
TEST_F(HistoryDialog, CheckAllTicksEveryRowAndDeleteThenRemovesThemAll)
{
    WriteUnicodeFile(HistoryPath(), L"[1]\r\nname=One\r\ncleandate=400\r\n"
                                    L"[2]\r\nname=Two\r\ncleandate=300\r\n"
                                    L"[3]\r\nname=Three\r\ncleandate=200\r\n");
    std::wstring before, after, checks, rowsAfter;
    const INT_PTR result = Open([&](HWND, PvNode root) {
        // One row ticked by hand first: check all ticks the others too.
        Click(root, HistoryRow(1, L"1321/1322"));
        before = Prop(At(root, L"1185/1198"), L"disabled");
        // The second click unticks row 1 again, so the button goes back to disabled and check-all
        // starts from a list with no ticks.
        Click(root, HistoryRow(1, L"1321/1322"));
        EXPECT_EQ(L"1", Prop(At(root, L"1185/1198"), L"disabled"));
        EXPECT_EQ(PV_CLICK_DELIVERED, Click(root, L"1185/1440"));
        after = Prop(At(root, L"1185/1198"), L"disabled");
        // A ticked box reads "-1", so three ticked rows give "-1;-1;-1;".
        for (int i = 0; i < 3; ++i)
            checks += Prop(At(root, HistoryRow(i, L"1321/1322")), L"check") + L";";
        EXPECT_EQ(PV_CLICK_DELIVERED, Click(root, L"1185/1198"));
        rowsAfter = Prop(At(root, kHistoryList), L"count");
        Click(root, L"1185/1199");
    });
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_EQ(L"0", before);
    EXPECT_EQ(L"0", after) << "every row is ticked";
    EXPECT_EQ(L"-1;-1;-1;", checks);
    EXPECT_EQ(L"0", rowsAfter);
    EXPECT_TRUE(HistorySections().empty());
    ExpectNothingLeft();
}

// The key of an entry decides what its link does. The nine-digit 100991234 opens a search for the
// program's name, the two eight-digit keys start the software manager with that key, and keys with
// a blank, a quote or a path in them get no link.
TEST_F(HistoryDialog, TheReinstallLinkSearchesOrStartsTheSoftwareManagerOnlyForAProgramKey)
{
    // 10099123 is the search key without its last digit, which shows that the leading digits alone
    // do not lead to a search.
    WriteUnicodeFile(HistoryPath(), L"[100991234]\r\nname=abc\r\ncleandate=9\r\n"
                                    L"[12345678]\r\nname=Manager\r\ncleandate=8\r\n"
                                    L"[10099123]\r\nname=Eight digits\r\ncleandate=7\r\n"
                                    L"[12 /x]\r\nname=Blank\r\ncleandate=6\r\n"
                                    L"[1\"2]\r\nname=Quote\r\ncleandate=5\r\n"
                                    L"[..\\1]\r\nname=Dots\r\ncleandate=4\r\n");
    struct Case {
        const wchar_t* name;
        bool link;
    } cases[] = {
        {L"abc", true}, {L"Manager", true}, {L"Eight digits", true},
        {L"Blank", false}, {L"Quote", false}, {L"Dots", false},
    };
    // Pairs the visible state of a link with the result of clicking it, in the order of cases, so
    // index i means the same entry in both.
    std::vector<std::pair<std::wstring, int>> clicks;
    const INT_PTR result = Open([&](HWND, PvNode root) {
        for (const Case& c : cases) {
            const int row = HistoryRowOf(root, c.name);
            clicks.emplace_back(Prop(At(root, HistoryRow(row, L"1326")), L"visible"),
                                Click(root, HistoryRow(row, L"1326")));
        }
        Click(root, L"1185/1199");
    });
    EXPECT_EQ(IDCANCEL, result);
    // The loop uses the index into clicks to read cases as well, so the count is fixed before it
    // starts.
    ASSERT_EQ(6u, clicks.size());
    for (size_t i = 0; i < clicks.size(); ++i) {
        SCOPED_TRACE(Narrow(cases[i].name));
        EXPECT_EQ(cases[i].link ? L"1" : L"0", clicks[i].first);
        // A hidden link must also refuse the click, which shows that the three unfit keys cannot
        // reach either action.
        EXPECT_EQ(cases[i].link ? PV_CLICK_DELIVERED : PV_CLICK_REFUSED, clicks[i].second);
    }
    // The search text is the name with its characters percent-encoded: a, b and c are hexadecimal
    // 61, 62 and 63. Comparing the whole list also shows that just one address was opened.
    EXPECT_EQ(std::vector<std::string>{"Tarnisutil OpenUrl " + Narrow(SearchUrl(L"%61%62%63")) + " -> 1"},
              standins.LogLines("Tarnisutil OpenUrl"));
    const std::vector<std::string> expected{"Wareboss started [/DOWNLOADSOFT=12345678]",
                                            "Wareboss started [/DOWNLOADSOFT=10099123]"};
    std::vector<std::string> started = standins.WaitLogLines("Wareboss ", expected.size());
    // The two started programs may write their log lines in either order, so both lists are sorted
    // before they are compared.
    std::sort(started.begin(), started.end());
    std::vector<std::string> sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, started) << "two programs, each on its own";
    ExpectNothingLeft();
}

// ---- unsupported programs --------------------------------------------------

namespace {

// The locale is a member and not set in SetUp, so it is in force before SetUp begins and until
// after TearDown, around the whole run of the dialog.
class UnsupportedDialog : public DialogTest {
protected:
    ScopedThreadLocale m_locale; // the suite's systems are Chinese
};

const wchar_t kUnsupportedList[] = L"1230/1236";

} // namespace

// The expected order is the Chinese name first, then the Latin names backwards from Zeta to Alpha.
// A program without an install time and one with a time before 1970 both show 未知.
TEST_F(UnsupportedDialog, ListsChineseNamesFirstWithTheirDatesAndTheDefaultIcon)
{
    const INT64 installed = LocalNoonSeconds(2013, 11, 19);
    EngineScenario scenario(u8"[soft 1]\nname = Alpha\nkind = 2\ninstall_time = " + std::to_string(installed) +
                            u8"\n[soft 2]\nname = 中文软件\nkind = 2\n"
                            u8"[soft 3]\nname = Zeta\nkind = 2\ninstall_time = -100\n"
                            u8"[soft 4]\nname = Mu\nkind = 2\n");
    ScannedItems scan;
    std::vector<ComPtr<IVarnolithSoftItem>> items = scan.All();
    std::vector<std::wstring> rows;
    std::wstring icon, templ;
    // The dialog works on the caller's vector and sorts it in place, as the check of order below
    // shows, so items has to outlive the dialog.
    CUnSupportSoftUIPage dialog(items);
    const INT_PTR result = Run(dialog, L"UnSupportSoftWindow.xml", [&](HWND, PvNode root) {
        const int count = std::stoi(Prop(At(root, kUnsupportedList), L"count"));
        for (int i = 0; i < count; ++i) {
            const std::wstring row = std::wstring(kUnsupportedList) + L"/#" + std::to_wstring(i);
            rows.push_back(Prop(At(root, row + L"/1328"), L"text") + L" " + Prop(At(root, row + L"/1329"), L"text"));
        }
        const std::wstring first = std::wstring(kUnsupportedList) + L"/#0/1330";
        icon = Prop(At(root, first), L"visible") + L"," + Prop(At(root, first), L"image");
        templ = Prop(At(root, L"1230/1327"), L"visible");
        EXPECT_EQ(PV_CLICK_DELIVERED, Click(root, L"1230/1241"));
    });
    // The button ends this dialog with IDOK, while closing the window gives IDCANCEL, as the next
    // test checks.
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ((std::vector<std::wstring>{L"中文软件 未知", L"Zeta 未知", L"Mu 未知", L"Alpha 2013/11/19安装"}), rows)
        << "a time before 1970 shows as unknown";
    EXPECT_EQ(L"1,IDI_ITEM_DEFAULT_ICON", icon);
    EXPECT_EQ(L"0", templ);
    std::vector<std::wstring> order;
    for (const auto& item : items)
        order.push_back(item->GetName());
    EXPECT_EQ((std::vector<std::wstring>{L"中文软件", L"Zeta", L"Mu", L"Alpha"}), order)
        << "the page's list stays sorted";
    ExpectNothingLeft();
}

TEST_F(UnsupportedDialog, ClosingTheWindowGivesIdCancelAndAnEmptyListOpensNothing)
{
    EngineScenario scenario(u8"[soft 7]\nname = Seven\nkind = 2\n");
    ScannedItems scan;
    std::vector<ComPtr<IVarnolithSoftItem>> items = scan.All();
    CUnSupportSoftUIPage dialog(items);
    EXPECT_EQ(IDCANCEL, Run(dialog, L"UnSupportSoftWindow.xml",
                            [](HWND hwnd, PvNode) { ::SendMessageW(hwnd, WM_CLOSE, 0, 0); }));
    EXPECT_TRUE(ScriptRan());
    ExpectNothingLeft();

    std::vector<ComPtr<IVarnolithSoftItem>> none;
    // The run above already logged a build from this window file. Without clearing the log, the
    // search below would find that entry and fail.
    PvTest_ClearLog();
    EXPECT_FALSE(CUnSupportSoftUIPage::Show(m_window.Get(), m_engine.Get(), none));
    EXPECT_EQ(std::wstring::npos, pvtest::GetLog().find(L"UnSupportSoftWindow.xml")) << "no window was built";
}

// ---- the confirmation ------------------------------------------------------

namespace {

class ConfirmDialog : public DialogTest {
protected:
    ScopedThreadLocale m_locale; // the suite's systems are Chinese
};

const wchar_t kConfirmRows[] = L"1112/1070";

} // namespace

// Programs the page has no row of: they sort as the lowest category, carry
// no label, and OK keeps them like any ticked program. The caller's own list
// is sorted, so Cancel leaves it in the order shown too; the wheel scrolls
// the list.
TEST_F(ConfirmDialog, ProgramsWithoutARowOfThePageSortLastWithoutALabel)
{
    // The programs are listed in an order that differs from the one the dialog shows, so a missing
    // sort would be noticed.
    EngineScenario scenario(u8"[soft 1]\nname = Alpha\n[soft 2]\nname = 中文软件\n[soft 3]\nname = Zeta\n");
    struct Case {
        const char* name;
        const wchar_t* button;
        INT_PTR result;
    } cases[] = {
        {"OK", L"1112/1071", IDOK},
        {"Cancel", L"1112/1072", IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The dialog sorts the list it is given, so each case scans again. Otherwise the Cancel
        // case would start with the list already sorted by the OK case.
        ScannedItems scan;
        std::vector<ComPtr<IVarnolithSoftItem>> items = scan.All();
        std::vector<std::wstring> given;
        for (const auto& item : items)
            given.push_back(item->GetName());
        ASSERT_EQ((std::vector<std::wstring>{L"Alpha", L"中文软件", L"Zeta"}), given) << "not yet in the shown order";
        std::vector<std::wstring> rows;
        LRESULT wheel = 0;
        CConfirmUIPage dialog(*GetVarnolithUIPage(), items);
        const INT_PTR result = Run(dialog, L"ConfirmWindow.xml", [&](HWND hwnd, PvNode root) {
            const int count = std::stoi(Prop(At(root, kConfirmRows), L"count"));
            for (int i = 0; i < count; ++i) {
                const std::wstring row = std::wstring(kConfirmRows) + L"/#" + std::to_wstring(i);
                // Joins the name, the label and the label's text style with bars. A row without a
                // label and style therefore reads "Zeta||".
                rows.push_back(Prop(At(root, row + L"/1317"), L"text") + L"|" + Prop(At(root, row + L"/1318"), L"text") +
                               L"|" + Prop(At(root, row + L"/1318"), L"textStyle"));
            }
            wheel = ::SendMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
            EXPECT_EQ(PV_CLICK_DELIVERED, Click(root, c.button));
        });
        EXPECT_EQ(c.result, result);
        EXPECT_EQ((std::vector<std::wstring>{L"中文软件||", L"Zeta||", L"Alpha||"}), rows);
        EXPECT_EQ(1, wheel) << "the dialog scrolls its list";
        std::vector<std::wstring> kept;
        for (const auto& item : items)
            kept.push_back(item->GetName());
        EXPECT_EQ((std::vector<std::wstring>{L"中文软件", L"Zeta", L"Alpha"}), kept) << "in the order shown";
    }
    ExpectNothingLeft();
}

// The frame builds with the engine its caller gives, even where the page has none.
TEST_F(ConfirmDialog, TheFrameBuildsWithTheCallersEngine)
{
    EngineScenario scenario(u8"[soft 1]\nname = Alpha\n");
    ScannedItems scan;
    std::vector<ComPtr<IVarnolithSoftItem>> items = scan.All();
    // Takes the engine away from the page, so the only engine a dialog can get is the one set on
    // it in the loop below.
    VarnolithUIPageTestSeam::SetUIEngine(nullptr);
    struct Case {
        const char* name;
        bool given;
        INT_PTR result;
        bool built;
    } cases[] = {
        {"given by the caller", true, IDCANCEL, true},
        {"neither the caller's nor the page's", false, IDCANCEL, false},
    };
    // Both cases end with IDCANCEL, so the result does not tell them apart. What differs is
    // whether the script ran or the watchdog had to close the window.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CConfirmUIPage dialog(*GetVarnolithUIPage(), items);
        if (c.given)
            dialog.SetUIEngine(m_engine.Get());
        // The second case always waits for the watchdog, because its script never runs, so it gets
        // the shorter limit. The first closes itself, and its long limit is just a reserve.
        EXPECT_EQ(c.result, Run(
                                dialog, L"ConfirmWindow.xml",
                                [](HWND hwnd, PvNode) { ::PostMessageW(hwnd, WM_CLOSE, 0, 0); }, c.given ? 15000 : 1500));
        EXPECT_EQ(c.built, ScriptRan());
        EXPECT_EQ(!c.built, TimedOut()) << "a dialog without content only closes";
        EXPECT_EQ(1u, items.size()) << "closing keeps the list";
    }
    ExpectNothingLeft();
}

// ---- restart prompt --------------------------------------------------------

namespace {

class RebootPrompt : public DialogTest {};

} // namespace

// The prompt is built without being handed an engine and must still show its content and react to
// its buttons.
TEST_F(RebootPrompt, ItsButtonsEndItAndItBuildsWithoutAnEngineOrARegisteredTable)
{
    struct Case {
        const char* name;
        const wchar_t* click; // null: the window is closed
        INT_PTR result;
    } cases[] = {
        {"ok", L"**1373", IDOK},
        {"cancel", L"**1374", IDCANCEL},
        {"closed", nullptr, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRebootMsgBox prompt;
        // Starts as true so that a script that never ran would fail the check below instead of
        // passing it by accident.
        bool registered = true;
        // The file name is in capitals on purpose for the kit to match, since OnReady lowers the
        // case of both names before it compares them.
        const INT_PTR result = Run(prompt, L"REBOOTMSGBOX.XML", [&](HWND hwnd, PvNode root) {
            registered = PvTest_RegisteredTable(hwnd, nullptr, 0) != FALSE;
            if (c.click)
                EXPECT_EQ(PvTest_Click(At(root, c.click), FALSE), PV_CLICK_DELIVERED);
            else
                ::PostMessageW(hwnd, WM_CLOSE, 0, 0);
        });
        EXPECT_EQ(result, c.result);
        EXPECT_TRUE(ScriptRan());
        EXPECT_FALSE(TimedOut());
        EXPECT_FALSE(registered);
        ExpectNothingLeft();
    }
}

// The window and its controls exist here although loading fails, so the script can click OK. The
// click comes before the close message, so a working button would have ended the prompt with IDOK.
TEST_F(RebootPrompt, AFileWhoseResourcesDoNotLoadLeavesADeadWindowThatClosesWithIdCancel)
{
    PvTest_Inject(L"Load", E_FAIL, 0);
    CRebootMsgBox prompt;
    const INT_PTR result = Run(prompt, L"RebootMsgbox.xml", [](HWND hwnd, PvNode root) {
        // Its buttons are not wired: OK ends nothing.
        PvTest_Click(At(root, L"**1373"), FALSE);
        ::PostMessageW(hwnd, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(prompt.IsBuilt());
    ExpectNothingLeft();
}

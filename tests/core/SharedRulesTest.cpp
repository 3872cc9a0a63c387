// Rules the page's windows and the reminder share: the linked ticking of the
// confirmation and the default-program repair's candidates.
#include "EngineClient.h"
#include "EngineStandin.h"
#include "SuiteTest.h"

#include "core/items/ConfirmRules.h"
#include "core/items/DefaultProgramRepair.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace varnolith;

namespace {

// Rows as text: 'P'/'p' a ticked/unticked program, 'H'/'h' its home-page row.
std::vector<ConfirmRow> Rows(const char* text)
{
    std::vector<ConfirmRow> rows;
    size_t program = 0;
    for (const char* c = text; *c; ++c) {
        ConfirmRow row;
        row.kind = (*c == 'H' || *c == 'h') ? ROW_KIND_HOMEPAGE : ROW_KIND_PROGRAM;
        row.checked = (*c == 'P' || *c == 'H');
        if (row.kind == ROW_KIND_PROGRAM)
            program = rows.size();
        row.program = program;
        rows.push_back(row);
    }
    return rows;
}

std::string Text(const std::vector<ConfirmRow>& rows)
{
    std::string text;
    for (const ConfirmRow& row : rows)
        text += row.kind == ROW_KIND_PROGRAM ? (row.checked ? 'P' : 'p') : (row.checked ? 'H' : 'h');
    return text;
}

} // namespace

TEST(ConfirmRules, ATickCarriesItsLinkedRow)
{
    struct Case {
        const char* name;
        const char* before; // the sender already has its new state
        size_t sender;
        const char* after;
        int count;
    } cases[] = {
        {"a program unticked takes its home page", "pHP", 0, "phP", 1},
        {"a program ticked takes its home page", "PhP", 0, "PHP", 2},
        {"a home page ticked ticks its program", "pHp", 1, "PHp", 1},
        {"a home page unticked leaves its program", "Phh", 1, "Phh", 1},
        {"only the sender's own home page", "pHPH", 0, "phPH", 1},
        {"a program without a home page row", "pPH", 0, "pPH", 1},
        {"a sender out of range", "PH", 5, "PH", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ConfirmRow> rows = Rows(c.before);
        ApplyConfirmTick(rows, c.sender);
        EXPECT_EQ(Text(rows), c.after);
        EXPECT_EQ(CountConfirmedPrograms(rows), c.count);
    }
}

TEST(ConfirmRules, OkKeepsExactlyTheProgramsOfTickedRows)
{
    struct Case {
        const char* name;
        std::vector<int> entries;
        const char* rows;       // as in Rows()
        std::vector<int> shows; // the entry each row shows
        std::vector<int> kept;
    } cases[] = {
        {"every row ticked: all, in row order", {3, 1, 2}, "PPP", {1, 2, 3}, {1, 2, 3}},
        {"an unticked row drops its program", {1, 2, 3}, "PpP", {1, 2, 3}, {1, 3}},
        {"an entry whose row was never built goes", {1, 2, 3}, "PP", {1, 3}, {1, 3}},
        {"home-page rows keep nothing of their own", {1, 2}, "pHP", {1, 1, 2}, {2}},
        {"two rows of one entry keep it once", {1}, "PP", {1, 1}, {1}},
        {"two equal entries, each with its row", {1, 1}, "PP", {1, 1}, {1, 1}},
        {"no rows at all", {1, 2}, "", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> entries = c.entries;
        KeepConfirmedEntries(entries, Rows(c.rows), [&](int entry, size_t row) { return c.shows[row] == entry; });
        EXPECT_EQ(entries, c.kept);
    }
}

TEST(ConfirmRules, TheCountTextTakesOnlyOneNumber)
{
    EXPECT_EQ(FormatConfirmCountText(L"清理 %d 个", 3), atl::CString(L"清理 3 个"));
    EXPECT_EQ(FormatConfirmCountText(L"清理 %s 个", 3), atl::CString(L"清理 %s 个"));
    EXPECT_EQ(FormatConfirmCountText(L"", 3), atl::CString(L""));
    EXPECT_NE(FormatConfirmCountText(kConfirmCountSentence, 12).find(L" 12 "), std::wstring::npos);
}

TEST(DefaultProgramRepair, CandidatesAreTriedInOrderUntilOneIsTaken)
{
    vntest::EngineScenario scenario(u8R"(
[soft 1]
class_id = 1
[soft 7]
class_id = 7
[soft 70]
class_id = 7
can_be_default = 1
[soft 71]
class_id = 7
can_be_default = 1
[soft 72]
class_id = 7
can_be_default = 1
rogue = 1
[soft 73]
class_id = 8
can_be_default = 1
[soft 74]
class_id = 7
[soft 0]
)");
    vntest::ScannedItems items;
    ASSERT_EQ(items.All().size(), 8u);
    auto entry = [&](const wchar_t* key, SOFTCAT category = SOFTCAT_RARELY_USED) {
        return SoftCatEntry(category, items[key]);
    };
    struct Case {
        const char* name;
        const wchar_t* removed;
        std::vector<SoftCatEntry> group;
        std::vector<std::wstring> accepted;
        std::vector<std::wstring> skipped; // being cleaned too
        std::vector<std::wstring> calls;
        const wchar_t* fixed;
    } cases[] = {
        {"class 1: the first fixed key taken", L"1", {}, {L"-50"}, {}, {L"-50"}, L"-50"},
        {"class 1: -39 after -50", L"1", {}, {L"-39", L"105037"}, {}, {L"-50", L"-39"}, L"-39"},
        {"class 1: every fixed key refused", L"1", {}, {}, {}, {L"-50", L"-39", L"105037", L"sys_def"}, L""},
        {"no class: nothing", L"0", {entry(L"70")}, {}, {}, {}, L""},
        {"the first eligible one taken",
         L"7",
         {entry(L"7"), entry(L"74"), entry(L"70"), entry(L"71")},
         {L"70", L"71"},
         {},
         {L"70"},
         L""},
        {"one being cleaned too is passed over", L"7", {entry(L"7"), entry(L"70")}, {L"70"}, {L"70"}, {L"sys_def"}, L""},
        {"rogue and bundle-installed are passed over",
         L"7",
         {entry(L"7"), entry(L"72"), entry(L"71", SOFTCAT_BUNDLED), entry(L"70", SOFTCAT_ROGUE)},
         {L"70", L"71", L"72"},
         {},
         {L"sys_def"},
         L""},
        {"a program of another class is no candidate", L"7", {entry(L"7"), entry(L"73")}, {L"73"}, {}, {L"sys_def"}, L""},
        {"only the removed program: the system default", L"7", {entry(L"7")}, {}, {}, {L"sys_def"}, L""},
        {"no program of the class at all: no call", L"7", {entry(L"73")}, {}, {}, {}, L""},
        {"an S_FALSE kind of refusal moves on", L"7", {entry(L"70"), entry(L"71")}, {L"71"}, {}, {L"70", L"71"}, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::wstring> calls;
        atl::CString fixed = RepairDefaultProgram(
            items[c.removed], c.group,
            [&](const SoftCatEntry& candidate) {
                for (const std::wstring& key : c.skipped)
                    if (key == candidate.item->GetKey())
                        return true;
                return false;
            },
            [&](const wchar_t* key, const wchar_t* classId) {
                EXPECT_STREQ(classId, items[c.removed]->GetKey() == std::wstring(L"1") ? L"1" : L"7");
                calls.push_back(key);
                for (const std::wstring& ok : c.accepted)
                    if (ok == key)
                        return true;
                return false;
            });
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(fixed, atl::CString(c.fixed));
    }
}

// The order of the programs of one class and the program kept per class.
#include "EngineClient.h"
#include "core/items/SoftClassOrder.h"

#include <gtest/gtest.h>

using namespace varnolith;

namespace {

const char kClass[] = u8R"(
[soft 1]
class_order = 2
last_use_time = 1000
[soft 2]
class_order = 1
last_use_time = 500
[soft 3]
last_use_time = 2000
[soft 4]
last_use_time = 2000
install_time = 900
[soft 9]
last_use_time = 2000
install_time = 100
[soft 10]
last_use_time = 2000
install_time = 100
keepable = 0
)";

} // namespace

TEST(SoftClassOrder, CompareByCategoryPairThenTimesThenKey)
{
    vntest::EngineScenario scenario(kClass);
    vntest::ScannedItems items;
    auto e = [&](const wchar_t* key, SOFTCAT cat) { return SoftCatEntry(cat, items[key]); };
    struct Case {
        const char* why;
        SoftCatEntry a, b;
        bool aFirst, bFirst;
    } cases[] = {
        {"both rarely or sometimes: lower order first", e(L"1", SOFTCAT_RARELY_USED), e(L"2", SOFTCAT_SOMETIMES_USED), false, true},
        {"both often or kept: lower order first", e(L"1", SOFTCAT_KEPT), e(L"2", SOFTCAT_OFTEN_USED), false, true},
        {"mixed pair ignores the order: later use first", e(L"1", SOFTCAT_RARELY_USED), e(L"2", SOFTCAT_OFTEN_USED), true, false},
        {"an empty order counts as 0", e(L"3", SOFTCAT_RARELY_USED), e(L"2", SOFTCAT_RARELY_USED), true, false},
        {"no orders: equal use, later install first", e(L"4", SOFTCAT_RARELY_USED), e(L"9", SOFTCAT_RARELY_USED), true, false},
        {"all equal: lower key as a number first", e(L"9", SOFTCAT_OFTEN_USED), e(L"10", SOFTCAT_OFTEN_USED), true, false},
        {"an entry without item never goes first", SoftCatEntry(), e(L"1", SOFTCAT_RARELY_USED), false, true},
        {"an entry against itself", e(L"9", SOFTCAT_OFTEN_USED), e(L"9", SOFTCAT_OFTEN_USED), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(CompareClassEntries(c.a, c.b), c.aFirst);
        EXPECT_EQ(CompareClassEntries(c.b, c.a), c.bFirst);
    }
}

TEST(SoftClassOrder, SortStaysWithinEachGroupAndMarksTheKeptOne)
{
    vntest::EngineScenario scenario(kClass);
    vntest::ScannedItems items;
    SoftClassEntryMap groups;
    // A group that mixes both category pairs: the comparator is no strict
    // weak ordering there, the sort must still end with the same entries.
    groups[L"mixed"] = {SoftCatEntry(SOFTCAT_RARELY_USED, items[L"1"]), SoftCatEntry(SOFTCAT_OFTEN_USED, items[L"2"]),
                        SoftCatEntry(), SoftCatEntry(SOFTCAT_SOMETIMES_USED, items[L"3"]),
                        SoftCatEntry(SOFTCAT_KEPT, items[L"4"])};
    groups[L"plain"] = {SoftCatEntry(SOFTCAT_RARELY_USED, items[L"10"]), SoftCatEntry(SOFTCAT_RARELY_USED, items[L"9"]),
                        SoftCatEntry(SOFTCAT_RARELY_USED, items[L"1"])};
    groups[L"one"] = {SoftCatEntry(SOFTCAT_RARELY_USED, items[L"10"])};
    SortClassGroups(groups);
    ASSERT_EQ(groups[L"mixed"].size(), 5u);
    EXPECT_FALSE(groups[L"mixed"].back().item) << "the entry without item sinks to the end";
    std::vector<std::wstring> plain;
    for (const SoftCatEntry& entry : groups[L"plain"])
        plain.push_back(entry.item->GetKey());
    EXPECT_EQ(plain, (std::vector<std::wstring>{L"9", L"10", L"1"}));

    SoftCatEntry keepable = groups[L"plain"][0];
    EXPECT_TRUE(MarkKeptEntry(keepable));
    EXPECT_EQ(keepable.category, SOFTCAT_KEPT);
    SoftCatEntry notKeepable = groups[L"plain"][1];
    EXPECT_FALSE(MarkKeptEntry(notKeepable));
    EXPECT_EQ(notKeepable.category, SOFTCAT_RARELY_USED);
    SoftCatEntry empty;
    EXPECT_FALSE(MarkKeptEntry(empty));
}

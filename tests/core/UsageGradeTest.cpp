// Usage grading by days, and the suite's own install time from its
// uninstall key.
#include "EngineClient.h"
#include "atl/UniqueHandle.h"
#include "core/items/SoftItemProps.h"
#include "core/items/UsageGrade.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace varnolith;

namespace {

const INT64 kDay = 86400;

// A time `days` whole days before now, an hour into the next day so that
// the clock moving during the test changes nothing.
INT64 DaysAgo(INT64 days)
{
    return _time64(nullptr) - days * kDay - 3600;
}

} // namespace

TEST(UsageGrade, ReferenceTimeIsTheLaterOfUseAndInstall)
{
    struct Case {
        const char* name;
        INT64 lastUse;
        INT64 install;
        SOFTCAT want;
    } cases[] = {
        {"no times at all counts from 1970", 0, 0, SOFTCAT_RARELY_USED},
        {"never used: the install time", 0, DaysAgo(2), SOFTCAT_OFTEN_USED},
        {"use before install is ignored", DaysAgo(100), DaysAgo(2), SOFTCAT_OFTEN_USED},
        {"recent use of an old program", DaysAgo(1), DaysAgo(900), SOFTCAT_OFTEN_USED},
        {"old use", DaysAgo(60), DaysAgo(900), SOFTCAT_RARELY_USED},
        {"use in the future", _time64(nullptr) + kDay, DaysAgo(900), SOFTCAT_OFTEN_USED},
        {"install in the future", 0, _time64(nullptr) + kDay, SOFTCAT_OFTEN_USED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetUsageClass(L"", c.lastUse, c.install), c.want);
    }
}

TEST(UsageGrade, DayRuleLimitsAndDefaults)
{
    struct Case {
        const wchar_t* rule;
        INT64 often, rarely; // the limits the rule must grade with
    } cases[] = {
        {L"7|30", 7, 30}, {L"", 7, 30},   {L"abc", 7, 30}, {L"|30", 7, 30},   {L"30|7", 7, 30},
        {L"0|5", 7, 30},  {L"5|-3", 7, 30}, {L"3|3", 7, 30}, {L"3|10", 3, 10}, {L" 3|10 ", 3, 10},
        {L"3|10|20", 3, 10}, {nullptr, 7, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule ? vntest::Narrow(c.rule) : "null");
        EXPECT_EQ(GetUsageClass(c.rule, DaysAgo(c.often - 1), 0), SOFTCAT_OFTEN_USED);
        EXPECT_EQ(GetUsageClass(c.rule, DaysAgo(c.often), 0), SOFTCAT_SOMETIMES_USED);
        EXPECT_EQ(GetUsageClass(c.rule, DaysAgo(c.rarely), 0), SOFTCAT_SOMETIMES_USED);
        EXPECT_EQ(GetUsageClass(c.rule, DaysAgo(c.rarely + 1), 0), SOFTCAT_RARELY_USED);
    }
    EXPECT_EQ(GradeUsageDays(L"3|10", DaysAgo(5), 0), SOFTCAT_SOMETIMES_USED);
}

TEST(UsageGrade, SuiteInstalledRecentlyReadsTheUninstallKey)
{
    // The test's own view of HKEY_LOCAL_MACHINE, so the prefix's real one
    // (shared with tests running beside this one) stays untouched.
    const std::wstring root = L"Software\\VarnolithTests\\HKLM_" + std::to_wstring(::GetCurrentProcessId());
    atl::UniqueRegKey fakeMachine;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, root.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                fakeMachine.put(), nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(::RegOverridePredefKey(HKEY_LOCAL_MACHINE, fakeMachine.get()), ERROR_SUCCESS);

    vntest::EngineScenario scenario(u8R"(
[soft 1]
[soft 2]
usage_rule = 5|-3
[soft 3]
usage_rule = " 3|10 "
[soft 4]
usage_rule = 3|0
[soft 5]
usage_rule = |30
)");
    vntest::ScannedItems items;
    ASSERT_EQ(items.All().size(), 5u);

    // No uninstall key: never recent, and the next call looks again.
    EXPECT_EQ(GetSuiteInstallTime(), 0);
    EXPECT_FALSE(IsSuiteInstalledRecently(items[L"1"]));

    atl::UniqueRegKey uninstall;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Corvane",
                                0, nullptr, 0, KEY_ALL_ACCESS, nullptr, uninstall.put(), nullptr),
              ERROR_SUCCESS);
    ::Sleep(1100); // the key's age must be at least a second
    const INT64 installed = GetSuiteInstallTime();
    EXPECT_NEAR(static_cast<double>(installed), static_cast<double>(_time64(nullptr)), 5);

    struct Case {
        const wchar_t* key;
        const char* why;
        bool recent;
    } cases[] = {
        {L"1", "no rule: 30 days", true},
        {L"2", "5|-3: never", false},
        {L"3", "N = 10 from the untrimmed rule", true},
        {L"4", "N = 0: never", false},
        {L"5", "a bar first gives 30", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(IsSuiteInstalledRecently(items[c.key]), c.recent);
    }

    ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
    uninstall.reset();
    fakeMachine.reset();
    ::RegDeleteTreeW(HKEY_CURRENT_USER, root.c_str());
    ::RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\VarnolithTests"); // fails while others use it
}

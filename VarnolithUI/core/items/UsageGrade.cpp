#include "core/items/UsageGrade.h"

#include "atl/CString.h"
#include "atl/UniqueHandle.h"

#include <atomic>
#include <cstdlib>
#include <ctime>

namespace varnolith {

namespace {

const wchar_t kSuiteUninstallKey[] =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Corvane";
const int kDefaultOftenDays = 7;
const int kDefaultRarelyDays = 30;
const INT64 kSecondsPerDay = 86400;
// 100-ns intervals from 1601 to 1970.
const ULONGLONG kFileTimeOf1970 = 116444736000000000ULL;

std::atomic<INT64> g_suiteInstallTime{0};

// The text after the first "|", when there is one and it is not the first
// character of the rule.
const wchar_t* AfterRuleBar(const wchar_t* rule)
{
    if (!rule || !*rule)
        return nullptr;
    const wchar_t* bar = wcschr(rule, L'|');
    if (!bar || bar == rule)
        return nullptr;
    return bar + 1;
}

INT64 Now()
{
    return _time64(nullptr);
}

} // namespace

SOFTCAT GradeUsageDays(const wchar_t* rule, INT64 lastUseTime, INT64 installTime)
{
    const INT64 reference =
        (lastUseTime != 0 && lastUseTime >= installTime) ? lastUseTime : installTime;
    const INT64 now = Now();
    if (reference > now)
        return SOFTCAT_OFTEN_USED;
    // A date span in days, half a second added against rounding, truncated.
    const double span = static_cast<double>(now - reference) / kSecondsPerDay + 0.5 / kSecondsPerDay;
    const INT64 days = static_cast<INT64>(span);

    int often = kDefaultOftenDays;
    int rarely = kDefaultRarelyDays;
    if (const wchar_t* after = AfterRuleBar(rule)) {
        const int low = _wtoi(rule);
        const int high = _wtoi(after);
        if (low > 0 && high > 0 && low < high) {
            often = low;
            rarely = high;
        }
    }
    if (days < often)
        return SOFTCAT_OFTEN_USED;
    if (days > rarely)
        return SOFTCAT_RARELY_USED;
    return SOFTCAT_SOMETIMES_USED;
}

SOFTCAT GetUsageClass(const wchar_t* rule, INT64 lastUseTime, INT64 installTime)
{
    atl::CString trimmed(rule);
    trimmed.Trim();
    return GradeUsageDays(trimmed.c_str(), lastUseTime, installTime);
}

bool IsSuiteInstalledRecently(const wchar_t* rule, INT64 installed)
{
    int limitDays = kDefaultRarelyDays;
    if (const wchar_t* after = AfterRuleBar(rule ? rule : L""))
        limitDays = _wtoi(after);
    if (limitDays <= 0)
        return false;
    if (installed <= 0)
        return false;
    const INT64 age = Now() - installed;
    if (age <= 0)
        return false;
    return age / kSecondsPerDay < limitDays;
}

INT64 GetSuiteInstallTime()
{
    INT64 cached = g_suiteInstallTime.load();
    if (cached != 0)
        return cached;
    atl::UniqueRegKey key;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSuiteUninstallKey, 0, KEY_READ, key.put()) != ERROR_SUCCESS &&
        ::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSuiteUninstallKey, 0, KEY_READ | KEY_WOW64_64KEY,
                        key.put()) != ERROR_SUCCESS)
        return 0;
    FILETIME written = {};
    if (::RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, &written) != ERROR_SUCCESS ||
        written.dwLowDateTime == 0)
        return 0;
    ULARGE_INTEGER t;
    t.LowPart = written.dwLowDateTime;
    t.HighPart = written.dwHighDateTime;
    if (t.QuadPart <= kFileTimeOf1970)
        return 0;
    cached = static_cast<INT64>((t.QuadPart - kFileTimeOf1970) / 10000000ULL);
    g_suiteInstallTime.store(cached);
    return cached;
}

} // namespace varnolith

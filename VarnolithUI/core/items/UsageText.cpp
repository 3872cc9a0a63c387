#include "core/items/UsageText.h"

#include "core/items/SoftCatEntry.h"

#include <ctime>

namespace varnolith {

namespace {

const INT64 kSecondsPerDay = 24 * 60 * 60;
// The value kept programs carry in the texts of older callers.
const int kKeptGradeText = 7;

} // namespace

atl::CString GetUsageClassText(int grade)
{
    switch (grade) {
    case SOFTCAT_RARELY_USED:
        return L"几乎不用 建议清理";
    case SOFTCAT_SOMETIMES_USED:
        return L"偶尔使用 可以清理";
    case SOFTCAT_OFTEN_USED:
    case SOFTCAT_KEPT:
    case kKeptGradeText:
        return L"经常使用 建议保留";
    default:
        return atl::CString();
    }
}

atl::CString GetUsagePeriodText(INT64 lastUseTime, INT64 installTime)
{
    INT64 reference = lastUseTime != 0 && lastUseTime >= installTime ? lastUseTime : installTime;
    // Whole days, cut toward zero: a time ahead of the clock gives 0 or less.
    INT64 days = (_time64(nullptr) - reference) / kSecondsPerDay;
    if (days <= 7)
        return L"一周内";
    if (days <= 14)
        return L"两周内";
    return L"两周以前";
}

} // namespace varnolith

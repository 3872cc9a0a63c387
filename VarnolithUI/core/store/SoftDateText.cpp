#include "core/store/SoftDateText.h"

#include "core/store/CleanHistoryItem.h"

#include <ctime>

namespace varnolith {

bool LocalDateOf(INT64 seconds, int& year, int& month, int& day)
{
    const __time64_t t = static_cast<__time64_t>(seconds);
    std::tm local{};
    if (_localtime64_s(&local, &t) != 0)
        return false;
    year = local.tm_year + 1900;
    month = local.tm_mon + 1;
    day = local.tm_mday;
    return true;
}

atl::CString FormatCleanDate(const wchar_t* cleandate)
{
    int year = 0, month = 0, day = 0;
    if (!LocalDateOf(ReadCleanDate(cleandate), year, month, day))
        return atl::CString();
    return atl::FormatString(L"%d年%d月%d日", year, month, day);
}

atl::CString FormatInstallDate(INT64 installTime)
{
    int year = 0, month = 0, day = 0;
    if (installTime == 0 || !LocalDateOf(installTime, year, month, day))
        return atl::CString(L"未知");
    return atl::FormatString(L"%.4d/%.2d/%.2d安装", year, month, day);
}

} // namespace varnolith

#pragma once
// How much and how recently a program is used, as the windows word it.
#include "atl/CString.h"

#include <windows.h>

namespace varnolith {

// The text of a usage grade (rarely, sometimes, often used; a kept program
// reads as often used); the empty text for any other value.
atl::CString GetUsageClassText(int grade);

// "一周内", "两周内" or "两周以前": days since the last use, or since the
// installation when the last use is 0 or earlier than it. Seconds since
// 1970; a time in the future is within a week.
atl::CString GetUsagePeriodText(INT64 lastUseTime, INT64 installTime);

} // namespace varnolith

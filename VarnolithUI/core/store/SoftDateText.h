#pragma once
// Dates of the history and the program lists as the windows show them.
// Times come from settings files and the engine: one that has no local
// calendar date gives the list's text for an unknown date, never a failure.
#include "atl/CString.h"

namespace varnolith {

// The local calendar date of a time in seconds since 1970; FALSE when it
// has none (before 1970 or past the runtime's range).
bool LocalDateOf(INT64 seconds, int& year, int& month, int& day);

// A clean date ("cleandate", read as ReadCleanDate does) as "2013年11月5日",
// without leading zeros; empty when it has no local date.
atl::CString FormatCleanDate(const wchar_t* cleandate);

// An installation time as "2013/11/19安装"; "未知" for 0 and for a time
// without a local date.
atl::CString FormatInstallDate(INT64 installTime);

} // namespace varnolith

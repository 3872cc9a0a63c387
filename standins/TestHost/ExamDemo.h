#pragma once
// "VarnolithHost.exe exam": the suite's health check with the library's
// plug-in: examines with the sample configuration, prints the check item
// and each finding, ignores the first finding and fixes the rest, and
// prints what was cleaned, marked and reported.
#include <windows.h>

namespace host {

// 0 on success; 2 when the library hands out no plug-in, 3 when a suite
// file is missing or damaged or the examination fails, 4 when it hangs.
int RunExamDemo(HMODULE library);

} // namespace host

#pragma once
// "VarnolithHost.exe scan": counts the software worth cleaning through the
// library's scanner, as a suite component does, and prints what it found.
#include <windows.h>

namespace host {

// 0 on success; 3 when a suite file or the engine cannot be had, 4 when
// the scan does not finish.
int RunScanDemo(HMODULE library);

} // namespace host

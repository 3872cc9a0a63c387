#pragma once
// With nothing left for the health check to fix, the user is taken to the
// suite's own cleanup function instead.
#include <windows.h>

namespace varnolith {

// Starts <suite>\Corvane.exe with "/funname=varnolith" when it is trusted
// and gives the shell's result; nothing when it is missing. A refused one
// that exists ends the process.
HINSTANCE LaunchHostCleanup();

} // namespace varnolith

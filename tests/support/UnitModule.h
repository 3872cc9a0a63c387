#pragma once
// For tests that link the library's code (UNIT): the library's module
// handle, which its entry point would keep, is the real Varnolith.dll of
// the suite folder, so the library finds its folder, the suite folder and
// its dialog templates as it does in the suite.
#include <windows.h>

namespace vntest {

// Loads <suite>\Varnolith\Varnolith.dll (once) and makes it g_hModule.
bool UseLibraryModule();

} // namespace vntest

// Unit tests link the library's code into the test executable, which then
// stands in for the library: its folder is "the library's folder", and the
// suite folder is the parent of that. Tests that need a suite around the
// code run a copy of the executable inside a private suite (PrivateSuite.h).
#include <windows.h>

HMODULE g_hModule = ::GetModuleHandleW(nullptr);

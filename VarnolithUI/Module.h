#pragma once
#include <windows.h>

// The library's own module handle, kept by the entry point. Everything that
// needs the library's folder, a window class or a resource takes it from here.
// Executables that link the library's code directly (unit tests, benchmarks)
// leave it null, which names the executable itself.
extern HMODULE g_hModule;

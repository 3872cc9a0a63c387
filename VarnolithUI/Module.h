#pragma once
#include <windows.h>

// The library's own module handle, kept by the entry point. Everything that
// needs the library's folder, a window class or a resource takes it from here.
extern HMODULE g_hModule;

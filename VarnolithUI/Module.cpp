#include "Module.h"

// Set by the entry point. Defined with the library's code, not beside the
// entry point, so that test and benchmark programs linking that code can
// name the module the library lives in.
HMODULE g_hModule = nullptr;

#include "Module.h"

// Set by DllMain on process attach.
HMODULE g_hModule = nullptr;

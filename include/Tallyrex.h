#pragma once
// Tallyrex.dll, the suite's statistics library: one report address per event.
#include "VarnolithAbi.h"

typedef int(VN_API* PFN_ProcessStats)(const wchar_t* address);

#pragma once
// Tarnisver.dll, the suite's version library.
#include "VarnolithAbi.h"

// Non-zero for a beta build of the suite.
typedef int(VN_API* PFN_IsBetaVersion)();

#pragma once
// A second module that carries the error unit, as the suite's other modules
// do: what it sees of the process's error store.
#include "Interface/ZrTL.h"

extern "C" {
typedef ThreadErrorStore*(__cdecl* PFN_ProbeStore)();
typedef THREADERRORTYPE(__cdecl* PFN_ProbeSetAppError)(int code, const wchar_t* text);
typedef const wchar_t*(__cdecl* PFN_ProbeFormatLine)(int* code);
}

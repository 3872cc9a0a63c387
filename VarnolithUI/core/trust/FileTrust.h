#pragma once
// The trust gate: asked before the library loads a suite or engine library
// or starts one of the suite's programs.
#include <windows.h>

namespace varnolith {

class CTarnisBaseExportFuncs;

// Loads TarnisBase.dll from the suite folder once per process; TRUE only
// when that one attempt succeeded.
bool EnsureBaseDllLoaded();

// The base library's rating of a file; the level is written by the rating
// (TARNIS_TRUST_*). FALSE when no rating can be had.
bool GetFileTrustLevel(const CTarnisBaseExportFuncs& base, const wchar_t* path, int* level);

// TRUE when the base library is loaded and either the driver vouches for
// this process or the base library does not refuse the file.
bool IsFileTrusted(const wchar_t* path);

} // namespace varnolith

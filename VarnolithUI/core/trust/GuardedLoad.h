#pragma once
// Loading the suite libraries that the trust gate itself stands on.
#include <windows.h>

namespace varnolith {

// TRUE when the file carries a suite signature that verified (expiry passed
// or not); kind receives its SIGNKIND_*, -1 otherwise.
bool IsFileSignatureValid(const wchar_t* path, int* kind);

// Loads TarnisBase.dll or Tarnisutil.dll: a module already in the process
// without a check, otherwise only when the driver vouches for the process
// or the file's own signature (not the resource block) verifies.
HMODULE GuardedLoadLibrary(const wchar_t* path);

} // namespace varnolith

#pragma once
// Loading the suite libraries that the trust gate itself stands on.
#include "atl/UniqueHandle.h"

#include <windows.h>

namespace varnolith {

// The file opened so that nobody can write, delete or rename it while the
// handle lives: held from before a check until LoadLibraryW has mapped it,
// the file that was checked is the file that is loaded. Empty when the file
// cannot be opened so.
atl::UniqueFile HoldFileForLoad(const wchar_t* path);

// TRUE when the file carries a suite signature that verified (expiry passed
// or not); kind receives its SIGNKIND_*, -1 otherwise.
bool IsFileSignatureValid(const wchar_t* path, int* kind);

// Loads TarnisBase.dll or Tarnisutil.dll: a module already in the process
// without a check, otherwise only when the driver vouches for the process
// or the file's own signature (not the resource block) verifies.
HMODULE GuardedLoadLibrary(const wchar_t* path);

} // namespace varnolith

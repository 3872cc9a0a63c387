#pragma once
// Module paths, folders and files, as the trust gate and the bindings find
// the suite's libraries. The suite folder itself is GetSuiteInstallFolder.
#include "atl/CString.h"

#include <windows.h>

namespace varnolith {

// Full file name of a module (null: the process's executable); empty when
// it does not fit in maxChars characters.
atl::CString GetModulePath(HMODULE module, DWORD maxChars = 1024);
// The folder of the host process's executable, with a trailing backslash.
atl::CString GetHostExeFolder();

// TRUE when something of that name exists (file or folder).
bool FileExists(const wchar_t* path);

} // namespace varnolith

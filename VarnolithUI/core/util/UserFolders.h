#pragma once
// The user's standard folders, made when missing.
#include "atl/CString.h"

#include <windows.h>

namespace varnolith {

// CSIDL_APPDATA / CSIDL_COMMON_APPDATA, created when missing, with a
// trailing backslash. On failure the system's HRESULT and folder untouched.
HRESULT GetAppDataFolder(atl::CString& folder);
HRESULT GetCommonAppDataFolder(atl::CString& folder);

// Creates the folder with every missing parent; TRUE when SHCreateDirectory
// gives 0 (so an existing folder gives FALSE).
BOOL CreateFolder(const wchar_t* path);

} // namespace varnolith

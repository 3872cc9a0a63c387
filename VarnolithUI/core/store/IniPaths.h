#pragma once
// Where the component keeps its per-user settings and history:
// Corvane\Clean under the user's application-data folder.
#include "atl/CString.h"

namespace varnolith {

// The folder, with a trailing backslash, created when missing; from the
// "APPDATA" variable, or from the shell when that is empty, missing or not
// a full path. Empty when neither gives a folder.
atl::CString GetIniFolder();

// The files in it. Each path is built on first use (making the folder when
// missing) and kept for the life of the process.
atl::CString GetVarnolithIniPath();
atl::CString GetCleanLogIniPath();
atl::CString GetCleanLogExamIniPath();

} // namespace varnolith

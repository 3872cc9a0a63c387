#pragma once
// The suite's software manager Wareboss.exe, which downloads and installs a
// program by its key.
#include "atl/CString.h"

namespace varnolith {

// The folder of Wareboss.exe, without a trailing backslash: <suite>\Wareboss,
// or the Wareboss folder beside the suite's registered main program (App
// Paths of Corvane.exe). FALSE, folder untouched, when neither holds it.
BOOL FindWarebossExe(atl::CString& folder);

// Starts Wareboss.exe "/DOWNLOADSOFT=<key>" through the trust gate. Only a
// program key is passed on; anything else, or no software manager, starts
// nothing and looks at no file. TRUE when the program was started.
BOOL DownloadSoftByWareboss(const wchar_t* key);

} // namespace varnolith

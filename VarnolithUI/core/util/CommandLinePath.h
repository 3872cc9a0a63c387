#pragma once
// The file an uninstall command line or an icon source names: the key of the
// icon cache and the folder the detail window opens.
#include "atl/CString.h"

namespace varnolith {

// Lower-cased; what follows a leading "rundll32.exe " or "rundll32 " only;
// cut before the first " //", " --", " -" (when four places before its blank
// stands a "."), " %", " ," and ","; blanks trimmed. Everything after a comma
// goes, an icon index included.
atl::CString CommandLineToPath(const wchar_t* commandLine);

} // namespace varnolith

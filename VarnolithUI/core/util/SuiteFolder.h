#pragma once
// The suite's install folder: the library lives one folder below it.
#include "atl/CString.h"

namespace varnolith {

// This library's own folder, with a trailing backslash; empty when the
// module path cannot be read.
atl::CString GetLibraryFolder();

// This library's folder without its last component, with a trailing
// backslash; empty when the module path cannot be read.
atl::CString GetSuiteInstallFolder();

} // namespace varnolith

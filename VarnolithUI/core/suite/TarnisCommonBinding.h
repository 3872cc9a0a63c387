#pragma once
// TarnisCommon.dll, bound by name: the machine id and the restart request.
// Bound once for the life of the process and never freed; used from the
// user-interface thread.
#include "TarnisCommon.h"

namespace varnolith {

// Binds the library from the folder of the host process's executable (a
// refused file that exists ends the process), or looks its exports up again
// when a module is already bound. FALSE when there is no module.
bool LoadCommonLibExports();

// Binds the library from the given path and returns its common object; null
// when the path is missing, the library cannot be loaded or lacks
// GetTarnisCommonInstance (then the library is freed and forgotten).
ITarnisCommon* LoadTarnisCommonInstance(const wchar_t* path);

// The bound GetTarnisCommonInstance, or null.
PFN_GetTarnisCommonInstance GetBoundTarnisCommonInstance();

} // namespace varnolith

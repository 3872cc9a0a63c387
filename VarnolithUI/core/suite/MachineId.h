#pragma once
// The suite's machine id, from its common library; user-interface threads.
#include "atl/CString.h"

namespace varnolith {

// A copy of the id, read once it could be had; the empty text while the
// common library or its objects are unavailable (tried again next time).
// A refused common library that exists ends the process.
atl::CString GetMachineId();

} // namespace varnolith

#pragma once
// The suite's self-protection driver, which may vouch for a whole process.
#include <windows.h>

namespace varnolith {

// The driver's answer for a process id; 0 when the device cannot be opened
// or the request fails. Non-zero for the current process means the driver
// vouches for it.
DWORD QuerySelfProtectionDriver(DWORD processId);

// QuerySelfProtectionDriver for the current process, as every gate asks it.
bool DoesDriverVouchForProcess();

} // namespace varnolith

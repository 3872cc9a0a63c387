#include "core/trust/SelfProtectionDriver.h"

#include "TarnisSelfProtection.h"
#include "atl/UniqueHandle.h"

namespace varnolith {

DWORD QuerySelfProtectionDriver(DWORD processId)
{
    // Read-attributes access is all the query needs, and all the driver grants
    // to ordinary callers.
    atl::UniqueFile device(::CreateFileW(TARNIS_SELFPROTECTION_DEVICE, FILE_READ_ATTRIBUTES,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                         0, nullptr));
    if (!device)
        return 0;
    DWORD answer = 0;
    DWORD returned = 0;
    if (!::DeviceIoControl(device.get(), IOCTL_SELFPROTECTION_QUERY_PROCESS, &processId,
                           sizeof(processId), &answer, sizeof(answer), &returned, nullptr))
        return 0;
    return answer;
}

bool DoesDriverVouchForProcess()
{
    return QuerySelfProtectionDriver(::GetCurrentProcessId()) != 0;
}

} // namespace varnolith

#include "core/suite/MachineId.h"

#include "core/suite/TarnisCommonBinding.h"
#include "core/util/PathText.h"
#include "core/util/SuiteFolder.h"

namespace varnolith {

namespace {

const int kMachineIdChars = 520;

// Empty until one read gave an id.
atl::CString g_machineId;

} // namespace

atl::CString GetMachineId()
{
    if (!g_machineId.IsEmpty())
        return g_machineId;
    if (!GetBoundTarnisCommonInstance()) {
        LoadTarnisCommonInstance(JoinPath(GetSuiteInstallFolder(), L"TarnisCommon.dll").c_str());
        if (!GetBoundTarnisCommonInstance())
            LoadCommonLibExports();
        if (!GetBoundTarnisCommonInstance())
            return atl::CString();
    }
    ITarnisCommon* common = GetBoundTarnisCommonInstance()();
    ITarnisCommonInfo* info = common ? common->GetInfo() : nullptr;
    if (!info)
        return atl::CString();
    wchar_t id[kMachineIdChars] = {};
    info->GetMachineId(id, kMachineIdChars - 1);
    g_machineId = id;
    return g_machineId;
}

} // namespace varnolith

#include "core/suite/TarnisCommonBinding.h"

#include "atl/UniqueHandle.h"
#include "core/trust/TrustedLoad.h"
#include "core/util/ModuleExport.h"
#include "core/util/PathText.h"
#include "core/util/SuitePaths.h"

namespace varnolith {

namespace {

struct TarnisCommonExports {
    HMODULE module;
    PFN_GetTarnisCommonInstance getTarnisCommonInstance;
    PFN_TarnisCommonExport getTarnisProductHistoryManager;
    PFN_TarnisCommonExport createTarnisFireWareStateFunction;
    PFN_TarnisCommonExport getFireWallState;
    PFN_TarnisCommonExport createTarnisFireWareStateFunction2;
};

// Set once bound and kept for the life of the process.
TarnisCommonExports g_common = {};

void ResolveAll()
{
    HMODULE m = g_common.module;
    g_common.getTarnisCommonInstance = GetExport<PFN_GetTarnisCommonInstance>(m, "GetTarnisCommonInstance");
    g_common.getTarnisProductHistoryManager = GetExport<PFN_TarnisCommonExport>(m, "GetTarnisProductHistoryManager");
    g_common.createTarnisFireWareStateFunction =
        GetExport<PFN_TarnisCommonExport>(m, "CreateTarnisFireWareStateFunction");
    g_common.getFireWallState = GetExport<PFN_TarnisCommonExport>(m, "GetFireWallState");
    g_common.createTarnisFireWareStateFunction2 =
        GetExport<PFN_TarnisCommonExport>(m, "CreateTarnisFireWareStateFunction2");
}

} // namespace

bool LoadCommonLibExports()
{
    if (!g_common.module) {
        atl::CString path = JoinPath(GetHostExeFolder(), L"TarnisCommon.dll");
        // Even a vouched-for process may lack the file: no module, no exports
        // (a null module would look them up in the executable).
        g_common.module = LoadTrustedLibrary(path.c_str());
        if (!g_common.module)
            return false;
    }
    ResolveAll();
    return true;
}

ITarnisCommon* LoadTarnisCommonInstance(const wchar_t* path)
{
    if (!path || !FileExists(path))
        return nullptr;
    atl::UniqueModule module(LoadTrustedLibrary(path));
    if (!module)
        return nullptr;
    const auto getInstance = GetExport<PFN_GetTarnisCommonInstance>(module.get(), "GetTarnisCommonInstance");
    if (!getInstance) {
        // Nothing looked up in the module being freed stays bound.
        g_common = {};
        return nullptr;
    }
    g_common.module = module.release(); // bound for the life of the process
    g_common.getTarnisCommonInstance = getInstance;
    return getInstance();
}

PFN_GetTarnisCommonInstance GetBoundTarnisCommonInstance()
{
    return g_common.getTarnisCommonInstance;
}

} // namespace varnolith

#include "core/suite/PaviloProxyBinding.h"

#include "core/trust/TrustedLoad.h"
#include "core/util/ModuleExport.h"

namespace varnolith {

namespace {

// Set from the user-interface thread once bound; never released.
IPaviloProxy* g_paviloProxy = nullptr;

} // namespace

bool BindPaviloProxy(HMODULE module, IPaviloProxy** proxy)
{
    *proxy = nullptr;
    if (!module)
        return false;
    auto getProxy = GetExport<PFN_GetPaviloProxy>(module, "GetPaviloProxy");
    auto getCompat = GetExport<PFN_GetMiniUICompatible>(module, "GetMiniUICompatible");
    if (!getProxy || !getCompat)
        return false;
    IPaviloProxy* object = getProxy();
    void* compat = getCompat();
    if (auto getSkinManager = GetExport<PFN_GetChangeSkinManager>(module, "GetChangeSkinManager"))
        getSkinManager();
    if (!object || !compat)
        return false;
    *proxy = object;
    return true;
}

bool InitPaviloProxy(const wchar_t* path, IUnknown* uiEngine)
{
    if (g_paviloProxy)
        return true;
    if (!path || !uiEngine)
        return false;
    // The library stays loaded for the process, bound or not.
    HMODULE module = LoadTrustedLibrary(path);
    if (!module)
        return false;
    IPaviloProxy* proxy = nullptr;
    if (!BindPaviloProxy(module, &proxy))
        return false;
    g_paviloProxy = proxy;
    proxy->Init(uiEngine);
    return true;
}

IPaviloProxy* GetProcessPaviloProxy()
{
    return g_paviloProxy;
}

} // namespace varnolith

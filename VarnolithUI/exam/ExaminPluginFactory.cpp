#include "exam/ExaminPluginFactory.h"

#include "atl/NoThrow.h"
#include "exam/VarnolithExaminPlugin.h"

#include <new>

namespace varnolith {

HRESULT CExaminPluginFactory::CreatePlugin(int index, ITarnisExaminPlugin** out)
{
    if (!out)
        return E_POINTER;
    if (index != 0)
        return E_FAIL;
    *out = nullptr;
    return atl::NoThrowResult([&]() -> HRESULT {
        *out = new CVarnolithExaminPlugin;
        return S_OK;
    });
}

ITarnisExaminPluginFactory* CreateExaminPluginFactory()
{
    return new (std::nothrow) CExaminPluginFactory;
}

} // namespace varnolith

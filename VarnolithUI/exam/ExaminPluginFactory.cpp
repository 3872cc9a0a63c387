#include "exam/ExaminPluginFactory.h"

#include "exam/VarnolithExaminPlugin.h"

#include <new>

namespace varnolith {

HRESULT CExaminPluginFactory::CreatePlugin(int index, ITarnisExaminPlugin** out)
{
    if (!out)
        return E_POINTER;
    if (index != 0)
        return E_FAIL;
    try {
        *out = new CVarnolithExaminPlugin;
    } catch (...) {
        *out = nullptr;
    }
    return S_OK;
}

ITarnisExaminPluginFactory* CreateExaminPluginFactory()
{
    return new (std::nothrow) CExaminPluginFactory;
}

} // namespace varnolith

#include "site/SiteLookup.h"

namespace varnolith {

atl::ComPtr<PaviloUI::Isite> GetChildSite(IUnknown* parent, int id, BOOL deep)
{
    atl::ComPtr<PaviloUI::Isite> child;
    if (!parent)
        return child;
    atl::ComPtr<PaviloUI::Isite_element> container = atl::ComPtr<IUnknown>(parent).As<PaviloUI::Isite_element>();
    if (!container)
        return child;
    // Callers test the pointer: the framework gives null for a missing id.
    if (FAILED(container->GetChild(id, deep, child.Put())))
        child.Reset();
    return child;
}

} // namespace varnolith

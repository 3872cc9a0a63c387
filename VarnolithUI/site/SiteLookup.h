#pragma once
// Typed child lookups by control id: the child converted to the typed
// interface, or null when the parent is null or no container, the child
// is missing, or it lacks the interface. deep FALSE searches the direct
// children only.
#include "PaviloUI/PaviloUI.h"
#include "atl/ComPtr.h"

namespace varnolith {

atl::ComPtr<PaviloUI::Isite> GetChildSite(IUnknown* parent, int id, BOOL deep);

template <class I>
atl::ComPtr<I> GetChildAs(IUnknown* parent, int id, BOOL deep)
{
    return GetChildSite(parent, id, deep).template As<I>();
}

inline atl::ComPtr<PaviloUI::Isite_panel> GetChildPanel(IUnknown* parent, int id, BOOL deep)
{
    return GetChildAs<PaviloUI::Isite_panel>(parent, id, deep);
}
inline atl::ComPtr<PaviloUI::Isite_button> GetChildButton(IUnknown* parent, int id, BOOL deep)
{
    return GetChildAs<PaviloUI::Isite_button>(parent, id, deep);
}
inline atl::ComPtr<PaviloUI::Isite_list> GetChildList(IUnknown* parent, int id, BOOL deep)
{
    return GetChildAs<PaviloUI::Isite_list>(parent, id, deep);
}
inline atl::ComPtr<PaviloUI::Isite_image> GetChildImage(IUnknown* parent, int id, BOOL deep)
{
    return GetChildAs<PaviloUI::Isite_image>(parent, id, deep);
}
inline atl::ComPtr<PaviloUI::Isite_text> GetChildText(IUnknown* parent, int id, BOOL deep)
{
    return GetChildAs<PaviloUI::Isite_text>(parent, id, deep);
}

} // namespace varnolith

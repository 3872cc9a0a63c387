#pragma once
// Small element functions both faces share: showing, hiding and
// enabling an element.
#include "PaviloUI/PaviloUI.h"
#include "atl/CString.h"
#include "atl/ComPtr.h"


namespace varnolith {

// The element's own interface; null for null or an object that is no element.
atl::ComPtr<PaviloUI::Isite> SiteOf(IUnknown* element);
// Visible bit added (show) or removed, then Update(0); nothing for null.
void ShowSite(IUnknown* element, BOOL show);
// ShowSite on the parent's direct child of that id.
void ShowChildSite(IUnknown* parent, int id, BOOL show);
// Disabled bit removed (enable) or added, then Update(0).
void EnableSite(IUnknown* element, BOOL enable);

} // namespace varnolith

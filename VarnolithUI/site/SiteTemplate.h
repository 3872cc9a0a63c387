#pragma once
// Cloning list rows and pictures from template elements of a theme file.
// A clone lies in the template's parent, carries the template's data and
// class, and stays hidden like its template until the caller shows it.
#include "PaviloUI/PaviloUI.h"

namespace varnolith {

// E_INVALIDARG without an engine or a template; otherwise CreateSite's
// result, with the clone (one reference) in out on success.
HRESULT CreateSiteFromTemplate(PaviloUI::Isite_engine* engine, IUnknown* templ, PaviloUI::Isite_panel** out);
HRESULT CreateImageFromTemplate(PaviloUI::Isite_engine* engine, IUnknown* templ, PaviloUI::Isite_image** out);

// The pop-ups' clone: a panel asked for as Isite_control.
HRESULT CreateControlFromTemplate(PaviloUI::Isite_engine* engine, IUnknown* templ, PaviloUI::Isite_control** out);

} // namespace varnolith

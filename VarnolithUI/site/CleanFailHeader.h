#pragma once
// The list header of the clean-failure window (CleanFailWindow.xml), two
// titled columns in a 26-pixel strip, as the page's dialog and the pop-up
// build it.
#include "PaviloUI/PaviloUI.h"

namespace varnolith {

// popupForm: the pop-up's titles and column places (see ListHeaderLayout).
BOOL BuildCleanFailHeader(PaviloUI::Isite_engine* engine, PaviloUI::Isite_panel* container,
                          PaviloUI::Isite_list* list, PaviloUI::Isite_resource* resources, bool popupForm);

} // namespace varnolith

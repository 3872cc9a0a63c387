#pragma once
// The list of the clean-failure window (CleanFailWindow.xml) as the page's
// dialog and the pop-up fill it: the header, two titled columns in a
// 26-pixel strip, and each program's row. popupForm is the pop-up's: its
// titles and column places (see ListHeaderLayout) and its texts taken on
// any success of the table; the dialog takes them only on S_OK.
#include "PaviloUI/PaviloUI.h"
#include "VarnolithEng.h"

namespace varnolith {

BOOL BuildCleanFailHeader(PaviloUI::Isite_engine* engine, PaviloUI::Isite_panel* container,
                          PaviloUI::Isite_list* list, PaviloUI::Isite_resource* resources, bool popupForm);

// A row of the template, already in the list: laid across the list, the
// program's 16-pixel icon (or the default picture) 6 pixels in, its name 6
// pixels right of that, the fixed state text in "varnolith_title_desc".
// FALSE, the row left as cloned, when it has no icon place.
BOOL FillCleanFailRow(PaviloUI::Isite_engine* engine, PaviloUI::Isite_list* list, IUnknown* row,
                      IVarnolithSoftItem* item, PaviloUI::Isite_resource* resources, bool popupForm);

} // namespace varnolith

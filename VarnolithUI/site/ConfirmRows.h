#pragma once
// What the page's confirmation dialog and the reminder's confirmation
// pop-up fill alike in a row of ConfirmWindow.xml; where each part stands
// is each window's own.
#include "PaviloUI/PaviloUI.h"
#include "VarnolithEng.h"

namespace varnolith {

// A row's tick box: the check picture of the table, ticked, shown.
void PrepareConfirmCheck(IUnknown* box, PaviloUI::Isite_resource* resources);

// A program row: its 16-pixel icon over square (or the default picture
// moved there), its name, and its label in the category's style.
void FillConfirmProgramRow(PaviloUI::Isite_engine* engine, IUnknown* row, PaviloUI::Isite_resource* resources,
                           IVarnolithSoftItem* item, const RECT& square, const wchar_t* label, int category);

} // namespace varnolith

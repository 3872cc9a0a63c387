#pragma once
// The engine a dialog builds with when its caller gives none: the main
// page's, when there is a page. The page names its answer here once; the
// frame asks without knowing the page.
#include "PaviloUI/PaviloUI.h"

namespace varnolith {

using DialogEngineSource = PaviloUI::Isite_engine* (*)();

void SetDefaultDialogEngineSource(DialogEngineSource source);

// Null without a source or when the source has none.
PaviloUI::Isite_engine* DefaultDialogEngine();

} // namespace varnolith

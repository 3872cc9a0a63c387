#pragma once
// The creatable classes and the process-wide objects behind them.
#include "PaviloUI/PaviloUI.h"

#include <string>

namespace pv {

// Each with one reference for the caller.
PaviloUI::Isite_engine* NewEngine();
PaviloUI::Isite_loader* NewLoader();
PaviloUI::Isite_resource* NewResourceTable();

// Process-wide, never freed: every engine hands out the same ones.
PaviloUI::Isite_registry* TheRegistry();
PaviloUI::Isite_skin* TheSkinManager();

// The file a resource table of ours loaded; empty for a foreign table.
std::wstring TablePath(PaviloUI::Isite_resource* table);

} // namespace pv

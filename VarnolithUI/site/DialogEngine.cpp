/*
 * Keeps one process-wide callback that names the default engine and asks it anew on each call.
 */
#include "site/DialogEngine.h"

namespace varnolith {

namespace {

DialogEngineSource g_source = nullptr;

} // namespace

void SetDefaultDialogEngineSource(DialogEngineSource source)
{
    g_source = source;
}

PaviloUI::Isite_engine* DefaultDialogEngine()
{
    return g_source ? g_source() : nullptr;
}

} // namespace varnolith

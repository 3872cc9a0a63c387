// Module-wide objects whose construction order matters. They live in this one
// translation unit so that the order below is the order of construction, and
// unload destroys them in reverse.
#include "ModuleInit.h"

#include "core/sign/ZrErrObj.h"
#include "core/suite/UtilShellHelper.h"
#include "core/trust/TarnisPublicDLLHelper.h"
#include "core/util/IconCache.h"

namespace varnolith {

// Texts used when VARIANT values are turned into text.
const wchar_t* const kTextTrue = L"true";
const wchar_t* const kTextFalse = L"false";

// The suite-library wrappers: empty tables, nothing loaded until first use.
CTarnisBaseExportFuncs g_tarnisBaseFuncs;
CTarnisConfExportFuncs g_tarnisConfFuncs;
CTarnisUtilExportFuncs g_tarnisUtilFuncs;

// Made on first use; unload destroys them, and the cache every icon with it.
std::unique_ptr<CIconCache> g_iconCache;
std::unique_ptr<CUtilShellHelper> g_utilShellHelper;

// This module's membership of the process's error store: the last thing
// load does, the first thing unload undoes.
ErrorStoreAttachment g_errorStore;

} // namespace varnolith

// Module-wide objects whose construction order matters. They live in this one
// translation unit so that the order below is the order of construction, and
// unload destroys them in reverse.
#include "ModuleInit.h"

#include "core/TarnisPublicDLLHelper.h"

namespace varnolith {

// Texts used when VARIANT values are turned into text.
const wchar_t* const kTextTrue = L"true";
const wchar_t* const kTextFalse = L"false";

// The suite-library wrappers: empty tables, nothing loaded until first use.
CTarnisBaseExportFuncs g_tarnisBaseFuncs;
CTarnisConfExportFuncs g_tarnisConfFuncs;
CTarnisUtilExportFuncs g_tarnisUtilFuncs;

} // namespace varnolith

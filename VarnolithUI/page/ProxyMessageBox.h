#pragma once
// The suite's own message box, reached through the framework proxy, and
// the orderly end of the host process after a fatal condition of the page.
#include "atl/CString.h"

#include <windows.h>

namespace varnolith {

// The text the page shows when its theme or engine cannot be loaded.
extern const wchar_t* const kPageDamagedText;

// The id of the button pressed; -1 when there is no proxy or no box.
int ProxyMessageBox(HWND owner, const wchar_t* text, UINT flags);

// The maker's web site, and the share page of a finished clean.
atl::CString GetMakerSiteUrl();
atl::CString GetSharePageUrl();

// Shows text (when the suite's box is there), opens the maker's web site
// and ends the process with exit code 0.
[[noreturn]] void ExitWithFatalError(HWND owner, const wchar_t* text);

} // namespace varnolith

#pragma once
// The dialogs of the frame (site/SiteDialogFrame.h) open in the
// process: the page ends them when the host destroys it while they run.
#include <windows.h>

namespace varnolith {

// A frame dialog has started (WM_INITDIALOG) or ends (WM_DESTROY).
void NoteOpenSiteDialog(HWND hwnd);
void ForgetOpenSiteDialog(HWND hwnd);

// Ends every frame dialog open on this thread with IDCANCEL, as if its
// window were closed without an answer; the innermost first.
void CancelOpenSiteDialogs();

} // namespace varnolith

#pragma once
// Finding and driving another process's dialogs, e.g. a message box shown by
// a child case: the null graphics driver still makes real windows that these
// calls reach.
#include <windows.h>

#include <string>

namespace vntest {

// The first visible-or-not top-level window of the process with that
// caption, waited for up to timeoutMs; null when none came.
HWND WaitForProcessWindow(DWORD pid, const wchar_t* caption, DWORD timeoutMs);
// The same for a dialog or message box once it is shown: the dialog manager
// shows it only after its WM_INITDIALOG, where a message box sets its texts
// and removes the buttons it does not use. Its caption alone comes earlier.
HWND WaitForProcessDialog(DWORD pid, const wchar_t* caption, DWORD timeoutMs);
// A message box's text: the longest text of its static controls.
std::wstring MessageBoxText(HWND box);
// TRUE when the dialog has a button with that id.
bool HasDialogButton(HWND box, int id);
// Presses the dialog's button with that id, as a click does.
bool PressDialogButton(HWND box, int id);

} // namespace vntest

#pragma once
// The handle of the last modeless pop-up shown by any process that loaded
// this library, kept in the library's shared data section "varnolit". Any
// process can write that section, so a handle read from it is trusted only
// after IsOurReminderWindow.
#include <windows.h>

namespace varnolith {

// The window property the reminder window sets on itself; a window without
// it is not raised as a reminder.
extern const wchar_t* const kReminderWndProp;

HWND GetSharedPopWnd();
void SetSharedPopWnd(HWND hwnd);
// Clears the shared handle only while it still names hwnd: a newer pop-up,
// of this process or another, keeps its place.
void ClearSharedPopWnd(HWND hwnd);

// TRUE when hwnd is a live dialog window carrying kReminderWndProp whose
// process runs a program from the suite folder.
bool IsOurReminderWindow(HWND hwnd);

} // namespace varnolith

#pragma once
// The lifecycle messages a window of ours believes. Any thread or process
// may send or post any message to a window it can find; only the system
// makes the real creation and destruction messages, on the window's own
// thread. So:
// - a creation message is believed once, while the window's creation call
//   runs (WindowBinding);
// - a destruction message only once DestroyWindow has begun for the window
//   or one of its ancestors: a CBT hook on the window's thread sees each
//   real start of a destruction (owned windows get their own);
// - a guard subclass, kept the window's outermost layer, answers every
//   other lifecycle message itself (0), so that neither our object nor the
//   framework's layer under it sees one; a message hook of the thread
//   blanks those that come through the queue, and a WM_QUIT aimed at one of
//   our windows.
// Everything here runs on the window's thread.
#include <windows.h>

namespace atl {

bool IsLifecycleMessage(UINT msg);

// Once per delivery: the guard judges what passes it, the base procedure
// only what came before the guard stood.
bool IsBelievedLifecycle(HWND hwnd, UINT msg) noexcept;

// At binding: the thread's hooks (shared by its windows) and the window's
// guard. TRUE when the guard subclass stands.
bool GuardWindow(HWND hwnd) noexcept;
// After another layer subclassed the window: the guard on top again. TRUE
// when it stands.
bool KeepGuardOutermost(HWND hwnd) noexcept;
// At the window's real WM_NCDESTROY.
void UnguardWindow(HWND hwnd) noexcept;

} // namespace atl

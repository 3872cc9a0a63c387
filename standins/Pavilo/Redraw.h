#pragma once
// When a window draws again. What changed is gathered per window and handed
// to Windows at most once a frame, as a compositing framework draws: the
// changes of a burst (the many timers of an animation, a list built row by
// row) between two frames make one WM_PAINT of their rectangles alone.
#include <windows.h>

namespace pv {

// One frame: what changes now is drawn this long after the first change.
constexpr DWORD kFrameMs = 16;

// hwnd draws area again in ms at the latest (a movie's next frame), or at
// the next frame. From a thread other than the window's, it is asked at once.
void DrawAgain(HWND hwnd, const RECT& area, DWORD ms = kFrameMs);

} // namespace pv

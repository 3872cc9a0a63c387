#pragma once
// What is on the screen where a window's client area is, for the
// screenshot tests that run on an X desktop of their own.
#include "WindowCapture.h"

#include <string>

namespace vntest {

// The demo host's capture, for the screenshot tests too.
using host::Capture;
using host::CaptureClient;
using host::SaveCapturePng;

// Smoothed text shows in shades of its colour, not in the colour itself:
// the pixels in box of blue text (far more blue than red), and of grey
// text (dark, red, green and blue alike).
int CountBlueInk(const Capture& cap, const RECT& box);
int CountGreyInk(const Capture& cap, const RECT& box);

// <build>\screenshots\ (made when missing).
std::wstring ScreenshotDir();
// The dialog at the size of its window XML, painted, then captured once the
// colour that shows it is painted is on the screen; saved as name.png under
// ScreenshotDir().
Capture ShowAndCapture(HWND hwnd, int width, int height, const RECT& probe, DWORD probeColour, const wchar_t* name);

} // namespace vntest

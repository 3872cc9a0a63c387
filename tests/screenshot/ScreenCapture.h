#pragma once
// What is on the (virtual X) screen over a window's client area, for the
// screenshot tests: the pixels to check, and the same picture saved as PNG
// for people to look at.
#include <windows.h>

#include <string>
#include <vector>

namespace vntest {

struct Capture {
    int width = 0, height = 0;
    std::vector<DWORD> pixels; // 0x00RRGGBB
    DWORD At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
    // Pixels of that colour in [left, right) x [top, bottom), clipped to the capture.
    int CountIn(const RECT& box, DWORD colour) const;
    // Pixels of any other colour there.
    int CountNotIn(const RECT& box, DWORD colour) const;
};

// The client area as the screen shows it; saved as PNG at png (through
// GDI+, which the caller has started) when png is not empty.
Capture CaptureClient(HWND hwnd, const std::wstring& png = std::wstring());

} // namespace vntest

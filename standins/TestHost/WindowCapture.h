#pragma once
// What is on the screen where a window's client area is, and its PNG: the
// demo host's tour and the screenshot tests take their pictures with it.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace host {

struct Capture {
    int width = 0, height = 0;
    std::vector<DWORD> pixels; // 0x00RRGGBB
    DWORD At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
    // Pixels of that colour in [left, right) x [top, bottom).
    int CountIn(const RECT& box, DWORD colour) const;
    // Pixels of any other colour there.
    int CountNotIn(const RECT& box, DWORD colour) const;
    // Distinct colours, for a test that the capture is not blank.
    size_t Colours() const;
};

Capture CaptureClient(HWND hwnd);
// What draw(dc) paints into a 32-bit bitmap of width x height.
Capture CaptureDrawing(int width, int height, const std::function<void(HDC)>& draw);
// Writes the capture as a PNG (GDI+ is started here when needed); TRUE
// when the file was written.
bool SaveCapturePng(const Capture& cap, const std::wstring& path);

} // namespace host

/*
 * Copies a window's client area from the screen into a pixel array and counts colours in boxes of
 * it. CaptureClient reads the screen itself at the client's position, so a window lying on top is
 * captured too. Both counts clip their box to that picture.
 */
#include "ScreenCapture.h"

#include "core/util/BitmapSave.h"

#include <algorithm>

namespace vntest {

int Capture::CountIn(const RECT& box, DWORD colour) const
{
    int n = 0;
    for (LONG y = std::max<LONG>(box.top, 0); y < box.bottom && y < height; ++y)
        for (LONG x = std::max<LONG>(box.left, 0); x < box.right && x < width; ++x)
            n += At(x, y) == colour;
    return n;
}

int Capture::CountNotIn(const RECT& box, DWORD colour) const
{
    const LONG w = std::min<LONG>(box.right, width) - std::max<LONG>(box.left, 0);
    const LONG h = std::min<LONG>(box.bottom, height) - std::max<LONG>(box.top, 0);
    // A box wholly outside the capture gives 0 - 0.
    return (w > 0 && h > 0 ? w * h : 0) - CountIn(box, colour);
}

Capture CaptureClient(HWND hwnd, const std::wstring& png)
{
    Capture cap;
    RECT client{};
    ::GetClientRect(hwnd, &client);
    POINT origin{0, 0};
    ::ClientToScreen(hwnd, &origin);
    cap.width = client.right;
    cap.height = client.bottom;
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = cap.width;
    // A negative height makes the bitmap top-down, so row 0 is the top one, as At expects.
    bi.bmiHeader.biHeight = -cap.height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = ::CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(mem, dib);
    ::BitBlt(mem, 0, 0, cap.width, cap.height, screen, origin.x, origin.y, SRCCOPY);
    ::GdiFlush();
    auto* p = static_cast<DWORD*>(bits);
    cap.pixels.assign(p, p + cap.width * cap.height);
    // The fourth byte carries no colour and is cleared so that pixels compare equal to plain
    // 0x00RRGGBB values.
    for (DWORD& px : cap.pixels)
        px &= 0xFFFFFF;
    ::SelectObject(mem, old);
    if (!png.empty())
        varnolith::SaveBitmapAsPng(png.c_str(), dib);
    ::DeleteObject(dib);
    ::DeleteDC(mem);
    ::ReleaseDC(nullptr, screen);
    return cap;
}

} // namespace vntest

#include "ScreenCapture.h"

#include "MessagePump.h"
#include "PrivateSuite.h"
#include "SuiteTest.h"

#include <gdiplus.h>

#include <algorithm>

#include <set>

namespace vntest {

int Capture::CountIn(const RECT& box, DWORD colour) const
{
    int n = 0;
    for (LONG y = box.top; y < box.bottom && y < height; ++y)
        for (LONG x = box.left; x < box.right && x < width; ++x)
            n += At(x, y) == colour;
    return n;
}

int Capture::CountNotIn(const RECT& box, DWORD colour) const
{
    const LONG w = std::min<LONG>(box.right, width) - std::max<LONG>(box.left, 0);
    const LONG h = std::min<LONG>(box.bottom, height) - std::max<LONG>(box.top, 0);
    return (w > 0 && h > 0 ? w * h : 0) - CountIn(box, colour);
}

size_t Capture::Colours() const
{
    return std::set<DWORD>(pixels.begin(), pixels.end()).size();
}

Capture CaptureClient(HWND hwnd)
{
    Capture cap;
    RECT client{};
    ::GetClientRect(hwnd, &client);
    POINT origin{0, 0};
    ::ClientToScreen(hwnd, &origin);
    cap.width = client.right;
    cap.height = client.bottom;
    if (cap.width <= 0 || cap.height <= 0)
        return Capture{};
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = cap.width;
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
    for (DWORD& px : cap.pixels)
        px &= 0xFFFFFF;
    ::SelectObject(mem, old);
    ::DeleteObject(dib);
    ::DeleteDC(mem);
    ::ReleaseDC(nullptr, screen);
    return cap;
}

bool SaveCapturePng(const Capture& cap, const std::wstring& path)
{
    if (cap.pixels.empty())
        return false;
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok)
        return false;
    bool saved = false;
    {
        std::vector<DWORD> rows(cap.pixels);
        for (DWORD& px : rows)
            px |= 0xFF000000;
        Gdiplus::Bitmap bitmap(cap.width, cap.height, cap.width * 4, PixelFormat32bppARGB,
                               reinterpret_cast<BYTE*>(rows.data()));
        // The PNG encoder of GDI+.
        const CLSID png = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
        saved = bitmap.Save(path.c_str(), &png, nullptr) == Gdiplus::Ok;
    }
    Gdiplus::GdiplusShutdown(token);
    return saved;
}

std::wstring ScreenshotDir()
{
    std::wstring dir = SuiteDir() + L"..\\screenshots\\";
    MakeFolders(dir);
    return dir;
}

Capture ShowAndCapture(HWND hwnd, int width, int height, const RECT& probe, DWORD probeColour, const wchar_t* name)
{
    RECT frame{0, 0, width, height};
    ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongPtrW(hwnd, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongPtrW(hwnd, GWL_EXSTYLE)));
    ::SetWindowPos(hwnd, HWND_TOP, 60, 60, frame.right - frame.left, frame.bottom - frame.top, SWP_SHOWWINDOW);
    ::InvalidateRect(hwnd, nullptr, TRUE);
    ::UpdateWindow(hwnd);
    Capture cap;
    PumpUntil(
        [&] {
            cap = CaptureClient(hwnd);
            return cap.width >= width && cap.CountIn(probe, probeColour) > 0;
        },
        10000);
    cap = CaptureClient(hwnd);
    SaveCapturePng(cap, ScreenshotDir() + name + L".png");
    return cap;
}

} // namespace vntest

#include "WindowCapture.h"

#include "atl/UniqueHandle.h"

#include <gdiplus.h>

#include <algorithm>
#include <functional>
#include <set>

namespace host {

namespace {

struct ScreenDc {
    HDC dc = ::GetDC(nullptr);
    ~ScreenDc()
    {
        if (dc)
            ::ReleaseDC(nullptr, dc);
    }
};

struct MemoryDc {
    explicit MemoryDc(HDC like) : dc(::CreateCompatibleDC(like)) {}
    ~MemoryDc()
    {
        if (dc)
            ::DeleteDC(dc);
    }
    HDC dc;
};

class GdiplusSession {
public:
    GdiplusSession()
    {
        Gdiplus::GdiplusStartupInput input;
        m_ok = Gdiplus::GdiplusStartup(&m_token, &input, nullptr) == Gdiplus::Ok;
    }
    ~GdiplusSession()
    {
        if (m_ok)
            Gdiplus::GdiplusShutdown(m_token);
    }
    bool Ok() const { return m_ok; }

private:
    ULONG_PTR m_token = 0;
    bool m_ok = false;
};

} // namespace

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
    return (w > 0 && h > 0 ? w * h : 0) - CountIn(box, colour);
}

size_t Capture::Colours() const
{
    return std::set<DWORD>(pixels.begin(), pixels.end()).size();
}

Capture CaptureDrawing(int width, int height, const std::function<void(HDC)>& draw)
{
    Capture cap;
    if (width <= 0 || height <= 0)
        return cap;
    ScreenDc screen;
    MemoryDc mem(screen.dc);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    atl::UniqueBitmap dib(::CreateDIBSection(mem.dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!screen.dc || !mem.dc || !dib || !bits)
        return cap;
    HGDIOBJ old = ::SelectObject(mem.dc, dib.get());
    draw(mem.dc);
    ::GdiFlush();
    cap.width = width;
    cap.height = height;
    auto* p = static_cast<DWORD*>(bits);
    cap.pixels.assign(p, p + cap.width * cap.height);
    for (DWORD& px : cap.pixels)
        px &= 0xFFFFFF;
    ::SelectObject(mem.dc, old);
    return cap;
}

Capture CaptureClient(HWND hwnd)
{
    RECT client{};
    ::GetClientRect(hwnd, &client);
    POINT origin{0, 0};
    ::ClientToScreen(hwnd, &origin);
    ScreenDc screen;
    if (!screen.dc)
        return Capture();
    return CaptureDrawing(client.right, client.bottom, [&](HDC dc) {
        ::BitBlt(dc, 0, 0, client.right, client.bottom, screen.dc, origin.x, origin.y, SRCCOPY);
    });
}

bool SaveCapturePng(const Capture& cap, const std::wstring& path)
{
    if (cap.pixels.empty())
        return false;
    GdiplusSession gdiplus;
    if (!gdiplus.Ok())
        return false;
    std::vector<DWORD> rows(cap.pixels);
    for (DWORD& px : rows)
        px |= 0xFF000000;
    Gdiplus::Bitmap bitmap(cap.width, cap.height, cap.width * 4, PixelFormat32bppARGB,
                           reinterpret_cast<BYTE*>(rows.data()));
    // The PNG encoder of GDI+.
    const CLSID png = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
    return bitmap.Save(path.c_str(), &png, nullptr) == Gdiplus::Ok;
}

} // namespace host

#include "core/util/WndImage.h"

#include "core/util/BitmapSave.h"

namespace varnolith {

atl::UniqueBitmap CaptureWndImage(HWND hwnd)
{
    RECT client{};
    if (!hwnd || !::GetClientRect(hwnd, &client))
        return atl::UniqueBitmap();
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    if (width <= 0 || height <= 0)
        return atl::UniqueBitmap();
    atl::UniqueWindowDC windowDc(hwnd);
    if (!windowDc.get())
        return atl::UniqueBitmap();
    atl::UniqueMemDC memDc(windowDc.get());
    atl::UniqueBitmap bitmap(::CreateCompatibleBitmap(windowDc.get(), width, height));
    if (!memDc.get() || !bitmap)
        return atl::UniqueBitmap();
    {
        // Deselected before the bitmap is handed out.
        atl::SelectObjectScope select(memDc.get(), bitmap.get());
        if (!::StretchBlt(memDc.get(), 0, 0, width, height, windowDc.get(), 0, 0, width, height, SRCCOPY))
            return atl::UniqueBitmap();
    }
    return bitmap;
}

BOOL SaveWndImage(HBITMAP bitmap, const wchar_t* path, int format)
{
    switch (format) {
    case WND_IMAGE_BMP:
        return SaveBitmapAsBmp(path, bitmap);
    case WND_IMAGE_JPEG:
        return SaveBitmapAsJpeg(path, bitmap);
    case WND_IMAGE_PNG:
        return SaveBitmapAsPng(path, bitmap);
    default:
        return FALSE;
    }
}

} // namespace varnolith

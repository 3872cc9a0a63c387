#pragma once
// A window's client area as a bitmap, and the bitmap saved as an image file.
#include "atl/UniqueHandle.h"

#include <windows.h>

namespace varnolith {

enum WND_IMAGE_FORMAT : int {
    WND_IMAGE_BMP = 0,
    WND_IMAGE_JPEG = 1,
    WND_IMAGE_PNG = 2,
};

// A device-dependent bitmap of the client area as it is on the window's
// device context now, at 1:1; empty when the window has no client area or
// a step fails.
atl::UniqueBitmap CaptureWndImage(HWND hwnd);

// The saver of that format (GDI+, started by the host); FALSE without
// saving for any other format.
BOOL SaveWndImage(HBITMAP bitmap, const wchar_t* path, int format);

} // namespace varnolith

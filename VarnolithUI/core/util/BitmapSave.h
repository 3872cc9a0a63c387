#pragma once
// A device bitmap saved as an image file through GDI+, which the host
// process has started (the library never starts or shuts it down).
#include <windows.h>

namespace varnolith {

// TRUE when GDI+ saved the file with the installed encoder of that type;
// FALSE without GDI+ or without an encoder.
BOOL SaveBitmapAsBmp(const wchar_t* path, HBITMAP bitmap);
BOOL SaveBitmapAsPng(const wchar_t* path, HBITMAP bitmap);
BOOL SaveBitmapAsJpeg(const wchar_t* path, HBITMAP bitmap);

} // namespace varnolith

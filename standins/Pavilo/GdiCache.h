#pragma once
// The painter's fonts, brushes and pens, made once per look and kept until
// the module unloads: a paint asks for them by style, never makes its own.
#include <windows.h>

#include <string>

namespace pv {

HFONT CachedFont(int size, bool bold, bool underline, const std::wstring& face);
HBRUSH CachedBrush(COLORREF color);
HPEN CachedPen(int width, COLORREF color);

} // namespace pv

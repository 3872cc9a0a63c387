#pragma once
// An icon written as a single-image .ico file (32-bit colour and its mask),
// the form the cleanup history keeps a removed program's icon in.
#include <windows.h>

namespace varnolith {

// TRUE when the file was created and written whole; a file that could not
// be written whole is removed again.
BOOL SaveIconToFile(HICON icon, const wchar_t* path);

} // namespace varnolith

#pragma once
// Whether a theme file path may be used.
#include <windows.h>

namespace varnolith {

// FALSE for null; TRUE when the path contains "\THEMES\" in any letter case
// (the file is not tested then); otherwise whether the file exists. Only
// the first 1027 characters are looked at for the folder name.
BOOL IsThemeFileValid(const wchar_t* path);

} // namespace varnolith

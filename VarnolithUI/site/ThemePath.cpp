#include "site/ThemePath.h"

#include <cwchar>

namespace varnolith {

BOOL IsThemeFileValid(const wchar_t* path)
{
    if (!path)
        return FALSE;
    wchar_t upper[1028] = {};
    size_t n = 0;
    while (n < 1027 && path[n])
        ++n;
    std::wmemcpy(upper, path, n);
    upper[n] = L'\0';
    ::CharUpperBuffW(upper, static_cast<DWORD>(n));
    if (std::wcsstr(upper, L"\\THEMES\\"))
        return TRUE;
    return ::GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

} // namespace varnolith

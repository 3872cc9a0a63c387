#include "core/trust/TrustedShell.h"

#include "core/trust/TrustedLoad.h"

#include <shellapi.h>

namespace varnolith {

HINSTANCE ShellExecuteTrusted(const wchar_t* path, HWND owner, const wchar_t* parameters, int show)
{
    if (!path || !RequireTrustedFile(path))
        return nullptr;
    return ::ShellExecuteW(owner, L"open", path, parameters, nullptr, show);
}

} // namespace varnolith

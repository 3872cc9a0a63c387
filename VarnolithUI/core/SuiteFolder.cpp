#include "core/SuiteFolder.h"

#include "Module.h"

#include <vector>

namespace varnolith {

atl::CString GetSuiteInstallFolder()
{
    std::vector<wchar_t> buf(MAX_PATH);
    for (;;) {
        DWORD n = ::GetModuleFileNameW(g_hModule, buf.data(), static_cast<DWORD>(buf.size()));
        if (n == 0)
            return atl::CString();
        if (n < buf.size())
            break;
        buf.resize(buf.size() * 2);
    }
    atl::CString path(buf.data());
    // Drop the file name, then the library's own folder.
    for (int i = 0; i < 2; ++i) {
        int slash = path.ReverseFind(L'\\');
        if (slash < 0)
            return atl::CString();
        path = path.Left(slash);
    }
    path += L'\\';
    return path;
}

} // namespace varnolith

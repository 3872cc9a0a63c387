#include "core/util/SuitePaths.h"

#include "core/util/PathText.h"

#include <vector>

namespace varnolith {

atl::CString GetModulePath(HMODULE module, DWORD maxChars)
{
    std::vector<wchar_t> buf(maxChars + 1, L'\0');
    DWORD n = ::GetModuleFileNameW(module, buf.data(), maxChars + 1);
    if (n == 0 || n > maxChars)
        return atl::CString();
    return atl::CString(buf.data(), n);
}

atl::CString GetHostExeFolder()
{
    return GetFolderOf(GetModulePath(nullptr));
}

bool FileExists(const wchar_t* path)
{
    return path && *path && ::GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

} // namespace varnolith

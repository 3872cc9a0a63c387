#include "core/util/SuitePaths.h"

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

atl::CString GetFolderOf(const atl::CString& path)
{
    int slash = path.ReverseFind(L'\\');
    if (slash < 0)
        return atl::CString();
    return path.Left(slash + 1);
}

atl::CString GetHostExeFolder()
{
    return GetFolderOf(GetModulePath(nullptr));
}

atl::CString JoinPath(const atl::CString& folder, const wchar_t* name)
{
    atl::CString path = folder;
    if (!path.IsEmpty() && path.back() != L'\\')
        path += L'\\';
    path += name ? name : L"";
    return path;
}

bool FileExists(const wchar_t* path)
{
    return path && *path && ::GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

} // namespace varnolith

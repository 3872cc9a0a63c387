#include "core/util/UserFolders.h"

#include <shlobj.h>

namespace varnolith {

namespace {

HRESULT GetShellFolder(int csidl, atl::CString& folder)
{
    wchar_t buf[MAX_PATH] = {};
    HRESULT hr = ::SHGetFolderPathW(nullptr, csidl | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, buf);
    if (FAILED(hr))
        return hr;
    folder = buf;
    if (folder.IsEmpty() || folder.back() != L'\\')
        folder += L'\\';
    return S_OK;
}

} // namespace

HRESULT GetAppDataFolder(atl::CString& folder)
{
    return GetShellFolder(CSIDL_APPDATA, folder);
}

HRESULT GetCommonAppDataFolder(atl::CString& folder)
{
    return GetShellFolder(CSIDL_COMMON_APPDATA, folder);
}

BOOL CreateFolder(const wchar_t* path)
{
    return path && ::SHCreateDirectory(nullptr, path) == 0;
}

} // namespace varnolith

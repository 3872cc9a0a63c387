#include "core/util/PathText.h"

namespace varnolith {

atl::CString GetFolderOf(const atl::CString& path)
{
    int slash = path.ReverseFind(L'\\');
    if (slash < 0)
        return atl::CString();
    return path.Left(slash + 1);
}

atl::CString JoinPath(const atl::CString& folder, const wchar_t* name)
{
    atl::CString path = folder;
    if (!path.IsEmpty() && path.back() != L'\\')
        path += L'\\';
    path += name ? name : L"";
    return path;
}

atl::CString GetFileNamePart(const wchar_t* path)
{
    atl::CString text(path);
    int slash = text.ReverseFind(L'\\');
    return slash < 0 ? text : text.Mid(slash + 1);
}

atl::CString QuotePath(const wchar_t* path)
{
    atl::CString text(L"\"");
    text += path ? path : L"";
    text += L'"';
    return text;
}

} // namespace varnolith

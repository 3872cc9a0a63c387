#include "core/util/SoftIconLoader.h"

#include "Module.h"
#include "core/util/SuitePaths.h"
#include "core/util/Wow64FsRedirectionOff.h"

#include <shellapi.h>
#include <shlwapi.h>

#include <cwchar>

namespace varnolith {

namespace {

// Index -3 asks for the program's own icon only at the large size.
const int kIndexOwnIconOnly = -3;

// "path" or "path,index" into the file and the icon index; separators that
// repeat the one before them and every double quote are dropped.
void SplitIconKey(const atl::CString& key, atl::CString& path, int& index)
{
    path = key;
    index = 0;
    int comma = path.ReverseFind(L',');
    if (comma >= 0) {
        index = _wtoi(path.Mid(comma + 1).c_str());
        path = path.Left(comma);
    }
    if (path.Find(L"//") >= 0 || path.Find(L"\\\\") >= 0) {
        atl::CString single;
        for (int i = 0; i < path.GetLength(); ++i) {
            wchar_t c = path[i];
            if (i > 0 && (c == L'/' || c == L'\\') && c == path[i - 1])
                continue;
            single += c;
        }
        path = single;
    }
    path.Replace(L"\"", L"");
}

// ExtractIconW gives 1 for a file that holds no icons at all.
HICON ExtractOne(const atl::CString& path, int index)
{
    HICON icon = ::ExtractIconW(g_hModule, path.c_str(), static_cast<UINT>(index));
    return reinterpret_cast<UINT_PTR>(icon) > 1 ? icon : nullptr;
}

HICON LoadIconFile(const atl::CString& path, int size)
{
    return static_cast<HICON>(::LoadImageW(nullptr, path.c_str(), IMAGE_ICON, size, size, LR_LOADFROMFILE));
}

HICON ExtractOfSize(const atl::CString& path, int index, int size, IWowOsInfo* wow)
{
    HICON icon = nullptr;
    UINT id = 0;
    CWow64FsRedirectionOff redirectionOff(wow);
    UINT got = ::PrivateExtractIconsW(path.c_str(), index, size, size, &icon, &id, 1, LR_LOADFROMFILE);
    if (got == 0 || got == 0xFFFFFFFF)
        return nullptr;
    return icon;
}

// The icon a file's type gives when the file itself has none of that size.
HICON LoadFallbackIcon(const atl::CString& path, int index, int size, IWowOsInfo* wow)
{
    atl::CString ext = ::PathFindExtensionW(path.c_str());
    if (ext.IsEmpty()) {
        DWORD attributes = ::GetFileAttributesW(path.c_str());
        bool folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
        ext = folder ? L"?dir" : L"?RES";
    }

    HICON icon = nullptr;
    if (index != kIndexOwnIconOnly) {
        icon = ExtractOne(path, index);
    } else if (ext.CompareNoCase(L".exe") == 0 && size == 32) {
        icon = ExtractOne(path, 0);
    } else if (ext.CompareNoCase(L".ico") == 0) {
        icon = LoadIconFile(path, size);
    } else if (ext.CompareNoCase(L"?RES") == 0 || ext.CompareNoCase(L".ime") == 0) {
        if (size == 32)
            icon = ExtractOne(path, 0);
        if (!icon)
            icon = LoadIconFile(path, size);
    }
    if (icon)
        return icon;

    SHFILEINFOW info = {};
    UINT flags = SHGFI_ICON | (size != 32 ? SHGFI_SMALLICON : 0);
    CWow64FsRedirectionOff redirectionOff(wow);
    if (::SHGetFileInfoW(path.c_str(), 0, &info, sizeof(info), flags) == 0)
        return nullptr;
    return info.hIcon;
}

} // namespace

bool IsIconFilePath(const wchar_t* source, IWowOsInfo* wow)
{
    if (!source || !*source || ::PathIsRelativeW(source) ||
        atl::CString(::PathFindExtensionW(source)).CompareNoCase(L".ico") != 0)
        return false;
    CWow64FsRedirectionOff redirectionOff(wow);
    const DWORD attributes = ::GetFileAttributesW(source);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool LoadSoftIcon(const atl::CString& key, IWowOsInfo* wow, int size, atl::UniqueIcon& icon, bool wholePath)
{
    atl::CString path = key;
    int index = 0;
    if (!wholePath)
        SplitIconKey(key, path, index);
    {
        CWow64FsRedirectionOff redirectionOff(wow);
        if (!FileExists(path.c_str()))
            return false;
    }
    HICON loaded = ExtractOfSize(path, index, size, wow);
    if (!loaded)
        loaded = LoadFallbackIcon(path, index, size, wow);
    icon.reset(loaded);
    return true;
}

} // namespace varnolith

/*
 * Saves and locates the icon file of a history entry, and tests keys before they become part of a
 * path. Saving and looking up share one folder beside CleanLog.ini, but saving creates it when
 * missing while the lookup gives an empty path. Both accept a plain key; IsProgramKey is the
 * narrower test for callers that need digits.
 */
#include "core/store/HistoryIconFile.h"

#include "core/store/IniPaths.h"
#include "core/util/IconCache.h"
#include "core/util/IconFile.h"
#include "core/util/PathText.h"
#include "core/util/SuitePaths.h"
#include "core/util/UserFolders.h"

#include <cwchar>

namespace varnolith {

BOOL SaveHistoryIconFile(IVarnolithSoftItem* item, const wchar_t* key)
{
    if (!item || !IsPlainSoftKey(key))
        return FALSE;
    HICON icon = GetSoftIcon(item->GetIconPath(), GetIconCache(), 32);
    if (!icon)
        return FALSE;
    const atl::CString folder = GetHistoryIconFolder();
    if (folder.IsEmpty())
        return FALSE;
    if (!FileExists(folder.c_str()))
        CreateFolder(folder.c_str());
    return SaveIconToFile(icon, (folder + key + L".ico").c_str());
}

atl::CString GetHistoryIconFolder()
{
    const atl::CString folder = GetFolderOf(GetCleanLogIniPath());
    // The trailing backslash lets both users append the key directly: key 123 ends as
    // Varnolith\123.ico.
    return folder.IsEmpty() ? folder : JoinPath(folder, L"Varnolith\\");
}

atl::CString GetHistoryIconPath(const wchar_t* id)
{
    const atl::CString folder = GetHistoryIconFolder();
    if (folder.IsEmpty() || !IsPlainSoftKey(id) || !FileExists(folder.c_str()))
        return atl::CString();
    return folder + id + L".ico";
}

bool IsPlainSoftKey(const wchar_t* key)
{
    if (!key || !*key)
        return false;
    return !std::wcspbrk(key, L"\\/:") && !std::wcsstr(key, L"..");
}

bool IsProgramKey(const wchar_t* key)
{
    if (!key)
        return false;
    // Skips one minus sign at most: "-12" passes, while "-" and "--1" fail.
    if (*key == L'-')
        ++key;
    if (!*key)
        return false;
    for (; *key; ++key) {
        if (*key < L'0' || *key > L'9')
            return false;
    }
    return true;
}

} // namespace varnolith

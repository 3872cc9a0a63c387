#include "core/store/CleanHistory.h"

#include "core/items/SoftItemProps.h"
#include "core/store/HistoryIconFile.h"
#include "core/store/IniPaths.h"
#include "core/store/IniProfile.h"
#include "core/util/SuitePaths.h"

#include <ctime>
#include <cwchar>

namespace varnolith {

const wchar_t* const kHistoryNameKey = L"name";
const wchar_t* const kHistoryDateKey = L"cleandate";
const wchar_t* const kHistoryUrlKey = L"url";

BOOL WriteCleanHistoryEntry(IVarnolithSoftItem* item)
{
    const wchar_t* key = item ? item->GetKey() : nullptr;
    if (!key || !*key)
        return FALSE;
    const atl::CString path = GetCleanLogIniPath();
    const atl::CString cleanDate = atl::FormatString(L"%I64d", static_cast<INT64>(_time64(nullptr)));
    const wchar_t* name = item->GetName();
    if (!WriteIniString(path.c_str(), key, kHistoryNameKey, name ? name : L""))
        return FALSE;
    WriteIniString(path.c_str(), key, kHistoryDateKey, cleanDate.c_str());
    SaveHistoryIconFile(item, key);
    const atl::CString url = ReadSoftText(item, SOFTPROP_URL);
    WriteIniString(path.c_str(), key, kHistoryUrlKey, url.c_str());
    return TRUE;
}

atl::CString GetHistoryIconFolder()
{
    const atl::CString folder = GetFolderOf(GetCleanLogIniPath());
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

} // namespace varnolith

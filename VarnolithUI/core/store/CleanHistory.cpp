/*
 * Writes the history section of one cleaned program, named by the item's key. The name is written
 * first and decides the result; the date, icon and url follow, and a failure of one of these does
 * not change the TRUE returned.
 */
#include "core/store/CleanHistory.h"

#include "core/items/SoftItemProps.h"
#include "core/store/HistoryIconFile.h"
#include "core/store/IniPaths.h"
#include "core/store/IniProfile.h"

#include <ctime>

namespace varnolith {

const wchar_t* const kHistoryNameKey = L"name";
const wchar_t* const kHistoryDateKey = L"cleandate";
const wchar_t* const kHistoryUrlKey = L"url";

BOOL WriteCleanHistoryEntry(IVarnolithSoftItem* item)
{
    const wchar_t* key = item ? item->GetKey() : nullptr;
    if (!IsIniName(key))
        return FALSE;
    const atl::CString path = GetCleanLogIniPath();
    const atl::CString cleanDate = atl::FormatString(L"%I64d", static_cast<INT64>(_time64(nullptr)));
    const wchar_t* name = item->GetName();
    // A missing name becomes empty text, because WriteIniString takes a null value as a request to
    // delete the key.
    if (!WriteIniString(path.c_str(), key, kHistoryNameKey, name ? name : L""))
        return FALSE;
    WriteIniString(path.c_str(), key, kHistoryDateKey, cleanDate.c_str());
    SaveHistoryIconFile(item, key);
    const atl::CString url = ReadSoftText(item, SOFTPROP_URL);
    WriteIniString(path.c_str(), key, kHistoryUrlKey, url.c_str());
    return TRUE;
}

} // namespace varnolith

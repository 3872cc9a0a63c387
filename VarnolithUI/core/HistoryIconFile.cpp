#include "core/HistoryIconFile.h"

#include "core/CleanHistory.h"
#include "core/IconCache.h"
#include "core/IconFile.h"
#include "core/SuitePaths.h"
#include "core/UserFolders.h"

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

} // namespace varnolith

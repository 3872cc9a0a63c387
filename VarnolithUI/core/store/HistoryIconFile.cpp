#include "core/store/HistoryIconFile.h"

#include "core/store/CleanHistory.h"
#include "core/util/IconCache.h"
#include "core/util/IconFile.h"
#include "core/util/SuitePaths.h"
#include "core/util/UserFolders.h"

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

#include "core/HistoryIconFile.h"

#include "core/CleanHistory.h"

namespace varnolith {

// The icon comes from the shared icon cache and is written by the icon-file
// writer; until those are part of the library no icon is saved and the
// history entry stands without one, as it does for a program without icon.
BOOL SaveHistoryIconFile(IVarnolithSoftItem* item, const wchar_t* key)
{
    if (!item || !IsPlainSoftKey(key))
        return FALSE;
    return FALSE;
}

} // namespace varnolith

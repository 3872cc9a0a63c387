#pragma once
// The icon file of a history entry: the program's 32-pixel icon saved as
// <history icon folder>\<key>.ico.
#include "VarnolithEng.h"

namespace varnolith {

// Saves the icon when the item's icon source gives one and the key is a
// plain key; TRUE when the file was written.
BOOL SaveHistoryIconFile(IVarnolithSoftItem* item, const wchar_t* key);

} // namespace varnolith

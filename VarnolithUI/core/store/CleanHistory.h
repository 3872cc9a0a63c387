#pragma once
// The cleanup history: CleanLog.ini, one section per cleaned program (the
// section name is its key) with "name", "cleandate" (seconds since 1970,
// UTC) and "url"; the program's icon saved beside it as
// Varnolith\<key>.ico. Written by the main page and the reminder window.
#include "VarnolithEng.h"
#include "atl/CString.h"
#include "core/store/HistoryIconFile.h"

namespace varnolith {

extern const wchar_t* const kHistoryNameKey;  // "name"
extern const wchar_t* const kHistoryDateKey;  // "cleandate"
extern const wchar_t* const kHistoryUrlKey;   // "url"

// Records the clean of the program now: its section (a program cleaned
// again overwrites its own) and its icon file when the icon can be had.
// FALSE when the item's key is no name or the section could not be written.
BOOL WriteCleanHistoryEntry(IVarnolithSoftItem* item);

} // namespace varnolith

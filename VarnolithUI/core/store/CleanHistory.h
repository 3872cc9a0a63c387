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
// FALSE when the item has no key or the section could not be written.
BOOL WriteCleanHistoryEntry(IVarnolithSoftItem* item);

// The folder of the history icons: CleanLog.ini's folder + "Varnolith\".
atl::CString GetHistoryIconFolder();

// The icon file of a history entry, <folder><id>.ico, for a reader: empty
// when the folder does not exist or the id is not a plain key. The file
// itself may be missing.
atl::CString GetHistoryIconPath(const wchar_t* id);

// A key that may name a file of its own: not empty, no path separator,
// no ":" and no "..".
bool IsPlainSoftKey(const wchar_t* key);

} // namespace varnolith

#pragma once
// The icon file of a history entry: the program's 32-pixel icon saved as
// <history icon folder>\<key>.ico.
#include "VarnolithEng.h"
#include "atl/CString.h"

namespace varnolith {

// The folder of the history icons: CleanLog.ini's folder + "Varnolith\".
atl::CString GetHistoryIconFolder();

// The icon file of a history entry, <folder><id>.ico, for a reader: empty
// when the folder does not exist or the id is not a plain key. The file
// itself may be missing.
atl::CString GetHistoryIconPath(const wchar_t* id);

// A key that may name a file of its own: not empty, no path separator,
// no ":" and no "..".
bool IsPlainSoftKey(const wchar_t* key);

// A program key as the engine gives them: decimal digits, an optional
// leading "-". Only such a key goes into a command line or a file name that
// a reader of CleanLog.ini (which any program of the user can write) builds.
bool IsProgramKey(const wchar_t* key);

// Saves the icon when the item's icon source gives one and the key is a
// plain key; TRUE when the file was written.
BOOL SaveHistoryIconFile(IVarnolithSoftItem* item, const wchar_t* key);

} // namespace varnolith

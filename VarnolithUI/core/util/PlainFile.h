#pragma once
// Files and folders in a place other users may write, taken only for what
// they are there: never through a junction or a link, never a second name of
// a file kept elsewhere.
#include "atl/UniqueHandle.h"

#include <windows.h>

namespace varnolith {

// A file opened for reading without following a link, when its handle says
// it is a plain file: no folder, no reparse point, and one name only (a hard
// link planted there may be a file of the user's). Empty otherwise; info
// receives what the handle says.
atl::UniqueFile OpenPlainFile(const wchar_t* path, BY_HANDLE_FILE_INFORMATION* info);

// A folder held open without following a link, sharing reading and writing
// but not deleting, so that nobody can rename or replace it while it is
// held. Empty when it is no folder or a reparse point (a junction or a
// link), by its name or by its handle: some systems mark a linked folder in
// one of the two only.
atl::UniqueFile HoldPlainFolder(const wchar_t* path);

} // namespace varnolith

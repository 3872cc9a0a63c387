#pragma once
// A folder tree packed into one ZIP archive, for the feedback tool.
#include "atl/CString.h"

#include <windows.h>

namespace varnolith {

// Packs the source folder into archiveFolder\archiveName (the folder made
// when missing; an empty folder is the current directory) and turns
// archiveFolder into the archive's path. Entry names are relative to the
// source folder, with backslashes; each subfolder has an entry of its own.
// Files that cannot be read are left out, and so is every junction or link
// (file or folder), which is never followed. FALSE when the archive could
// not be created or written.
BOOL ZipFolderTo(const wchar_t* sourceFolder, const wchar_t* archiveName, atl::CString& archiveFolder);

} // namespace varnolith

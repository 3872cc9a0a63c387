#pragma once
// A folder tree packed into one ZIP archive, for the feedback tool.
#include "atl/CString.h"

#include <windows.h>

#include <vector>

namespace varnolith {

// What a walk takes from a tree other users may write, whatever it holds:
// no file larger than this, and no more than the budget in all.
inline constexpr ULONGLONG kZipLargestFile = 64ull << 20;
inline constexpr ULONGLONG kZipBudget = 256ull << 20;

// A top-level entry made from memory.
struct ZipMemoryFile {
    atl::CString name;
    std::vector<BYTE> data;
};

struct ZipFolderOptions {
    // Written first; a file or folder at the top of the tree with one of
    // their names (ignoring case) is left out and left alone.
    std::vector<ZipMemoryFile> memoryFiles;
    // FALSE: the memory files alone, nothing of the folder.
    bool packFolder = true;
};

// Packs the source folder into archiveFolder\archiveName (the folder made
// when missing; an empty folder is the current directory) and turns
// archiveFolder into the archive's path. Entry names are relative to the
// source folder, with backslashes; each subfolder has an entry of its own.
// The tree is taken as it is and never through a link: every folder is held
// open while it is walked (so nobody can rename or replace it) and left out
// when it is a junction or link; every file is opened without following a
// link and left out when its handle shows a reparse point or a second name
// (a hard link), and so is a file that cannot be read. A file larger than
// kZipLargestFile is left out unread, and one that would take what was
// packed beyond kZipBudget is left out too. FALSE when the archive could
// not be created or written.
BOOL ZipFolderTo(const wchar_t* sourceFolder, const wchar_t* archiveName, atl::CString& archiveFolder);
BOOL ZipFolderTo(const wchar_t* sourceFolder, const wchar_t* archiveName, atl::CString& archiveFolder,
                 const ZipFolderOptions& options);

} // namespace varnolith

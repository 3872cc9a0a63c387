#include "core/util/ZipFolder.h"

#include "atl/UniqueHandle.h"
#include "core/util/PathText.h"
#include "core/util/PlainFile.h"
#include "core/util/UserFolders.h"
#include "core/util/ZipArchiveWriter.h"

namespace varnolith {

namespace {

bool IsDotEntry(const wchar_t* name)
{
    return ::lstrcmpW(name, L".") == 0 || ::lstrcmpW(name, L"..") == 0;
}

atl::CString FullPath(const wchar_t* path)
{
    DWORD n = ::GetFullPathNameW(path, 0, nullptr, nullptr);
    if (n == 0)
        return atl::CString(path);
    std::vector<wchar_t> buffer(n + 1, L'\0');
    n = ::GetFullPathNameW(path, n + 1, buffer.data(), nullptr);
    return n == 0 ? atl::CString(path) : atl::CString(buffer.data(), n);
}

struct ZipWalk {
    CZipArchiveWriter archive;
    // The archive itself when it sits inside the tree: never read back into it.
    atl::CString archiveFullPath;
    // Top-level names the memory files took.
    const std::vector<ZipMemoryFile>* taken = nullptr;
    ULONGLONG packed = 0;
};

bool IsTakenName(const ZipWalk& walk, const wchar_t* name)
{
    for (const ZipMemoryFile& file : *walk.taken) {
        if (::lstrcmpiW(file.name.c_str(), name) == 0)
            return true;
    }
    return false;
}

// A file of the tree, when it is one to take: a plain file with one name,
// within the largest size and what is left of the budget. Its size is the
// handle's, not what the folder's listing said.
void AddTreeFile(ZipWalk& walk, const atl::CString& name, const atl::CString& path)
{
    if (FullPath(path.c_str()).CompareNoCase(walk.archiveFullPath.c_str()) == 0)
        return;
    BY_HANDLE_FILE_INFORMATION info;
    atl::UniqueFile file = OpenPlainFile(path.c_str(), &info);
    if (!file)
        return;
    const ULONGLONG size = (static_cast<ULONGLONG>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    if (size > kZipLargestFile || walk.packed + size > kZipBudget)
        return;
    walk.packed += size;
    walk.archive.AddFile(name, file.get(), size, ZipEntryFacts{info.ftLastWriteTime, info.dwFileAttributes});
}

// One level of the walk, over a folder the caller holds; prefix is the
// folder's entry name ("" at the top).
void ZipFolder(ZipWalk& walk, const atl::CString& folder, const atl::CString& prefix)
{
    WIN32_FIND_DATAW found = {};
    atl::UniqueFind find(::FindFirstFileW(JoinPath(folder, L"*.*").c_str(), &found));
    if (!find)
        return;
    do {
        if (IsDotEntry(found.cFileName))
            continue;
        // Junctions and links are never followed: the source folder is one
        // ordinary users may write, and a link back into it would make the
        // walk endless, a link out of it would send folders that are not
        // the scan data.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
            continue;
        if (prefix.IsEmpty() && IsTakenName(walk, found.cFileName))
            continue;
        atl::CString name = prefix.IsEmpty() ? atl::CString(found.cFileName) : prefix + L"\\" + found.cFileName;
        atl::CString path = JoinPath(folder, found.cFileName);
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // Held while it is walked: what is found in it stays in it.
            atl::UniqueFile held = HoldPlainFolder(path.c_str());
            if (!held)
                continue;
            walk.archive.AddFolder(name, ZipEntryFacts{found.ftLastWriteTime, found.dwFileAttributes});
            ZipFolder(walk, path, name);
        } else {
            AddTreeFile(walk, name, path);
        }
    } while (::FindNextFileW(find.get(), &found));
}

} // namespace

BOOL ZipFolderTo(const wchar_t* sourceFolder, const wchar_t* archiveName, atl::CString& archiveFolder)
{
    return ZipFolderTo(sourceFolder, archiveName, archiveFolder, ZipFolderOptions());
}

BOOL ZipFolderTo(const wchar_t* sourceFolder, const wchar_t* archiveName, atl::CString& archiveFolder,
                 const ZipFolderOptions& options)
{
    if (!sourceFolder || !*sourceFolder || !archiveName || !*archiveName)
        return FALSE;
    if (!archiveFolder.IsEmpty())
        CreateFolder(archiveFolder.c_str());
    const atl::CString archivePath = JoinPath(archiveFolder, archiveName);

    ZipWalk walk;
    walk.taken = &options.memoryFiles;
    bool created = walk.archive.Create(archivePath.c_str());
    if (created) {
        walk.archiveFullPath = FullPath(archivePath.c_str());
        FILETIME now;
        ::GetSystemTimeAsFileTime(&now);
        for (const ZipMemoryFile& file : options.memoryFiles) {
            walk.archive.AddMemoryFile(file.name, file.data.data(), file.data.size(),
                                       ZipEntryFacts{now, FILE_ATTRIBUTE_ARCHIVE});
            walk.packed += file.data.size();
        }
        atl::UniqueFile held = options.packFolder ? HoldPlainFolder(sourceFolder) : atl::UniqueFile();
        if (held)
            ZipFolder(walk, sourceFolder, atl::CString());
    }
    bool written = created && walk.archive.Close();
    if (created && !written) {
        // What is left of it would not open: the caller sends no archive.
        ::DeleteFileW(archivePath.c_str());
    }
    archiveFolder = archivePath;
    return written ? TRUE : FALSE;
}

} // namespace varnolith

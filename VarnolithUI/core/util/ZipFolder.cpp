#include "core/util/ZipFolder.h"

#include "atl/UniqueHandle.h"
#include "core/util/PathText.h"
#include "core/util/UserFolders.h"
#include "core/util/ZipArchiveWriter.h"

#include <vector>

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
};

// One level of the walk; prefix is the entry name of folder ("" at the top).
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
        atl::CString name = prefix.IsEmpty() ? atl::CString(found.cFileName) : prefix + L"\\" + found.cFileName;
        atl::CString path = JoinPath(folder, found.cFileName);
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            walk.archive.AddFolder(name, found);
            ZipFolder(walk, path, name);
        } else if (FullPath(path.c_str()).CompareNoCase(walk.archiveFullPath.c_str()) != 0) {
            walk.archive.AddFile(name, path.c_str(), found);
        }
    } while (::FindNextFileW(find.get(), &found));
}

} // namespace

BOOL ZipFolderTo(const wchar_t* sourceFolder, const wchar_t* archiveName, atl::CString& archiveFolder)
{
    if (!sourceFolder || !*sourceFolder || !archiveName || !*archiveName)
        return FALSE;
    if (!archiveFolder.IsEmpty())
        CreateFolder(archiveFolder.c_str());
    const atl::CString archivePath = JoinPath(archiveFolder, archiveName);

    ZipWalk walk;
    bool created = walk.archive.Create(archivePath.c_str());
    if (created) {
        walk.archiveFullPath = FullPath(archivePath.c_str());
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

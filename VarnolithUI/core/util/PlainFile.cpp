#include "core/util/PlainFile.h"

namespace varnolith {

atl::UniqueFile OpenPlainFile(const wchar_t* path, BY_HANDLE_FILE_INFORMATION* info)
{
    *info = {};
    atl::UniqueFile file(::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                       OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_SEQUENTIAL_SCAN,
                                       nullptr));
    if (!file || !::GetFileInformationByHandle(file.get(), info))
        return atl::UniqueFile();
    if ((info->dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ||
        info->nNumberOfLinks != 1)
        return atl::UniqueFile();
    return file;
}

atl::UniqueFile HoldPlainFolder(const wchar_t* path)
{
    atl::UniqueFile folder(::CreateFileW(path, FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                         FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!folder || !::GetFileInformationByHandle(folder.get(), &info))
        return atl::UniqueFile();
    // Asked by name once it is held: the name can no longer be given to
    // something else.
    const DWORD byName = ::GetFileAttributesW(path);
    if (byName == INVALID_FILE_ATTRIBUTES)
        return atl::UniqueFile();
    const DWORD both = byName & info.dwFileAttributes, either = byName | info.dwFileAttributes;
    if (!(both & FILE_ATTRIBUTE_DIRECTORY) || (either & FILE_ATTRIBUTE_REPARSE_POINT))
        return atl::UniqueFile();
    return folder;
}

} // namespace varnolith

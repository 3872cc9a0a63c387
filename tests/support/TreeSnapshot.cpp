#include "TreeSnapshot.h"

#include "StandinEnv.h"
#include "SuiteTest.h"
#include "atl/UniqueHandle.h"

#include <algorithm>

namespace vntest {

namespace {

void Walk(const std::wstring& folder, const std::wstring& below, std::vector<std::string>& lines)
{
    WIN32_FIND_DATAW found;
    atl::UniqueFind find(::FindFirstFileW((folder + L"\\*").c_str(), &found));
    if (!find)
        return;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..")
            continue;
        const std::wstring path = folder + L"\\" + name;
        const ULONGLONG size = (static_cast<ULONGLONG>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
        std::string line = Narrow(below + name) + " attributes " + std::to_string(found.dwFileAttributes) +
                           " size " + std::to_string(size) + " written " +
                           std::to_string(found.ftLastWriteTime.dwHighDateTime) + ":" +
                           std::to_string(found.ftLastWriteTime.dwLowDateTime);
        const bool folderEntry = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (!folderEntry && size <= (1u << 20))
            line += " contents " + ReadFileText(path);
        lines.push_back(line);
        if (folderEntry && !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            Walk(path, below + name + L"\\", lines);
    } while (::FindNextFileW(find.get(), &found));
}

} // namespace

std::vector<std::string> TreeSnapshot(const std::wstring& folder)
{
    std::vector<std::string> lines;
    Walk(folder, L"", lines);
    std::sort(lines.begin(), lines.end());
    return lines;
}

bool MakeSparseFile(const std::wstring& path, ULONGLONG size)
{
    atl::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return false;
    DWORD done = 0;
    // Where the system has no sparse files the size is all the same.
    ::DeviceIoControl(file.get(), FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &done, nullptr);
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(size);
    return ::SetFilePointerEx(file.get(), end, nullptr, FILE_BEGIN) && ::SetEndOfFile(file.get());
}

} // namespace vntest

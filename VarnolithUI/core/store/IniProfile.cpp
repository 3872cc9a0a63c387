#include "core/store/IniProfile.h"

#include "core/util/SuitePaths.h"
#include "core/util/UserFolders.h"

#include <windows.h>

namespace varnolith {

namespace {

const DWORD kFirstBuffer = 2048;
// Far beyond any real settings file; ends the growing if the API misbehaves.
const DWORD kLargestBuffer = 1u << 24;

bool HasPath(const wchar_t* path)
{
    return path && *path;
}

// Reads with a buffer that grows until the answer is shorter than the
// mark of a cut answer (size - cutBy).
std::vector<wchar_t> ReadWhole(const wchar_t* path, const wchar_t* section, const wchar_t* key, DWORD cutBy,
                               DWORD* length)
{
    std::vector<wchar_t> buf;
    for (DWORD size = kFirstBuffer;; size *= 2) {
        buf.assign(size, L'\0');
        const DWORD n = ::GetPrivateProfileStringW(section, key, L"", buf.data(), size, path);
        if (n < size - cutBy || size >= kLargestBuffer) {
            *length = n < size ? n : size - 1;
            return buf;
        }
    }
}

// A line break in a name or value would start a line of its own in the file.
atl::CString OneLine(const wchar_t* text)
{
    atl::CString line(text);
    for (wchar_t& ch : line) {
        if (ch == L'\r' || ch == L'\n')
            ch = L' ';
    }
    return line;
}

// A missing file is started with a UTF-16 byte-order mark, which the
// profile functions keep; an existing one keeps its encoding.
void StartUnicodeFile(const wchar_t* path)
{
    HANDLE file = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    const BYTE bom[2] = {0xFF, 0xFE};
    DWORD written = 0;
    ::WriteFile(file, bom, sizeof(bom), &written, nullptr);
    ::CloseHandle(file);
}

} // namespace

atl::CString ReadIniString(const wchar_t* path, const wchar_t* section, const wchar_t* key)
{
    if (!HasPath(path) || !section || !key)
        return atl::CString();
    DWORD length = 0;
    std::vector<wchar_t> buf = ReadWhole(path, section, key, 1, &length);
    return atl::CString(buf.data(), length);
}

std::vector<atl::CString> ReadIniNames(const wchar_t* path, const wchar_t* section)
{
    std::vector<atl::CString> names;
    if (!HasPath(path))
        return names;
    DWORD length = 0;
    std::vector<wchar_t> buf = ReadWhole(path, section, nullptr, 2, &length);
    const wchar_t* p = buf.data();
    const wchar_t* end = p + length;
    while (p < end && *p) {
        atl::CString name(p);
        p += name.size() + 1;
        names.push_back(std::move(name));
    }
    return names;
}

bool WriteIniString(const wchar_t* path, const wchar_t* section, const wchar_t* key, const wchar_t* value)
{
    if (!HasPath(path) || !section)
        return false;
    const atl::CString sectionLine = OneLine(section);
    const atl::CString keyLine = OneLine(key);
    const atl::CString valueLine = OneLine(value);
    if (value) {
        const atl::CString folder = GetFolderOf(path);
        if (!folder.IsEmpty() && !FileExists(folder.c_str()))
            CreateFolder(folder.c_str());
        StartUnicodeFile(path);
    }
    return ::WritePrivateProfileStringW(sectionLine.c_str(), key ? keyLine.c_str() : nullptr,
                                        value ? valueLine.c_str() : nullptr, path) != FALSE;
}

} // namespace varnolith

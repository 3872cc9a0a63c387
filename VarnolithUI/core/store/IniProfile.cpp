#include "core/store/IniProfile.h"

#include "atl/UniqueHandle.h"
#include "core/util/PathText.h"
#include "core/util/SuitePaths.h"
#include "core/util/UserFolders.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>

namespace varnolith {

namespace {

const DWORD kFirstBuffer = 2048;
// Far beyond any real settings file; ends the growing if the API misbehaves.
const DWORD kLargestBuffer = 1u << 24;

bool HasPath(const wchar_t* path)
{
    return path && *path;
}

// Fills the part of a name list's buffer the profile functions do not
// write; no name holds it.
const wchar_t kUnwritten = L'\xFFFF';

// Reads into text, a buffer that grows until the answer is shorter than the
// mark of a cut answer (size - cutBy). With an unwritten mark, a buffer
// written to its last character counts as cut too: Wine counts a name list
// whose first name is empty as no characters at all. Each larger buffer
// replaces the one before (what it held is read again), so a long value
// costs twice its length at most, and the text keeps the buffer it was read
// into, without a copy. Returns the answer's length.
DWORD ReadWhole(const wchar_t* path, const wchar_t* section, const wchar_t* key, DWORD cutBy, wchar_t unwritten,
                atl::CString& text)
{
    for (DWORD size = kFirstBuffer * 2;; size *= 2) {
        text = atl::CString();
        text.resize(size, unwritten);
        const DWORD n = ::GetPrivateProfileStringW(section, key, L"", &text[0], size, path);
        const bool full = unwritten && text[size - 1] != unwritten;
        if ((n < size - cutBy && !full) || size >= kLargestBuffer)
            return n < size ? n : size - 1;
    }
}

// The profile functions trim names: one without a character that is not
// blank reads back as none.
bool HasNonBlank(const wchar_t* p, const wchar_t* end)
{
    return std::any_of(p, end, [](wchar_t ch) { return !std::iswspace(ch); });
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
    atl::UniqueFile file(::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return;
    const BYTE bom[2] = {0xFF, 0xFE};
    DWORD written = 0;
    ::WriteFile(file.get(), bom, sizeof(bom), &written, nullptr);
}

} // namespace

bool IsIniName(const wchar_t* name)
{
    return name && HasNonBlank(name, name + wcslen(name));
}

atl::CString ReadIniString(const wchar_t* path, const wchar_t* section, const wchar_t* key)
{
    if (!HasPath(path) || !section || !key)
        return atl::CString();
    // Most values fit a small buffer on the stack: one call, one copy.
    wchar_t first[kFirstBuffer];
    const DWORD n = ::GetPrivateProfileStringW(section, key, L"", first, kFirstBuffer, path);
    if (n < kFirstBuffer - 1)
        return atl::CString(first, n);
    atl::CString value;
    value.resize(ReadWhole(path, section, key, 1, L'\0', value));
    return value;
}

std::vector<atl::CString> ReadIniNames(const wchar_t* path, const wchar_t* section)
{
    std::vector<atl::CString> names;
    if (!HasPath(path))
        return names;
    atl::CString buf;
    ReadWhole(path, section, nullptr, 2, kUnwritten, buf);
    // The list runs to what was written, whatever the count: an empty name
    // inside it is no end, and the names after it are read.
    const wchar_t* p = buf.data();
    const wchar_t* end = std::find(buf.data(), buf.data() + buf.size(), kUnwritten);
    while (p < end) {
        const wchar_t* stop = std::find(p, end, L'\0');
        if (HasNonBlank(p, stop))
            names.emplace_back(p, stop);
        p = stop + 1;
    }
    return names;
}

bool WriteIniString(const wchar_t* path, const wchar_t* section, const wchar_t* key, const wchar_t* value)
{
    // An empty name would be written as one that reads back as none, or
    // (a section) as the end of the section before it.
    if (!HasPath(path) || !IsIniName(section) || (key && !IsIniName(key)))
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

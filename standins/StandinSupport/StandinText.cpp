#include "StandinText.h"

#include "atl/UniqueHandle.h"

#include <cwctype>

namespace standin {

std::wstring Trim(const std::wstring& s)
{
    size_t a = 0, b = s.size();
    while (a < b && std::iswspace(s[a]))
        ++a;
    while (b > a && std::iswspace(s[b - 1]))
        --b;
    return s.substr(a, b - a);
}

std::wstring Unquote(const std::wstring& s)
{
    if (s.size() >= 2 && s.front() == L'"' && s.back() == L'"')
        return s.substr(1, s.size() - 2);
    return s;
}

DWORD ReadUtf8File(const std::wstring& path, std::wstring& text)
{
    text.clear();
    atl::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return ::GetLastError();
    LARGE_INTEGER size = {};
    if (!::GetFileSizeEx(file.get(), &size))
        return ::GetLastError();
    if (size.QuadPart > 64 * 1024 * 1024)
        return ERROR_FILE_TOO_LARGE;
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    DWORD got = 0;
    if (!bytes.empty()) {
        if (!::ReadFile(file.get(), &bytes[0], static_cast<DWORD>(bytes.size()), &got, nullptr))
            return ::GetLastError();
        if (got != bytes.size())
            return ERROR_HANDLE_EOF;
    }
    const size_t skip = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    if (bytes.size() == skip)
        return ERROR_SUCCESS;
    const char* start = bytes.data() + skip;
    const int count = static_cast<int>(bytes.size() - skip);
    int n = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, start, count, nullptr, 0);
    if (n <= 0)
        return ERROR_NO_UNICODE_TRANSLATION;
    text.resize(static_cast<size_t>(n));
    ::MultiByteToWideChar(CP_UTF8, 0, start, count, &text[0], n);
    return ERROR_SUCCESS;
}

std::vector<std::wstring> SplitLines(const std::wstring& text)
{
    std::vector<std::wstring> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos)
            end = text.size();
        std::wstring line = text.substr(start, end - start);
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

} // namespace standin

#include "atl/CString.h"

#include <cwchar>
#include <vector>

namespace atl {

CString FormatStringV(const wchar_t* fmt, va_list args)
{
    if (!fmt)
        return CString();
    // msvcrt's _vsnwprintf returns -1 when the buffer is too small.
    std::vector<wchar_t> buf(256);
    for (;;) {
        va_list copy;
        va_copy(copy, args);
        int n = _vsnwprintf(buf.data(), buf.size() - 1, fmt, copy);
        va_end(copy);
        if (n >= 0 && static_cast<size_t>(n) < buf.size() - 1)
            return CString(buf.data(), static_cast<size_t>(n));
        if (buf.size() >= (size_t(1) << 26))
            return CString(); // a format that never fits is a caller's bug
        buf.assign(buf.size() * 2, L'\0');
    }
}

CString FormatString(const wchar_t* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    CString s = FormatStringV(fmt, args);
    va_end(args);
    return s;
}

void CString::FormatV(const wchar_t* fmt, va_list args)
{
    *this = FormatStringV(fmt, args);
}

void CString::Format(const wchar_t* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    *this = FormatStringV(fmt, args);
    va_end(args);
}

void CString::AppendFormat(const wchar_t* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    append(FormatStringV(fmt, args));
    va_end(args);
}

CString& CString::MakeUpper()
{
    if (!empty())
        ::CharUpperBuffW(&(*this)[0], static_cast<DWORD>(size()));
    return *this;
}

CString& CString::MakeLower()
{
    if (!empty())
        ::CharLowerBuffW(&(*this)[0], static_cast<DWORD>(size()));
    return *this;
}

static bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f';
}

CString& CString::TrimLeft()
{
    size_t i = 0;
    while (i < size() && IsBlank((*this)[i]))
        ++i;
    erase(0, i);
    return *this;
}

CString& CString::TrimRight()
{
    size_t n = size();
    while (n > 0 && IsBlank((*this)[n - 1]))
        --n;
    erase(n);
    return *this;
}

CString& CString::Trim()
{
    TrimRight();
    return TrimLeft();
}

CString CString::Left(int count) const
{
    if (count <= 0)
        return CString();
    return CString(substr(0, static_cast<size_t>(count)));
}

CString CString::Mid(int first, int count) const
{
    if (first < 0)
        first = 0;
    if (static_cast<size_t>(first) >= size())
        return CString();
    if (count < 0)
        return CString(substr(static_cast<size_t>(first)));
    return CString(substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::Right(int count) const
{
    if (count <= 0)
        return CString();
    size_t n = static_cast<size_t>(count);
    if (n >= size())
        return *this;
    return CString(substr(size() - n));
}

int CString::Find(const wchar_t* what, int start) const
{
    if (!what || start < 0)
        return -1;
    size_t at = find(what, static_cast<size_t>(start));
    return at == npos ? -1 : static_cast<int>(at);
}

int CString::Find(wchar_t ch, int start) const
{
    if (start < 0)
        return -1;
    size_t at = find(ch, static_cast<size_t>(start));
    return at == npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(wchar_t ch) const
{
    size_t at = rfind(ch);
    return at == npos ? -1 : static_cast<int>(at);
}

int CString::Replace(const wchar_t* from, const wchar_t* to)
{
    if (!from || !*from)
        return 0;
    const std::wstring f(from), t(to ? to : L"");
    int count = 0;
    for (size_t at = find(f); at != npos; at = find(f, at + t.size())) {
        replace(at, f.size(), t);
        ++count;
    }
    return count;
}

int CString::CompareNoCase(const wchar_t* other) const
{
    return ::lstrcmpiW(c_str(), other ? other : L"");
}

std::string ToAnsi(const wchar_t* s, UINT codePage)
{
    if (!s || !*s)
        return std::string();
    int n = ::WideCharToMultiByte(codePage, 0, s, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 0)
        return std::string();
    std::string out(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(codePage, 0, s, -1, &out[0], n, nullptr, nullptr);
    out.resize(static_cast<size_t>(n - 1));
    return out;
}

CString FromAnsi(const char* s, UINT codePage)
{
    if (!s || !*s)
        return CString();
    int n = ::MultiByteToWideChar(codePage, 0, s, -1, nullptr, 0);
    if (n <= 0)
        return CString();
    CString out(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(codePage, 0, s, -1, &out[0], n);
    out.resize(static_cast<size_t>(n - 1));
    return out;
}

std::string ToUtf8(const wchar_t* s) { return ToAnsi(s, CP_UTF8); }
CString FromUtf8(const char* s) { return FromAnsi(s, CP_UTF8); }

} // namespace atl

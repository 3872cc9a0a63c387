#pragma once
// Wide string with the handful of ATL CString operations the library uses.
// Formatting follows msvcrt's wide printf: %s is a wide string, %S a narrow one.
#include <windows.h>
#include <cstdarg>
#include <string>

namespace atl {

class CString : public std::wstring {
public:
    using std::wstring::wstring;
    CString() = default;
    CString(const wchar_t* s) : std::wstring(s ? s : L"") {}
    CString(const std::wstring& s) : std::wstring(s) {}
    CString(std::wstring&& s) noexcept : std::wstring(std::move(s)) {}

    const wchar_t* GetString() const noexcept { return c_str(); }
    int GetLength() const noexcept { return static_cast<int>(size()); }
    bool IsEmpty() const noexcept { return empty(); }
    void Empty() noexcept { clear(); }

    void Format(const wchar_t* fmt, ...);
    void AppendFormat(const wchar_t* fmt, ...);
    void FormatV(const wchar_t* fmt, va_list args);

    CString& MakeUpper();
    CString& MakeLower();
    CString& Trim();
    CString& TrimLeft();
    CString& TrimRight();

    CString Left(int count) const;
    CString Mid(int first, int count = -1) const;
    CString Right(int count) const;

    // Index of the first match at or after start, or -1.
    int Find(const wchar_t* what, int start = 0) const;
    int Find(wchar_t ch, int start = 0) const;
    int ReverseFind(wchar_t ch) const;
    int Replace(const wchar_t* from, const wchar_t* to);

    // lstrcmpiW ordering: 0 when equal ignoring case.
    int CompareNoCase(const wchar_t* other) const;
};

// One formatted text, msvcrt semantics; never used with outside text as format.
CString FormatString(const wchar_t* fmt, ...);
CString FormatStringV(const wchar_t* fmt, va_list args);

// UTF-8 <-> UTF-16.
std::string ToUtf8(const wchar_t* s);
CString FromUtf8(const char* s);
// Current ANSI code page <-> UTF-16.
std::string ToAnsi(const wchar_t* s, UINT codePage = CP_ACP);
CString FromAnsi(const char* s, UINT codePage = CP_ACP);

} // namespace atl

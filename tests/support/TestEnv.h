#pragma once
// Process environment for one test: variables, a private temp folder,
// small files.
#include <windows.h>

#include <string>

namespace vntest {

// Sets an environment variable of this process for one scope.
class ScopedEnv {
public:
    ScopedEnv(const wchar_t* name, const std::wstring& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::wstring m_name;
    std::wstring m_old;
    bool m_had = false;
};

// A folder of its own under the temp folder, removed with its files.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::wstring& Path() const { return m_path; } // trailing backslash

private:
    std::wstring m_path;
};

// The calling thread's locale for one scope. Program names sort by the
// thread's code page; the suite's systems are Chinese (kChineseLocale, code
// page 936).
inline constexpr LANGID kChineseLocale = 0x804;
class ScopedThreadLocale {
public:
    explicit ScopedThreadLocale(LANGID lang = kChineseLocale) : m_old(::GetThreadLocale())
    {
        ::SetThreadLocale(MAKELCID(lang, SORT_DEFAULT));
    }
    ~ScopedThreadLocale() { ::SetThreadLocale(m_old); }
    ScopedThreadLocale(const ScopedThreadLocale&) = delete;
    ScopedThreadLocale& operator=(const ScopedThreadLocale&) = delete;

private:
    LCID m_old;
};

bool WriteUtf8File(const std::wstring& path, const std::string& utf8);
// A file as UTF-16 with its byte-order mark, as the settings files are kept.
bool WriteUnicodeFile(const std::wstring& path, const std::wstring& text);
// Seconds since 1970 of noon on a local calendar day.
INT64 LocalNoonSeconds(int year, int month, int day);
std::wstring Widen(const std::string& utf8);

} // namespace vntest

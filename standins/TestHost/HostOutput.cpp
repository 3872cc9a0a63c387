#include "HostOutput.h"

#include <cstdarg>
#include <cstdio>
#include <cwchar>

namespace host {

std::wstring ExeFolder()
{
    wchar_t buf[MAX_PATH * 2] = {};
    ::GetModuleFileNameW(nullptr, buf, ARRAYSIZE(buf));
    std::wstring path(buf);
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

void Print(const wchar_t* fmt, ...)
{
    wchar_t buf[4096];
    va_list args;
    va_start(args, fmt);
    _vsnwprintf(buf, ARRAYSIZE(buf) - 1, fmt, args);
    va_end(args);
    buf[ARRAYSIZE(buf) - 1] = L'\0';
    int n = ::WideCharToMultiByte(CP_UTF8, 0, buf, -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, buf, -1, &out[0], n, nullptr, nullptr);
    std::fputs(out.c_str(), stdout);
    std::fflush(stdout);
}

std::wstring HumanSize(ULONGLONG bytes)
{
    static const wchar_t* const units[] = {L"KB", L"MB", L"GB", L"TB"};
    if (bytes < 1024)
        return std::to_wstring(bytes) + L" Bytes";
    double value = static_cast<double>(bytes) / 1024.0;
    size_t unit = 0;
    while (value >= 1024.0 && unit + 1 < ARRAYSIZE(units)) {
        value /= 1024.0;
        ++unit;
    }
    wchar_t text[64];
    _snwprintf(text, ARRAYSIZE(text), L"%.1f %ls", value, units[unit]);
    text[ARRAYSIZE(text) - 1] = L'\0';
    return text;
}

} // namespace host

namespace host {

std::wstring PathToShow(const std::wstring& path)
{
    // Wine's own export: the Unix name of a Windows path, in the heap.
    using UnixNameFn = char*(CDECL*)(const wchar_t*);
    HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
    auto unixName = kernel ? reinterpret_cast<UnixNameFn>(
                                 reinterpret_cast<void*>(::GetProcAddress(kernel, "wine_get_unix_file_name")))
                           : nullptr;
    char* name = unixName ? unixName(path.c_str()) : nullptr;
    if (!name)
        return path;
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, name, -1, nullptr, 0);
    std::wstring shown(n > 0 ? static_cast<size_t>(n - 1) : 0, L'\0');
    if (n > 1)
        ::MultiByteToWideChar(CP_UTF8, 0, name, -1, &shown[0], n);
    ::HeapFree(::GetProcessHeap(), 0, name);
    return shown.empty() ? path : shown;
}

} // namespace host

#include "StandinSupport.h"

#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include <vector>

namespace standin {

namespace {

std::wstring Env(const wchar_t* name)
{
    wchar_t buf[1024];
    DWORD n = ::GetEnvironmentVariableW(name, buf, ARRAYSIZE(buf));
    if (n == 0 || n >= ARRAYSIZE(buf))
        return std::wstring();
    return std::wstring(buf, n);
}

const wchar_t kMissing[] = L"\x01missing\x01";

} // namespace

void Log(const wchar_t* fmt, ...)
{
    std::wstring path = Env(L"VARNOLITH_STANDIN_LOG");
    if (path.empty())
        return;
    wchar_t line[4096];
    va_list args;
    va_start(args, fmt);
    int n = _vsnwprintf(line, ARRAYSIZE(line) - 2, fmt, args);
    va_end(args);
    if (n < 0)
        n = ARRAYSIZE(line) - 2;
    line[n] = L'\n';
    int bytes = ::WideCharToMultiByte(CP_UTF8, 0, line, n + 1, nullptr, 0, nullptr, nullptr);
    std::vector<char> utf8(static_cast<size_t>(bytes));
    ::WideCharToMultiByte(CP_UTF8, 0, line, n + 1, utf8.data(), bytes, nullptr, nullptr);

    HANDLE file = ::CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    ::WriteFile(file, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
    ::CloseHandle(file);
}

void LogModuleEvent(const wchar_t* name, DWORD reason)
{
    if (reason == DLL_PROCESS_ATTACH)
        Log(L"%ls loaded", name);
    else if (reason == DLL_PROCESS_DETACH)
        Log(L"%ls freed", name);
}

std::wstring Setting(const wchar_t* section, const wchar_t* key, const wchar_t* def)
{
    std::wstring path = Env(L"VARNOLITH_STANDIN_CONFIG");
    if (path.empty())
        return def;
    wchar_t buf[2048];
    ::GetPrivateProfileStringW(section, key, def, buf, ARRAYSIZE(buf), path.c_str());
    return buf;
}

bool HasSetting(const wchar_t* section, const wchar_t* key)
{
    return Setting(section, key, kMissing) != kMissing;
}

long SettingInt(const wchar_t* section, const wchar_t* key, long def)
{
    std::wstring text = Setting(section, key, kMissing);
    if (text == kMissing || text.empty())
        return def;
    return static_cast<long>(std::wcstoul(text.c_str(), nullptr, 0));
}

bool BeginInitLibs(const wchar_t* section, TarnisExportTable* table, int* result, LONG* capacity)
{
    *result = static_cast<int>(SettingInt(section, L"InitLibs", 0));
    Log(L"%ls InitLibs count=%ld -> %d", section, table ? table->count : -1L, *result);
    if (*result != 0 || !table)
        return false;
    *capacity = table->count;
    table->count = SettingInt(section, L"Count", TARNIS_EXPORT_TABLE_CAPACITY);
    return true;
}

std::wstring FileNameOf(const wchar_t* path)
{
    if (!path)
        return std::wstring();
    const wchar_t* slash = std::wcsrchr(path, L'\\');
    return slash ? slash + 1 : path;
}

} // namespace standin

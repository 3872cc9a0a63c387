#include "SuiteTest.h"

#include <psapi.h>

#include <vector>

namespace vntest {

std::wstring Lower(std::wstring s)
{
    if (!s.empty())
        ::CharLowerBuffW(&s[0], static_cast<DWORD>(s.size()));
    return s;
}

std::string Narrow(const std::wstring& s)
{
    if (s.empty())
        return std::string();
    int n = ::WideCharToMultiByte(CP_UTF8, 0, s.c_str(), static_cast<int>(s.size()), nullptr, 0,
                                  nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, s.c_str(), static_cast<int>(s.size()), &out[0], n, nullptr,
                          nullptr);
    return out;
}

std::wstring SuiteDir()
{
    wchar_t buf[MAX_PATH * 2] = {};
    DWORD n = ::GetEnvironmentVariableW(L"VARNOLITH_SUITE", buf, ARRAYSIZE(buf));
    std::wstring dir;
    if (n > 0 && n < ARRAYSIZE(buf)) {
        dir = buf;
    } else {
        ::GetModuleFileNameW(nullptr, buf, ARRAYSIZE(buf));
        dir = buf;
        dir.erase(dir.find_last_of(L'\\'));
    }
    if (dir.empty() || dir.back() != L'\\')
        dir += L'\\';
    return dir;
}

std::wstring LibraryPath()
{
    return SuiteDir() + L"Varnolith\\Varnolith.dll";
}

LoadedModule::LoadedModule(const std::wstring& path)
{
    m_module = ::LoadLibraryW(path.c_str());
    m_error = m_module ? 0 : ::GetLastError();
}

LoadedModule::~LoadedModule()
{
    Free();
}

void LoadedModule::Free()
{
    if (m_module)
        ::FreeLibrary(m_module);
    m_module = nullptr;
}

std::set<std::wstring> LoadedModulePaths()
{
    std::vector<HMODULE> modules(512);
    DWORD needed = 0;
    HANDLE self = ::GetCurrentProcess();
    for (;;) {
        DWORD bytes = static_cast<DWORD>(modules.size() * sizeof(HMODULE));
        if (!::EnumProcessModules(self, modules.data(), bytes, &needed))
            return {};
        if (needed <= bytes)
            break;
        modules.resize(needed / sizeof(HMODULE));
    }
    std::set<std::wstring> paths;
    for (size_t i = 0; i < needed / sizeof(HMODULE); ++i) {
        wchar_t name[MAX_PATH * 2] = {};
        if (::GetModuleFileNameW(modules[i], name, ARRAYSIZE(name)))
            paths.insert(Lower(name));
    }
    return paths;
}

} // namespace vntest

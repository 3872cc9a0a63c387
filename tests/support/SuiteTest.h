#pragma once
// What every test that drives the real library needs: where the laid-out
// suite folder is, the library loaded from there, and the process's modules.
#include <windows.h>

#include <set>
#include <string>

namespace vntest {

// The suite install folder, with a trailing backslash. CTest passes it in
// VARNOLITH_SUITE; otherwise the folder of the test executable.
std::wstring SuiteDir();
// <suite>\Varnolith\Varnolith.dll
std::wstring LibraryPath();

// The library (or any module) loaded for one scope.
class LoadedModule {
public:
    explicit LoadedModule(const std::wstring& path);
    ~LoadedModule();
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    HMODULE Get() const { return m_module; }
    explicit operator bool() const { return m_module != nullptr; }
    DWORD LoadError() const { return m_error; }
    void Free();

    template <class Fn>
    Fn Export(const char* name) const
    {
        return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(m_module, name)));
    }
    template <class Fn>
    Fn Export(WORD ordinal) const
    {
        return reinterpret_cast<Fn>(
            reinterpret_cast<void*>(::GetProcAddress(m_module, MAKEINTRESOURCEA(ordinal))));
    }

private:
    HMODULE m_module = nullptr;
    DWORD m_error = 0;
};

// Full paths of the modules loaded in this process, lower-cased.
std::set<std::wstring> LoadedModulePaths();

std::wstring Lower(std::wstring s);
std::string Narrow(const std::wstring& s); // UTF-8, for gtest messages

} // namespace vntest

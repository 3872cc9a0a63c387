#include "EngineModule.h"

#include <vector>

namespace eng {

namespace {

HMODULE g_module = nullptr;

std::wstring ModulePath()
{
    std::vector<wchar_t> buf(MAX_PATH);
    for (;;) {
        DWORD n = ::GetModuleFileNameW(g_module, buf.data(), static_cast<DWORD>(buf.size()));
        if (n == 0)
            return std::wstring();
        if (n < buf.size())
            return std::wstring(buf.data(), n);
        buf.resize(buf.size() * 2);
    }
}

} // namespace

HMODULE ThisModule()
{
    return g_module;
}

const std::wstring& ModuleFileName()
{
    static const std::wstring name = [] {
        std::wstring path = ModulePath();
        size_t slash = path.find_last_of(L"\\/");
        return slash == std::wstring::npos ? path : path.substr(slash + 1);
    }();
    return name;
}

std::wstring ModuleFolder()
{
    std::wstring path = ModulePath();
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

bool IsExamCopy()
{
    return ::lstrcmpiW(ModuleFileName().c_str(), L"VarnolithEngExam.dll") == 0;
}

std::wstring EnvText(const wchar_t* name)
{
    DWORD n = ::GetEnvironmentVariableW(name, nullptr, 0);
    if (n == 0)
        return std::wstring();
    std::wstring value(n, L'\0');
    n = ::GetEnvironmentVariableW(name, &value[0], n);
    value.resize(n);
    return value;
}

HMODULE AddModuleRef()
{
    HMODULE module = nullptr;
    ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                         reinterpret_cast<LPCWSTR>(&AddModuleRef), &module);
    return module;
}

} // namespace eng

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        eng::g_module = instance;
        ::DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

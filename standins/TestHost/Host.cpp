// VarnolithHost.exe: lives in the suite folder and loads
// <suite>\Varnolith\Varnolith.dll as the suite's programs do.
//
//   VarnolithHost.exe exports   call the four exports and print the results
#include "VarnolithExports.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

std::wstring ExeFolder()
{
    wchar_t buf[MAX_PATH * 2] = {};
    ::GetModuleFileNameW(nullptr, buf, ARRAYSIZE(buf));
    std::wstring path(buf);
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

void Print(const wchar_t* fmt, ...)
{
    wchar_t buf[2048];
    va_list args;
    va_start(args, fmt);
    _vsnwprintf(buf, ARRAYSIZE(buf) - 1, fmt, args);
    va_end(args);
    buf[ARRAYSIZE(buf) - 1] = L'\0';
    // UTF-8 on the console so Chinese names survive a pipe.
    int n = ::WideCharToMultiByte(CP_UTF8, 0, buf, -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, buf, -1, &out[0], n, nullptr, nullptr);
    std::fputs(out.c_str(), stdout);
    std::fflush(stdout);
}

const wchar_t* PointerText(const void* p)
{
    return p ? L"an interface" : L"null";
}

int RunExports(HMODULE lib)
{
    auto scanner = reinterpret_cast<PFN_CreateVarnolithScanner>(
        reinterpret_cast<void*>(::GetProcAddress(lib, "CreateVarnolithScanner")));
    auto createInterface = reinterpret_cast<PFN_CreateInterface>(
        reinterpret_cast<void*>(::GetProcAddress(lib, "CreateInterface")));
    auto factory = reinterpret_cast<PFN_CreatePluginFactory>(
        reinterpret_cast<void*>(::GetProcAddress(lib, "CreatePluginFactory")));
    auto page = reinterpret_cast<PFN_CreateSiteUIPage>(
        reinterpret_cast<void*>(::GetProcAddress(lib, "CreateSiteUIPage")));
    if (!scanner || !createInterface || !factory || !page) {
        Print(L"error: Varnolith.dll lacks one of its four exports\n");
        return 2;
    }

    Print(L"CreateVarnolithScanner() -> %ls\n", PointerText(scanner()));
    void* out = nullptr;
    HRESULT hr = createInterface(IID_IVarnolithPopWndMgr, &out);
    Print(L"CreateInterface(IID_IVarnolithPopWndMgr) -> 0x%08lX, %ls\n", hr, PointerText(out));
    out = nullptr;
    hr = createInterface(IID_IVarnolithAttack, &out);
    Print(L"CreateInterface(IID_IVarnolithAttack) -> 0x%08lX, %ls\n", hr, PointerText(out));
    hr = createInterface(IID_IUnknown, &out);
    Print(L"CreateInterface(IID_IUnknown) -> 0x%08lX\n", hr);
    hr = createInterface(IID_IUnknown, nullptr);
    Print(L"CreateInterface(IID_IUnknown, null) -> 0x%08lX\n", hr);
    Print(L"CreatePluginFactory() -> %ls\n", PointerText(factory()));
    Print(L"CreateSiteUIPage(null, null, 0) -> %ls\n", PointerText(page(nullptr, nullptr, 0)));
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const std::wstring command = argc > 1 ? argv[1] : L"exports";
    const std::wstring libPath = ExeFolder() + L"Varnolith\\Varnolith.dll";

    // The suite's host processes have their UI framework loaded before the
    // library runs; the library finds it by module handle.
    const std::wstring frameworkPath = ExeFolder() + L"Pavilo.dll";
    if (!::LoadLibraryW(frameworkPath.c_str()))
        Print(L"warning: cannot load %ls (error %lu)\n", frameworkPath.c_str(), ::GetLastError());

    HMODULE lib = ::LoadLibraryW(libPath.c_str());
    if (!lib) {
        Print(L"error: cannot load %ls (error %lu)\n", libPath.c_str(), ::GetLastError());
        return 2;
    }
    Print(L"loaded %ls\n", libPath.c_str());

    int rc = 1;
    if (command == L"exports")
        rc = RunExports(lib);
    else
        Print(L"error: unknown command %ls\n", command.c_str());
    ::FreeLibrary(lib);
    return rc;
}

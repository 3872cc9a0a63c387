// VarnolithHost.exe: lives in the suite folder and loads
// <suite>\Varnolith\Varnolith.dll as the suite's programs do.
//
//   VarnolithHost.exe [scan]   count the software worth cleaning through the
//                              scanner export and print what it found
//   VarnolithHost.exe exam     run the health check with the library's plug-in:
//                              examine, print the findings, fix them
//   VarnolithHost.exe exports  call the four exports and print the results
//   VarnolithHost.exe page     the cleanup page in a window of its own, until
//                              it is closed
//   VarnolithHost.exe reminder the reminder window, until it is closed
//   VarnolithHost.exe tour     a scripted tour of both, each state saved as a
//                              picture under build/screenshots/
// The window commands need a display; with DISPLAY set they run on a Wine
// desktop of their own with the X11 driver.
#include "DemoWindows.h"
#include "ExamDemo.h"
#include "Framework.h"
#include "HostOutput.h"
#include "ScanDemo.h"
#include "Tour.h"
#include "Watchdog.h"
#include "XDesktop.h"

#include "IVarnolithScanner.h"
#include "VarnolithExports.h"

#include <windows.h>

#include <string>

using host::Framework;
using host::Print;
using host::Watchdog;

namespace {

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

    IVarnolithScanner* made = scanner();
    Print(L"CreateVarnolithScanner() -> %ls\n", PointerText(made));
    if (made)
        made->Release();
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

const DWORD kTourTimeoutMs = 900000; // a starved machine included

bool IsWindowCommand(const std::wstring& command)
{
    return command == L"page" || command == L"reminder" || command == L"tour";
}

int RunWindows(const std::wstring& command, HMODULE lib)
{
    Framework framework;
    if (!framework.Bind()) {
        Print(L"error: the UI framework Pavilo.dll is not loaded or lacks its test interface\n");
        return 2;
    }
    if (command == L"page")
        return host::RunPage(framework, lib);
    if (command == L"reminder")
        return host::RunReminder(framework, lib);
    Watchdog watchdog(L"the tour", kTourTimeoutMs, false);
    return host::RunTour(framework, lib);
}

int Run(const std::wstring& command)
{
    const std::wstring libPath = host::ExeFolder() + L"Varnolith\\Varnolith.dll";
    if (command != L"scan" && command != L"exam" && command != L"exports" && !IsWindowCommand(command)) {
        Print(L"error: unknown command %ls (scan, exam, exports, page, reminder, tour)\n", command.c_str());
        return 1;
    }
    if (IsWindowCommand(command)) {
        switch (host::WhereToShowWindows()) {
        case host::DesktopPlace::Relaunch:
            return host::RunOnXDesktop(command);
        case host::DesktopPlace::NoDisplay:
            Print(L"error: no display for the windows: set DISPLAY (scripts/demo.sh starts a virtual one)\n");
            return 5;
        case host::DesktopPlace::NoXDesktop:
            Print(L"error: Wine made no X desktop for the windows on DISPLAY\n");
            return 5;
        case host::DesktopPlace::Here:
            break;
        }
    }

    if (command == L"tour" && !host::UseFreshTourSettings()) {
        Print(L"error: cannot make the tour's settings folder (error %lu)\n", ::GetLastError());
        return 2;
    }

    // The suite's programs run on Chinese systems, where program names sort
    // by their pinyin in the thread's code page.
    ::SetThreadLocale(MAKELCID(MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED), SORT_DEFAULT));

    // The suite's host processes have their UI framework loaded before the
    // library runs; the library finds it by module handle.
    const std::wstring frameworkPath = host::ExeFolder() + L"Pavilo.dll";
    if (!::LoadLibraryW(frameworkPath.c_str()))
        Print(L"warning: cannot load %ls (error %lu)\n", frameworkPath.c_str(), ::GetLastError());

    HMODULE lib = ::LoadLibraryW(libPath.c_str());
    if (!lib) {
        Print(L"error: cannot load %ls (error %lu)\n", libPath.c_str(), ::GetLastError());
        return 2;
    }
    Print(L"loaded %ls\n", libPath.c_str());

    int rc = 0;
    if (command == L"scan")
        rc = host::RunScanDemo(lib);
    else if (command == L"exam")
        rc = host::RunExamDemo(lib);
    else if (command == L"exports")
        rc = RunExports(lib);
    else
        rc = RunWindows(command, lib);
    ::FreeLibrary(lib);
    return rc;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const int rc = Run(argc > 1 ? argv[1] : L"scan");
    host::RecordExitCode(rc);
    return rc;
}

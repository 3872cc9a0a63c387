// Stand-in of Wareboss.exe, the suite's software manager: it logs its
// arguments as CommandLineToArgvW splits them, "Wareboss started [a] [b]",
// so a test sees exactly which switches the library passed, and ends at
// once without a window.
#include "StandinSupport.h"

#include <windows.h>
#include <shellapi.h>

#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    int argc = 0;
    LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    std::wstring line = L"Wareboss started";
    for (int i = 1; argv && i < argc; ++i)
        line += L" [" + std::wstring(argv[i]) + L"]";
    if (argv)
        ::LocalFree(argv);
    standin::Log(L"%ls", line.c_str());
    return 0;
}

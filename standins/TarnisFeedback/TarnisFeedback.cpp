// Stand-in of TarnisFeedback.exe, the suite's feedback tool: it logs its
// arguments as CommandLineToArgvW splits them, "TarnisFeedback started [a]
// [b]", so a test sees exactly which values reached it, and ends at once
// without a window. A line feed in a value is logged as the two characters
// "\n", so each start stays one log line.
#include "StandinSupport.h"

#include <windows.h>
#include <shellapi.h>

#include <string>

namespace {

std::wstring OneLine(const wchar_t* value)
{
    std::wstring text;
    for (const wchar_t* p = value; *p; ++p) {
        if (*p == L'\n')
            text += L"\\n";
        else
            text += *p;
    }
    return text;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    int argc = 0;
    LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    std::wstring line = L"TarnisFeedback started";
    for (int i = 1; argv && i < argc; ++i)
        line += L" [" + OneLine(argv[i]) + L"]";
    if (argv)
        ::LocalFree(argv);
    standin::Log(L"%ls", line.c_str());
    return 0;
}

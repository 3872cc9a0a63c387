// UrlRecorder.exe: registered in the test prefix as the handler of web
// addresses, so that nothing opened through the shell reaches a network. It
// logs its command line to the stand-in log and exits.
#include "StandinSupport.h"

#include <windows.h>

int wmain(int argc, wchar_t** argv)
{
    std::wstring args;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            args += L' ';
        args += argv[i];
    }
    standin::Log(L"UrlRecorder %ls", args.c_str());
    return 0;
}

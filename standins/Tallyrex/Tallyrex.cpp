// Stand-in of Tallyrex.dll, the suite's statistics library: every report
// address it is handed is logged whole, as "Tallyrex ProcessStats <address>".
// Config section [Tallyrex]: Result=<n> is what ProcessStats answers
// (default 1). The variant TALLYREX_NO_EXPORT lacks ProcessStats.
#include "StandinSupport.h"
#include "Tallyrex.h"

#ifndef TALLYREX_NO_EXPORT
extern "C" __declspec(dllexport) int VN_API ProcessStats(const wchar_t* address)
{
    standin::Log(L"Tallyrex ProcessStats %ls", address ? address : L"(null)");
    return static_cast<int>(standin::SettingInt(L"Tallyrex", L"Result", 1));
}
#endif

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        standin::Log(L"Tallyrex loaded");
    return TRUE;
}

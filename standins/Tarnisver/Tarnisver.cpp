// Stand-in of Tarnisver.dll, the suite's version library. Config section
// [Tarnisver]: Beta=<n> is what IsBetaVersion answers (default 0). The
// variant TARNISVER_NO_EXPORT lacks IsBetaVersion.
#include "StandinSupport.h"
#include "Tarnisver.h"

#ifndef TARNISVER_NO_EXPORT
extern "C" __declspec(dllexport) int VN_API IsBetaVersion()
{
    int beta = static_cast<int>(standin::SettingInt(L"Tarnisver", L"Beta", 0));
    standin::Log(L"Tarnisver IsBetaVersion -> %d", beta);
    return beta;
}
#endif

// Every module is loaded and freed around one call: log both.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    standin::LogModuleEvent(L"Tarnisver", reason);
    return TRUE;
}

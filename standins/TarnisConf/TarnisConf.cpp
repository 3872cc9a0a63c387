// Stand-in of TarnisConf.dll, the suite's configuration library: CreateObject
// makes a reader of one configuration file (file format and config settings
// in README.md). The variant TARNISCONF_NO_EXPORT lacks CreateObject.
#include "ConfReader.h"
#include "StandinSupport.h"

#include <type_traits>

#ifndef TARNISCONF_NO_EXPORT
extern "C" __declspec(dllexport) HRESULT VN_API CreateObject(REFIID iid, void** out)
{
    const HRESULT hr = tconf::CreateReader(iid, out);
    standin::Log(L"TarnisConf CreateObject -> 0x%08lX", hr);
    return hr;
}
static_assert(std::is_same_v<decltype(&CreateObject), PFN_TarnisCreateObject>, "CreateObject signature");
#endif

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    standin::LogModuleEvent(L"TarnisConf", reason);
    return TRUE;
}

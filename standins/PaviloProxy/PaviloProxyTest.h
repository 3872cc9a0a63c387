#pragma once
// The test interface of the PaviloProxy.dll stand-in. The library loads the
// proxy from a Utils\ folder, so tests reach these __cdecl exports through
// the module the library loaded: pxtest::Fn<T>("PxTest_...") looks them up
// in the loaded PaviloProxy.dll. See standins/PaviloProxy/README.md.
#include <windows.h>

#include <string>

// Objects the proxy hands out that a test can switch to null.
//   "proxy"  GetPaviloProxy        "compat" GetMiniUICompatible
//   "msgbox" IPaviloProxy::GetMsgBox  "custom" GetTarnisCustomizine
//   "skin"   GetChangeSkinManager
typedef void(__cdecl* PFN_PxTest_SetNull)(const wchar_t* what, BOOL null);
// The answers IPaviloMsgBox::Show gives, in order; once used up, IDOK.
typedef void(__cdecl* PFN_PxTest_SetAnswers)(const int* answers, int count);
// hook(owner, context) runs inside every IPaviloMsgBox::Show before it
// answers, as the caller's messages run while the suite's box is up; null
// removes it.
typedef void(__cdecl* PxShowHook)(HWND owner, void* context);
typedef void(__cdecl* PFN_PxTest_SetShowHook)(PxShowHook hook, void* context);
// Every call, one line each ('\n'-separated); returns the full length.
typedef int(__cdecl* PFN_PxTest_GetLog)(wchar_t* buf, int cch);
// Only the message boxes: "Show owner=0x.. flags=0x.. caption=<c> text=<t>".
typedef int(__cdecl* PFN_PxTest_GetMsgBoxLog)(wchar_t* buf, int cch);
typedef void(__cdecl* PFN_PxTest_ClearLog)();
// The engine object the last IPaviloProxy::Init received, and how often Init ran.
typedef IUnknown*(__cdecl* PFN_PxTest_GetInitEngine)(int* initCalls);
// The folder IPaviloProxy::GetWorkDir gives (default: the suite folder,
// the parent of the proxy's folder, with a trailing backslash).
typedef void(__cdecl* PFN_PxTest_SetWorkDir)(const wchar_t* folder);
// Back to the state after loading: nothing null, no answers, empty log.
typedef void(__cdecl* PFN_PxTest_Reset)();

namespace pxtest {

inline HMODULE Module()
{
    return ::GetModuleHandleW(L"PaviloProxy.dll");
}

template <class Fn>
Fn Find(const char* name)
{
    HMODULE m = Module();
    return m ? reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(m, name))) : nullptr;
}

inline std::wstring ReadLog(const char* exportName)
{
    auto get = Find<PFN_PxTest_GetLog>(exportName);
    if (!get)
        return L"<no PaviloProxy.dll>";
    int n = get(nullptr, 0);
    std::wstring out(static_cast<size_t>(n) + 1, L'\0');
    get(&out[0], n + 1);
    out.resize(static_cast<size_t>(n));
    return out;
}

inline std::wstring Log() { return ReadLog("PxTest_GetLog"); }
inline std::wstring MsgBoxLog() { return ReadLog("PxTest_GetMsgBoxLog"); }

} // namespace pxtest

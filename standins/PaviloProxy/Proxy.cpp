// PaviloProxy.dll stand-in: the proxy object, its message box with queued
// answers, the work folder, the mini-UI compatibility object, the skin
// manager and the customisation object; each can be switched to null.
// Built twice: PAVILO_PROXY_NO_COMPAT leaves GetMiniUICompatible out.
#include "PaviloUI/PaviloProxy.h"
#include "StandinSupport.h"

#include <windows.h>

#include <cstdarg>
#include <cwchar>
#include <deque>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Trap(const char* iface, int slot)
{
    char line[160];
    std::snprintf(line, sizeof(line), "PaviloProxy stand-in: interface %s slot %d is not implemented\n", iface, slot);
    std::fputs(line, stderr);
    std::fflush(stderr);
    ::TerminateProcess(::GetCurrentProcess(), 3);
    for (;;)
        ::Sleep(INFINITE);
}

#define PX_TRAP(name, n) \
    HRESULT STDMETHODCALLTYPE Reserved##n() override { Trap(name, n); }

struct State {
    CRITICAL_SECTION cs;
    std::vector<std::wstring> log;
    std::deque<int> answers;
    std::wstring workDir;
    IUnknown* initEngine = nullptr;
    int initCalls = 0;
    // Runs inside each Show before it answers, as the suite's box runs the
    // caller's messages while it is up.
    void(__cdecl* showHook)(HWND owner, void* context) = nullptr;
    void* showContext = nullptr;
    bool nullProxy = false, nullCompat = false, nullMsgBox = false, nullCustom = false, nullSkin = false;
    State() { ::InitializeCriticalSection(&cs); }
};

State& S()
{
    static State state;
    return state;
}

class Guard {
public:
    Guard() { ::EnterCriticalSection(&S().cs); }
    ~Guard() { ::LeaveCriticalSection(&S().cs); }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
};

void Log(const wchar_t* fmt, ...)
{
    wchar_t buf[2048];
    va_list args;
    va_start(args, fmt);
    _vsnwprintf(buf, ARRAYSIZE(buf) - 1, fmt, args);
    va_end(args);
    buf[ARRAYSIZE(buf) - 1] = L'\0';
    Guard g;
    S().log.emplace_back(buf);
}

HMODULE Self()
{
    HMODULE self = nullptr;
    ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCWSTR>(&Self), &self);
    return self;
}

// The suite folder: the parent of the folder this module lives in.
std::wstring DefaultWorkDir()
{
    wchar_t path[MAX_PATH * 2] = {};
    ::GetModuleFileNameW(Self(), path, ARRAYSIZE(path));
    std::wstring dir = path;
    for (int i = 0; i < 2; ++i) {
        size_t slash = dir.find_last_of(L'\\');
        if (slash == std::wstring::npos)
            break;
        dir.erase(slash);
    }
    return dir + L"\\";
}

int CopyOut(const std::wstring& text, wchar_t* buf, int cch)
{
    if (buf && cch > 0) {
        size_t n = text.size() < static_cast<size_t>(cch - 1) ? text.size() : static_cast<size_t>(cch - 1);
        text.copy(buf, n);
        buf[n] = L'\0';
    }
    return static_cast<int>(text.size());
}

class MsgBox final : public IPaviloMsgBox {
public:
    int VN_METHOD Show(HWND owner, LPCWSTR text, LPCWSTR caption, UINT flags, int, int, int) override
    {
        void(__cdecl * hook)(HWND, void*) = nullptr;
        void* context = nullptr;
        {
            Guard g;
            hook = S().showHook;
            context = S().showContext;
        }
        if (hook)
            hook(owner, context);
        int answer = IDOK;
        {
            Guard g;
            if (!S().answers.empty()) {
                answer = S().answers.front();
                S().answers.pop_front();
            }
        }
        Log(L"Show owner=0x%lX flags=0x%X caption=%ls text=%ls answer=%d",
            static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(owner)), flags, caption ? caption : L"(null)",
            text ? text : L"(null)", answer);
        // Also in the shared log: a process that ends right after the box
        // (a fatal error) leaves its message there for the test to read.
        standin::Log(L"PaviloProxy Show flags=0x%X caption=%ls text=%ls answer=%d", flags,
                     caption ? caption : L"(null)", text ? text : L"(null)", answer);
        return answer;
    }
};

class Proxy final : public IPaviloProxy {
public:
    PX_TRAP("IPaviloProxy", 0)
    PX_TRAP("IPaviloProxy", 1)
    PX_TRAP("IPaviloProxy", 2)
    PX_TRAP("IPaviloProxy", 3)
    HRESULT VN_METHOD Init(IUnknown* uiEngine) override
    {
        {
            Guard g;
            S().initEngine = uiEngine;
            ++S().initCalls;
        }
        Log(L"Init engine=0x%lX", static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(uiEngine)));
        return S_OK;
    }
    PX_TRAP("IPaviloProxy", 5)
    PX_TRAP("IPaviloProxy", 6)
    PX_TRAP("IPaviloProxy", 7)
    HRESULT VN_METHOD GetWorkDir(wchar_t* buffer, int size) override
    {
        std::wstring dir;
        {
            Guard g;
            dir = S().workDir.empty() ? DefaultWorkDir() : S().workDir;
        }
        Log(L"GetWorkDir size=%d", size);
        if (!buffer || size <= 0)
            return E_INVALIDARG;
        CopyOut(dir, buffer, size);
        return S_OK;
    }
    IPaviloMsgBox* VN_METHOD GetMsgBox() override
    {
        static MsgBox box;
        bool null;
        {
            Guard g;
            null = S().nullMsgBox;
        }
        Log(L"GetMsgBox%ls", null ? L" -> null" : L"");
        return null ? nullptr : &box;
    }
};

class Customizine final : public ITarnisCustomizine {
public:
    PX_TRAP("ITarnisCustomizine", 0)
    PX_TRAP("ITarnisCustomizine", 1)
    PX_TRAP("ITarnisCustomizine", 2)
    HRESULT VN_METHOD Apply(int value) override
    {
        Log(L"Customizine.Apply %d", value);
        return S_OK;
    }
};

struct Opaque {
    int tag;
};

template <class T>
T* Handout(const wchar_t* name, bool State::*nullFlag, T* object)
{
    bool null;
    {
        Guard g;
        null = S().*nullFlag;
    }
    Log(L"%ls%ls", name, null ? L" -> null" : L"");
    return null ? nullptr : object;
}

} // namespace

extern "C" IPaviloProxy* VN_API GetPaviloProxy()
{
    static Proxy proxy;
    return Handout<IPaviloProxy>(L"GetPaviloProxy", &State::nullProxy, &proxy);
}

#ifndef PAVILO_PROXY_NO_COMPAT
extern "C" void* VN_API GetMiniUICompatible()
{
    static Opaque compat{1};
    return Handout<Opaque>(L"GetMiniUICompatible", &State::nullCompat, &compat);
}
#endif

extern "C" void* VN_API GetChangeSkinManager()
{
    static Opaque skins{2};
    return Handout<Opaque>(L"GetChangeSkinManager", &State::nullSkin, &skins);
}

extern "C" ITarnisCustomizine* VN_API GetTarnisCustomizine()
{
    static Customizine custom;
    return Handout<ITarnisCustomizine>(L"GetTarnisCustomizine", &State::nullCustom, &custom);
}

// ---- test interface (PaviloProxyTest.h) ----

extern "C" void __cdecl PxTest_SetNull(const wchar_t* what, BOOL null)
{
    if (!what)
        return;
    std::wstring w = what;
    Guard g;
    bool* flag = w == L"proxy"    ? &S().nullProxy
                 : w == L"compat" ? &S().nullCompat
                 : w == L"msgbox" ? &S().nullMsgBox
                 : w == L"custom" ? &S().nullCustom
                 : w == L"skin"   ? &S().nullSkin
                                  : nullptr;
    if (flag)
        *flag = null != FALSE;
}

extern "C" void __cdecl PxTest_SetAnswers(const int* answers, int count)
{
    Guard g;
    S().answers.clear();
    for (int i = 0; answers && i < count; ++i)
        S().answers.push_back(answers[i]);
}

extern "C" void __cdecl PxTest_SetShowHook(void(__cdecl* hook)(HWND owner, void* context), void* context)
{
    Guard g;
    S().showHook = hook;
    S().showContext = context;
}

extern "C" int __cdecl PxTest_GetLog(wchar_t* buf, int cch)
{
    std::wstring out;
    {
        Guard g;
        for (const std::wstring& line : S().log)
            out += line + L"\n";
    }
    return CopyOut(out, buf, cch);
}

extern "C" int __cdecl PxTest_GetMsgBoxLog(wchar_t* buf, int cch)
{
    std::wstring out;
    {
        Guard g;
        for (const std::wstring& line : S().log) {
            if (line.compare(0, 5, L"Show ") == 0)
                out += line + L"\n";
        }
    }
    return CopyOut(out, buf, cch);
}

extern "C" void __cdecl PxTest_ClearLog()
{
    Guard g;
    S().log.clear();
}

extern "C" IUnknown* __cdecl PxTest_GetInitEngine(int* initCalls)
{
    Guard g;
    if (initCalls)
        *initCalls = S().initCalls;
    return S().initEngine;
}

extern "C" void __cdecl PxTest_SetWorkDir(const wchar_t* folder)
{
    Guard g;
    S().workDir = folder ? folder : L"";
}

extern "C" void __cdecl PxTest_Reset()
{
    Guard g;
    State& s = S();
    s.log.clear();
    s.answers.clear();
    s.workDir.clear();
    s.initEngine = nullptr;
    s.initCalls = 0;
    s.showHook = nullptr;
    s.showContext = nullptr;
    s.nullProxy = s.nullCompat = s.nullMsgBox = s.nullCustom = s.nullSkin = false;
}

#include "Store.h"

#include <cstdarg>
#include <cstdio>
#include <cwchar>

namespace pv {

namespace {

CRITICAL_SECTION* StoreLock()
{
    static CRITICAL_SECTION cs;
    static bool ready = [] {
        ::InitializeCriticalSection(&cs);
        return true;
    }();
    (void)ready;
    return &cs;
}

} // namespace

Lock::Lock()
{
    ::EnterCriticalSection(StoreLock());
}

Lock::~Lock()
{
    ::LeaveCriticalSection(StoreLock());
}

Store& TheStore()
{
    static Store store;
    return store;
}

void Trap(const char* iface, int slot)
{
    char line[160];
    std::snprintf(line, sizeof(line), "Pavilo stand-in: interface %s slot %d is not implemented\n", iface, slot);
    std::fputs(line, stderr);
    std::fflush(stderr);
    ::OutputDebugStringA(line);
    ::TerminateProcess(::GetCurrentProcess(), 3);
    for (;;)
        ::Sleep(INFINITE);
}

void Log(const wchar_t* fmt, ...)
{
    wchar_t buf[1024];
    va_list args;
    va_start(args, fmt);
    _vsnwprintf(buf, ARRAYSIZE(buf) - 1, fmt, args);
    va_end(args);
    buf[ARRAYSIZE(buf) - 1] = L'\0';
    Lock lock;
    TheStore().log.emplace_back(buf);
}

bool Injected(const wchar_t* op, HRESULT* hr)
{
    Lock lock;
    auto& list = TheStore().injections;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->op != op)
            continue;
        if (it->countdown > 0) {
            --it->countdown;
            return false;
        }
        if (hr)
            *hr = it->hr;
        list.erase(it);
        return true;
    }
    return false;
}

void NoteThread(const char* op)
{
    DWORD self = ::GetCurrentThreadId();
    bool cross = false;
    {
        Lock lock;
        Store& s = TheStore();
        if (!s.uiThread)
            s.uiThread = self;
        else if (s.uiThread != self) {
            ++s.crossThreadCalls;
            cross = true;
        }
    }
    if (cross)
        Log(L"cross-thread %hs thread=%lu", op, self);
}

UINT ReadyMessage()
{
    static UINT msg = ::RegisterWindowMessageW(L"PaviloStandin.Ready");
    return msg;
}

UINT ClickMessage()
{
    static UINT msg = ::RegisterWindowMessageW(L"PaviloStandin.Click");
    return msg;
}

std::wstring HexText(DWORD v)
{
    wchar_t buf[16];
    std::swprintf(buf, ARRAYSIZE(buf), L"0x%lX", v);
    return buf;
}

std::wstring ToWide(const char* s)
{
    std::wstring out;
    for (; s && *s; ++s)
        out += static_cast<wchar_t>(static_cast<unsigned char>(*s));
    return out;
}

void ObjectBorn()
{
    Lock lock;
    ++TheStore().liveObjects;
}

void ObjectDied()
{
    Lock lock;
    --TheStore().liveObjects;
}

} // namespace pv

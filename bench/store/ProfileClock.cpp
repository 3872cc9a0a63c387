#include "ProfileClock.h"

#include <windows.h>

#include <cstring>

namespace profileclock {

namespace {

using GetFn = DWORD(WINAPI*)(LPCWSTR, LPCWSTR, LPCWSTR, LPWSTR, DWORD, LPCWSTR);
using WriteFn = BOOL(WINAPI*)(LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR);

GetFn g_get = nullptr;
WriteFn g_write = nullptr;
LONGLONG g_ticks = 0;

class CallTimer {
public:
    CallTimer() { ::QueryPerformanceCounter(&m_start); }
    ~CallTimer()
    {
        LARGE_INTEGER end;
        ::QueryPerformanceCounter(&end);
        g_ticks += end.QuadPart - m_start.QuadPart;
    }
    CallTimer(const CallTimer&) = delete;
    CallTimer& operator=(const CallTimer&) = delete;

private:
    LARGE_INTEGER m_start;
};

DWORD WINAPI TimedGet(LPCWSTR section, LPCWSTR key, LPCWSTR def, LPWSTR buffer, DWORD size, LPCWSTR path)
{
    CallTimer timer;
    return g_get(section, key, def, buffer, size, path);
}

BOOL WINAPI TimedWrite(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR path)
{
    CallTimer timer;
    return g_write(section, key, value, path);
}

// The slot of kernel32's export name in this executable's import table.
ULONG_PTR* FindSlot(const char* name)
{
    auto base = reinterpret_cast<BYTE*>(::GetModuleHandleW(nullptr));
    auto dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!imports.VirtualAddress)
        return nullptr;
    for (auto d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); d->Name; ++d) {
        if (::lstrcmpiA(reinterpret_cast<const char*>(base + d->Name), "kernel32.dll") != 0 || !d->OriginalFirstThunk)
            continue;
        auto names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->OriginalFirstThunk);
        auto slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            auto byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), name) == 0)
                return &slots->u1.Function;
        }
    }
    return nullptr;
}

template <class Fn>
bool Patch(const char* name, Fn wrapper, Fn* original)
{
    ULONG_PTR* slot = FindSlot(name);
    DWORD old = 0;
    if (!slot || !::VirtualProtect(slot, sizeof(*slot), PAGE_READWRITE, &old))
        return false;
    *original = reinterpret_cast<Fn>(*slot);
    *slot = reinterpret_cast<ULONG_PTR>(wrapper);
    ::VirtualProtect(slot, sizeof(*slot), old, &old);
    return true;
}

} // namespace

bool Install()
{
    return Patch("GetPrivateProfileStringW", &TimedGet, &g_get) &&
           Patch("WritePrivateProfileStringW", &TimedWrite, &g_write);
}

void Reset()
{
    g_ticks = 0;
}

double Milliseconds()
{
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(g_ticks) / static_cast<double>(frequency.QuadPart);
}

} // namespace profileclock

// A module for the trust gate to load: its DllMain runs once the loader has
// mapped the file, still inside LoadLibraryW, and records whether its own
// file could then be opened for writing or deleting.
#include "atl/UniqueHandle.h"

#include <windows.h>

namespace {

const DWORD kNotProbed = 0xFFFFFFFF;
DWORD g_writeError = kNotProbed;
DWORD g_deleteError = kNotProbed;

// 0 when the file opened with that access, else the error.
DWORD TryOpen(HMODULE self, DWORD access)
{
    wchar_t path[MAX_PATH];
    DWORD length = ::GetModuleFileNameW(self, path, MAX_PATH);
    if (!length || length == MAX_PATH)
        return kNotProbed;
    atl::UniqueFile file(::CreateFileW(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, 0, nullptr));
    return file ? 0 : ::GetLastError();
}

} // namespace

extern "C" __declspec(dllexport) DWORD HeldFileWriteError()
{
    return g_writeError;
}

extern "C" __declspec(dllexport) DWORD HeldFileDeleteError()
{
    return g_deleteError;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void*)
{
    if (reason == DLL_PROCESS_ATTACH) {
        g_writeError = TryOpen(instance, GENERIC_WRITE);
        g_deleteError = TryOpen(instance, DELETE);
    }
    return TRUE;
}

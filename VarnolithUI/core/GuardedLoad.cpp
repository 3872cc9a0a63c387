#include "core/GuardedLoad.h"

#include "core/SelfProtectionDriver.h"
#include "core/SuitePaths.h"

enum { SIGNKIND_RESOURCE = 3 }; // placeholder until the signature check is in

namespace varnolith {

namespace {

// A module's file name is read in at most this many characters.
const DWORD kLoadedNameChars = 519;

} // namespace

HMODULE GuardedLoadLibrary(const wchar_t* path)
{
    if (!path || !*path)
        return nullptr;
    if (HMODULE loaded = ::GetModuleHandleW(path)) {
        // Already in the process: whoever loaded it vouched for it.
        atl::CString name = GetModulePath(loaded, kLoadedNameChars);
        if (!name.IsEmpty())
            return ::LoadLibraryW(name.c_str());
    }
    if (DoesDriverVouchForProcess())
        return ::LoadLibraryW(path);
    int kind = -1;
    if (!IsFileSignatureValid(path, &kind) || kind == -1 || kind == SIGNKIND_RESOURCE)
        return nullptr;
    return ::LoadLibraryW(path);
}

} // namespace varnolith

#include "core/trust/GuardedLoad.h"

#include "core/sign/ZrCheckCertificate.h"
#include "core/trust/SelfProtectionDriver.h"
#include "core/util/SuitePaths.h"

namespace varnolith {

namespace {

// A module's file name is read in at most this many characters.
const DWORD kLoadedNameChars = 519;

} // namespace

atl::UniqueFile HoldFileForLoad(const wchar_t* path)
{
    return atl::UniqueFile(::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
}

bool IsFileSignatureValid(const wchar_t* path, int* kind)
{
    *kind = -1;
    BYTE buffer[SIGNATURE_DEFAULT_BUFFER];
    SignatureInfo info = {};
    info.buffer = buffer;
    info.bufferSize = sizeof(buffer);
    int verdict = SIGNVERDICT_NONE;
    if (!CheckFileSignature(path, &info, &verdict))
        return false;
    // An expired container still proves the file is the suite's own.
    if (verdict != SIGNVERDICT_EXPIRED && verdict != SIGNVERDICT_VALID)
        return false;
    *kind = info.kind;
    return true;
}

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
    atl::UniqueFile held = HoldFileForLoad(path);
    // The resource block alone is too weak a signature for these libraries.
    int kind = -1;
    if (!IsFileSignatureValid(path, &kind) || kind == -1 || kind == SIGNKIND_RESOURCE)
        return nullptr;
    if (!held)
        return nullptr; // checked, but free to change before the load
    return ::LoadLibraryW(path);
}

} // namespace varnolith

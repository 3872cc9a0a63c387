#include "core/trust/FileTrust.h"

#include "TarnisBase.h"
#include "atl/ComPtr.h"
#include "core/trust/SelfProtectionDriver.h"
#include "core/trust/TarnisPublicDLLHelper.h"
#include "core/util/PathText.h"
#include "core/util/SuiteFolder.h"

namespace varnolith {

namespace {

// The base library is loaded only from a short drive-letter path; any other
// suite folder leaves it unloaded, and then nothing is trusted.
atl::CString BaseDllPath()
{
    atl::CString path = JoinPath(GetSuiteInstallFolder(), L"TarnisBase.dll");
    if (path.GetLength() >= 256 || path.GetLength() < 2 || path[1] != L':')
        return atl::CString();
    return path;
}

// Bits 4k..4k+3 of a property value.
DWORD Nibble(DWORD value, int k)
{
    return (value >> (4 * k)) & 0xF;
}

bool ReadProperty(ITarnisFileInfo* info, int id, DWORD* value)
{
    *value = 0;
    return info->GetProperty(id, value) != FALSE;
}

} // namespace

bool EnsureBaseDllLoaded()
{
    return g_tarnisBaseFuncs.LoadOnce(BaseDllPath().c_str());
}

bool GetFileTrustLevel(const CTarnisBaseExportFuncs& base, const wchar_t* path, int* level)
{
    if (auto rate = reinterpret_cast<PFN_TarnisTrustLevel>(base.Entry(TARNISBASE_FN_TRUSTLEVEL)))
        return rate(path, level) != FALSE;

    *level = TARNIS_TRUST_NONE;
    // A base library with neither the rating entry nor CreateObject cannot
    // rate anything.
    PFN_TarnisCreateObject createObject = base.CreateObjectFn();
    if (!createObject)
        return false;
    atl::ComPtr<ITarnisFileInfo> info;
    if (FAILED(createObject(IID_ITarnisFileInfo, info.PutVoid())) || !info)
        return false;
    if (!info->Open(path, 0))
        return false;

    DWORD value = 0;
    if (ReadProperty(info.Get(), TARNIS_FILEPROP_SIGNATURE, &value) &&
        (Nibble(value, 3) == 2 || Nibble(value, 3) == 3)) {
        *level = TARNIS_TRUST_SIGNED;
        return true;
    }
    if (ReadProperty(info.Get(), TARNIS_FILEPROP_KNOWN, &value) && Nibble(value, 4) == 3) {
        *level = TARNIS_TRUST_KNOWN;
        return true;
    }
    if (ReadProperty(info.Get(), TARNIS_FILEPROP_REFUSAL, &value) && Nibble(value, 2) == 3) {
        *level = TARNIS_TRUST_REFUSED;
        return true;
    }
    return false;
}

bool IsFileTrusted(const wchar_t* path)
{
    if (!EnsureBaseDllLoaded())
        return false;
    if (DoesDriverVouchForProcess())
        return true;
    int level = TARNIS_TRUST_NONE;
    if (!GetFileTrustLevel(g_tarnisBaseFuncs, path, &level))
        return false;
    return level != TARNIS_TRUST_REFUSED;
}

} // namespace varnolith

#include "core/trust/TrustedLoad.h"

#include "core/trust/DamagedFileReport.h"
#include "core/trust/FileTrust.h"
#include "core/trust/GuardedLoad.h"
#include "core/util/SuitePaths.h"

namespace varnolith {

const wchar_t* const kSuiteName = L"Corvane";

bool RequireTrustedFile(const wchar_t* path)
{
    if (IsFileTrusted(path))
        return true;
    if (FileExists(path))
        ReportDamagedFile(path, kSuiteName);
    return false;
}

HMODULE LoadTrustedLibrary(const wchar_t* path)
{
    atl::UniqueFile held = HoldFileForLoad(path);
    if (!RequireTrustedFile(path))
        return nullptr;
    if (!held)
        return nullptr; // trusted, but free to change before the load
    return ::LoadLibraryW(path);
}

} // namespace varnolith

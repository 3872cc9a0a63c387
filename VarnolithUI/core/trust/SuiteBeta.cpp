#include "core/trust/SuiteBeta.h"

#include "Tarnisver.h"
#include "atl/UniqueHandle.h"
#include "core/trust/FileTrust.h"
#include "core/trust/GuardedLoad.h"
#include "core/util/ModuleExport.h"
#include "core/util/PathText.h"
#include "core/util/SuitePaths.h"

#include <shlwapi.h>

namespace varnolith {

namespace {

const wchar_t kAppPathKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Corvane.exe";
const DWORD kFolderChars = 1024;

// The suite's folder as its installer registered it; empty when missing.
atl::CString ReadSuiteAppPath()
{
    wchar_t buf[kFolderChars] = {};
    DWORD type = 0;
    DWORD bytes = sizeof(buf) - sizeof(wchar_t);
    if (::SHGetValueW(HKEY_LOCAL_MACHINE, kAppPathKey, L"Path", &type, buf, &bytes) != ERROR_SUCCESS)
        return atl::CString();
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        return atl::CString();
    return atl::CString(buf);
}

} // namespace

int IsSuiteBeta()
{
    const int kBeta = 1;
    atl::CString folder = ReadSuiteAppPath();
    if (folder.IsEmpty())
        return kBeta;
    atl::CString path = JoinPath(folder, L"Tarnisver.dll");
    if (!FileExists(path.c_str()))
        return kBeta;
    atl::UniqueFile held = HoldFileForLoad(path.c_str());
    if (!IsFileTrusted(path.c_str()) || !held)
        return kBeta;
    atl::UniqueModule module(::LoadLibraryW(path.c_str()));
    if (!module)
        return kBeta;
    auto isBeta = GetExport<PFN_IsBetaVersion>(module.get(), "IsBetaVersion");
    if (!isBeta)
        return kBeta;
    return isBeta();
}

} // namespace varnolith

#include "core/store/Wareboss.h"

#include "core/store/HistoryIconFile.h"
#include "core/trust/TrustedShell.h"
#include "core/util/PathText.h"
#include "core/util/SuiteFolder.h"
#include "core/util/SuitePaths.h"

#include <shlwapi.h>

namespace varnolith {

namespace {

const wchar_t kWarebossFolder[] = L"Wareboss";
const wchar_t kWarebossExe[] = L"Wareboss.exe";
const wchar_t kSuiteAppPath[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Corvane.exe";

bool HoldsWareboss(const atl::CString& folder)
{
    return !folder.IsEmpty() && FileExists(JoinPath(folder, kWarebossExe).c_str());
}

// The registered main program's folder with a trailing backslash, its
// variables expanded; empty when the value is missing or has no folder.
atl::CString RegisteredSuiteFolder()
{
    wchar_t value[MAX_PATH] = {};
    DWORD bytes = sizeof(value) - sizeof(wchar_t); // room for the terminator
    if (::SHGetValueW(HKEY_LOCAL_MACHINE, kSuiteAppPath, nullptr, nullptr, value, &bytes) != ERROR_SUCCESS)
        return atl::CString();
    atl::CString path(value);
    const int slash = path.ReverseFind(L'\\');
    if (slash < 0)
        return atl::CString();
    path = path.Left(slash + 1);
    wchar_t expanded[1024] = {};
    const DWORD n = ::ExpandEnvironmentStringsW(path.c_str(), expanded, ARRAYSIZE(expanded));
    if (n == 0 || n > ARRAYSIZE(expanded))
        return atl::CString();
    return atl::CString(expanded);
}

} // namespace

BOOL FindWarebossExe(atl::CString& folder)
{
    // The registry is read only when the suite's own folder lacks it.
    for (int place = 0; place < 2; ++place) {
        const atl::CString suite = place == 0 ? GetSuiteInstallFolder() : RegisteredSuiteFolder();
        if (suite.IsEmpty())
            continue;
        const atl::CString candidate = suite + kWarebossFolder;
        if (HoldsWareboss(candidate)) {
            folder = candidate;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL DownloadSoftByWareboss(const wchar_t* key)
{
    if (!IsProgramKey(key))
        return FALSE;
    atl::CString folder;
    if (!FindWarebossExe(folder))
        return FALSE;
    const atl::CString exe = JoinPath(folder, kWarebossExe);
    if (!FileExists(exe.c_str()))
        return FALSE;
    const atl::CString parameters = atl::CString(L"/DOWNLOADSOFT=") + key;
    HINSTANCE result = ShellExecuteTrusted(exe.c_str(), nullptr, parameters.c_str(), SW_SHOW);
    return reinterpret_cast<INT_PTR>(result) > 32 ? TRUE : FALSE;
}

} // namespace varnolith

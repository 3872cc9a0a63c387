#include "core/suite/UtilShellHelper.h"

#include "Tarnisutil.h"
#include "core/trust/TarnisPublicDLLHelper.h"
#include "core/util/PathText.h"
#include "core/util/SuiteFolder.h"
#include "core/util/Wow64FsRedirectionOff.h"

#include <shellapi.h>
#include <shlwapi.h>

namespace varnolith {

namespace {

// Explorer from the Windows folder, never a program of that name in the
// current folder.
atl::CString ExplorerPath()
{
    wchar_t windows[MAX_PATH] = {};
    UINT n = ::GetWindowsDirectoryW(windows, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return L"explorer.exe";
    return JoinPath(windows, L"explorer.exe");
}

} // namespace

CUtilShellHelper::CUtilShellHelper(IWowOsInfo* wow) : m_wow(wow) {}

bool CUtilShellHelper::Bind()
{
    if (!m_bound)
        m_bound = g_tarnisUtilFuncs.LoadOnce(JoinPath(GetSuiteInstallFolder(), L"Tarnisutil.dll").c_str());
    return m_bound != FALSE;
}

int CUtilShellHelper::OpenUrl(const wchar_t* url)
{
    if (!url || !*url || !Bind())
        return 0;
    auto openUrl = reinterpret_cast<PFN_TarnisOpenUrl>(g_tarnisUtilFuncs.Entry(TARNISUTIL_FN_OPENURL));
    return openUrl ? openUrl(url) : 0;
}

int CUtilShellHelper::RunExplorer(const wchar_t* parameters)
{
    const atl::CString explorer = ExplorerPath();
    if (!Bind()) {
        ::ShellExecuteW(nullptr, L"open", explorer.c_str(), parameters, nullptr, SW_SHOW);
        return 0;
    }
    auto shellExec = reinterpret_cast<PFN_TarnisShellExec>(g_tarnisUtilFuncs.Entry(TARNISUTIL_FN_SHELLEXEC));
    if (shellExec)
        shellExec(nullptr, L"open", explorer.c_str(), parameters, nullptr, SW_SHOW);
    return 1;
}

BOOL CUtilShellHelper::OpenFileLocation(const wchar_t* path)
{
    if (!path || !*path || GetFileNamePart(path).CompareNoCase(L"target.lnk") == 0)
        return FALSE;
    // A quote could end the quoted path early and smuggle in switches; a
    // relative path would be found from another folder by Explorer.
    atl::CString location(path);
    if (location.Find(L'"') >= 0 || ::PathIsRelativeW(location.c_str()))
        return FALSE;
    // The library is bound before redirection goes off: loading it needs
    // the 32-bit system files.
    Bind();

    CWow64FsRedirectionOff redirectionOff(m_wow);
    DWORD attributes = ::GetFileAttributesW(location.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return FALSE;
    atl::CString parameters;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        // "C:\x\" quoted would end in an escaped quote.
        wchar_t folder[MAX_PATH] = {};
        if (location.GetLength() < MAX_PATH) {
            ::lstrcpynW(folder, location.c_str(), MAX_PATH);
            ::PathRemoveBackslashW(folder);
            location = folder;
        }
        parameters = QuotePath(location.c_str());
    } else {
        parameters = L"/select," + QuotePath(location.c_str());
    }
    RunExplorer(parameters.c_str());
    return TRUE;
}

CUtilShellHelper* GetUtilShellHelper()
{
    if (!g_utilShellHelper)
        g_utilShellHelper = std::make_unique<CUtilShellHelper>();
    return g_utilShellHelper.get();
}

} // namespace varnolith

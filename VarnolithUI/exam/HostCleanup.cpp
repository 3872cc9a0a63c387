#include "exam/HostCleanup.h"

#include "core/SuiteFolder.h"
#include "core/SuitePaths.h"
#include "core/TrustedShell.h"

namespace varnolith {

HINSTANCE LaunchHostCleanup()
{
    const atl::CString suite = JoinPath(GetSuiteInstallFolder(), L"Corvane.exe");
    return ShellExecuteTrusted(suite.c_str(), nullptr, L"/funname=varnolith", SW_SHOWNORMAL);
}

} // namespace varnolith

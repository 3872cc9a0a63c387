#include "core/trust/HostCleanup.h"

#include "core/trust/TrustedShell.h"
#include "core/util/PathText.h"
#include "core/util/SuiteFolder.h"

namespace varnolith {

HINSTANCE LaunchHostCleanup()
{
    const atl::CString suite = JoinPath(GetSuiteInstallFolder(), L"Corvane.exe");
    return ShellExecuteTrusted(suite.c_str(), nullptr, L"/funname=varnolith", SW_SHOWNORMAL);
}

} // namespace varnolith

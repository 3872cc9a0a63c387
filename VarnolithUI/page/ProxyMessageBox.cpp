#include "page/ProxyMessageBox.h"

#include "VarnolithSettings.h"
#include "core/suite/PaviloProxyBinding.h"
#include "core/suite/UtilShellHelper.h"

namespace varnolith {

namespace {

const wchar_t* const kSuiteCaption = L"Corvane";

IPaviloMsgBox* ProcessMsgBox()
{
    IPaviloProxy* proxy = GetProcessPaviloProxy();
    return proxy ? proxy->GetMsgBox() : nullptr;
}

} // namespace

const wchar_t* const kPageDamagedText = L"Varnolith文件已经被破坏，请重新下载Corvane!";

int ProxyMessageBox(HWND owner, const wchar_t* text, UINT flags)
{
    IPaviloMsgBox* box = ProcessMsgBox();
    if (!box)
        return -1;
    return box->Show(owner, text, kSuiteCaption, flags, 0, 0, 0);
}

atl::CString GetMakerSiteUrl()
{
    return atl::FormatString(L"https://%s/", VARNOLITH_SITE_HOST);
}

atl::CString GetSharePageUrl()
{
    return atl::FormatString(L"https://%s/varnolith.htm?from=varnolithtab", VARNOLITH_SHARE_HOST);
}

void ExitWithFatalError(HWND owner, const wchar_t* text)
{
    // Whatever happens on the way, the process ends here, with 0 as the
    // suite expects of a fatal end it reported itself.
    try {
        ProxyMessageBox(owner, text, MB_ICONERROR);
        if (CUtilShellHelper* shell = GetUtilShellHelper())
            shell->OpenUrl(GetMakerSiteUrl().c_str());
    } catch (...) {
    }
    ::TerminateProcess(::GetCurrentProcess(), 0);
    for (;;)
        ::Sleep(INFINITE);
}

} // namespace varnolith

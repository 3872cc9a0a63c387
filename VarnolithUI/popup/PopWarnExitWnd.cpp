#include "popup/PopWarnExitWnd.h"

#include "IVarnolithPopWndMgr.h"
#include "core/trust/TrustedLoad.h"
#include "resource.h"

namespace varnolith {

CPopWarnExitWnd::CPopWarnExitWnd() : CPopWndImpl(IDD_REBOOT_MSGBOX) {}

int CPopWarnExitWnd::GetWndType() const
{
    return POPWND_WARNEXIT;
}

atl::CString CPopWarnExitWnd::GetXmlPath()
{
    return PopWndThemePath(kRebootMsgboxXml);
}

BOOL CPopWarnExitWnd::AdviseCtrls()
{
    AdviseCtrl(IDC_REBOOT_BTN_OK);
    AdviseCtrl(IDC_REBOOT_BTN_CANCEL);
    return TRUE;
}

BOOL CPopWarnExitWnd::InitWnd()
{
    SetCtrlTextById(IDC_REBOOT_TITLE, TRUE, kSuiteName);
    SetCtrlTextById(IDC_REBOOT_TEXT, TRUE, L"正在进行软件清理，您确认要退出？");
    SetCtrlTextById(IDC_REBOOT_BTN_OK, TRUE, L"确定");
    SetCtrlTextById(IDC_REBOOT_BTN_CANCEL, TRUE, L"取消");
    return CPopWndBase::InitWnd();
}

LONG CPopWarnExitWnd::OnSiteEvent(UINT message, WPARAM wParam, LPARAM, IDispatch*)
{
    if (message != WM_COMMAND || HIWORD(wParam) != 0)
        return 0;
    switch (LOWORD(wParam)) {
    case IDC_REBOOT_BTN_OK:
        CloseWnd(IDOK);
        break;
    case IDC_REBOOT_BTN_CANCEL:
        CloseWnd(IDCANCEL);
        break;
    default:
        break;
    }
    return 0;
}

} // namespace varnolith

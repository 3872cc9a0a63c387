#pragma once
// The exit warning: the reminder window asks it, modally, before it closes
// while a clean is running. The restart prompt's window XML and template,
// with texts of its own; OK ends it with IDOK, Cancel and closing with
// IDCANCEL.
#include "popup/PopWndBase.h"

namespace varnolith {

enum : int {
    IDC_REBOOT_TITLE = 1369,
    IDC_REBOOT_TEXT = 1372,
    IDC_REBOOT_BTN_OK = 1373,
    IDC_REBOOT_BTN_CANCEL = 1374,
};

// The one window file of the restart prompt and the exit warning.
inline const wchar_t* const kRebootMsgboxXml = L"RebootMsgbox.xml";

class CPopWarnExitWnd final : public CPopWndImpl<CPopWarnExitWnd> {
public:
    CPopWarnExitWnd();

    LONG OnSiteEvent(UINT message, WPARAM wParam, LPARAM lParam, IDispatch* sender);

    int GetWndType() const override;
    BOOL InitWnd() override;
    atl::CString GetXmlPath() override;
    BOOL AdviseCtrls() override;
};

} // namespace varnolith

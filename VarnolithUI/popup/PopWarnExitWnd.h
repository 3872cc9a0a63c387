#pragma once
// The exit warning: the reminder window asks it, modally, before it closes
// while a clean is running. The restart prompt's window XML and template,
// with texts of its own; OK ends it with IDOK, Cancel and closing with
// IDCANCEL.
#include "popup/PopWndBase.h"
#include "site/SharedWindowIds.h"

namespace varnolith {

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

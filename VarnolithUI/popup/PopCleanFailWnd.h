#pragma once
// The list of programs whose removal failed, as a pop-up: the clean-failure
// dialog's window XML, template, ids and layout on the pop-up base.
// llParam1 carries, in its low 32 bits, the address of a vector of
// IVarnolithSoftItem pointers (0: no list) that the caller owns and keeps
// alive during the modal run. Closing always gives IDCANCEL.
#include "popup/PopWndBase.h"
#include "site/SharedWindowIds.h"

struct IVarnolithSoftItem;

namespace varnolith {

class CPopCleanFailWnd final : public CPopWndImpl<CPopCleanFailWnd> {
public:
    CPopCleanFailWnd();

    LONG OnSiteEvent(UINT message, WPARAM wParam, LPARAM lParam, IDispatch* sender);

    int GetWndType() const override;
    BOOL InitWnd() override;
    atl::CString GetXmlPath() override;
    BOOL AdviseCtrls() override;
    void OnMouseWheel() override;

private:
    void CreateListHeader();
    void AddFailRow(IVarnolithSoftItem* item);

    atl::ComPtr<PaviloUI::Isite_list> m_list;
};

} // namespace varnolith

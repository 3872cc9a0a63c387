#pragma once
// The list of programs whose removal failed, as a pop-up: the clean-failure
// dialog's window XML, template, ids and layout on the pop-up base.
// llParam1 carries, in its low 32 bits, the address of a vector of
// IVarnolithSoftItem pointers (0: no list) that the caller owns and keeps
// alive during the modal run. Closing always gives IDCANCEL.
#include "popup/PopWndBase.h"

struct IVarnolithSoftItem;

namespace varnolith {

enum : int {
    IDC_FAIL_CONTAINER = 1123,
    IDC_FAIL_BTN_CLOSE = 1141,
    IDC_FAIL_LIST = 1143,
    IDC_FAIL_ROW_TEMPLATE = 1343,
    IDC_FAIL_ROW_PANEL = 1350,
    IDC_FAIL_ROW_NAME = 1351,
    IDC_FAIL_ROW_DEFAULT_ICON = 1352,
    IDC_FAIL_ROW_STATE = 1367,
};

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
    void FillListHeader(PaviloUI::Isite_column* header);
    void AddFailRow(IVarnolithSoftItem* item);

    atl::ComPtr<PaviloUI::Isite_list> m_list;
};

} // namespace varnolith

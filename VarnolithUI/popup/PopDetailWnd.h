#pragma once
// One installed program in detail, as a modal pop-up: icon, name,
// description, how it was installed (and where from, for a bundle-installed
// program), dates, size, a link to its folder, the feedback link, and an
// optional ignore button. llParam1 carries the IVarnolithSoftItem pointer in
// its low 32 bits (the caller keeps it alive for the run); llParam2 above 0
// offers the ignore button. Results: 0 from the close button,
// POPWND_RESULT_IGNORE from the ignore button, IDCANCEL from the window's
// close.
#include "VarnolithEng.h"
#include "popup/PopWndBase.h"

namespace varnolith {

enum : int {
    IDC_DETAIL_AREA = 1397,
    IDC_DETAIL_ICON_PANEL = 1398,
    IDC_DETAIL_ICON = 1425,
    IDC_DETAIL_NAME = 1426,
    IDC_DETAIL_DESC = 1424,
    IDC_DETAIL_SOURCE_LABEL = 1437,
    IDC_DETAIL_SOURCE = 1438,
    IDC_DETAIL_INSTALL_LABEL = 1406,
    IDC_DETAIL_INSTALL_KIND = 1427,
    IDC_DETAIL_INSTALL_DATE = 1428,
    IDC_DETAIL_USAGE = 1429,
    IDC_DETAIL_SIZE = 1430,
    IDC_DETAIL_OPEN_FOLDER = 1421,
    IDC_DETAIL_FEEDBACK = 1422,
    IDC_DETAIL_CLOSE = 1431,
    IDC_DETAIL_IGNORE = 1435,
};

class CPopDetailWnd final : public CPopWndImpl<CPopDetailWnd> {
public:
    CPopDetailWnd();
    ~CPopDetailWnd() override;

    LONG OnSiteEvent(UINT message, WPARAM wParam, LPARAM lParam, IDispatch* sender);

    int GetWndType() const override;
    atl::CString GetXmlPath() override;
    BOOL AdviseCtrls() override;
    BOOL OnSiteCreated() override;

private:
    void FillDetails();
    void FillIcon();
    void FillInstallTexts(bool bundled);
    void OpenSoftFolder();
    void SendFeedback();

    atl::ComPtr<IVarnolithSoftItem> m_item; // held for the run
    BOOL m_showIgnore = FALSE;
    atl::ComPtr<PaviloUI::Isite_panel> m_area;
};

} // namespace varnolith

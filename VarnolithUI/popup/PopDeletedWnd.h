#pragma once
// The cleanup history as a pop-up: the rows, order, dates, deletion and
// reinstall links of the page's history dialog, on the pop-up base over the
// same window XML and template. llParam1 and llParam2 are not used; closing
// always gives IDCANCEL.
#include "core/store/CleanHistoryItem.h"
#include "popup/PopWndBase.h"
#include "site/CheckRowList.h"

#include <memory>
#include <vector>

namespace varnolith {

// The rows take their skin, font and text styles through the engine the
// pop-up was given.
class CPopDeletedWnd final : public CPopWndImpl<CPopDeletedWnd> {
public:
    CPopDeletedWnd();
    ~CPopDeletedWnd() override;

    LONG OnSiteEvent(UINT message, WPARAM wParam, LPARAM lParam, IDispatch* sender);

    int GetWndType() const override;
    BOOL InitWnd() override;
    atl::CString GetXmlPath() override;
    BOOL AdviseCtrls() override;
    void OnMouseWheel() override;

private:
    void CreateListHeader();
    void FillHistoryRow(PaviloUI::Isite_panel* row, const CleanHistoryItem& entry);
    BOOL IsAnyChecked();
    void DeleteChecked();
    void CheckAll();
    void OnReinstallLink(IDispatch* sender);

    atl::ComPtr<PaviloUI::Isite_list> m_list;
    // Read when the window is built; each row's user data points at its
    // entry until the window goes.
    std::vector<std::unique_ptr<CleanHistoryItem>> m_entries;
};

} // namespace varnolith

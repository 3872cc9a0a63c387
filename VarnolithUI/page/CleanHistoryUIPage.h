#pragma once
// The cleanup history dialog: every program a clean removed, newest first,
// with its saved icon, name, clean date and a reinstall link. Checked
// entries can be taken out of the history. It always ends with IDCANCEL.
#include "core/store/CleanHistoryItem.h"
#include "resource.h"
#include "site/CleanHistoryRows.h"
#include "site/SiteDialogFrame.h"

#include <memory>

namespace varnolith {

class CCleanHistoryUIPage : public CSiteDialogFrame<CCleanHistoryUIPage> {
public:
    CCleanHistoryUIPage() : CSiteDialogFrame(IDD_CLEAN_HISTORY) {}

    static const wchar_t* XmlName() { return L"CleanHistoryWindow.xml"; }
    static int ContainerId() { return IDC_HISTORY_CONTAINER; }

    // Frame hooks.
    BOOL FetchControls();
    void AdviseControls();
    void FillContent();
    void OnClick(WORD id, IDispatch* sender);
    void OnTeardown();

private:
    void LoadHistory();
    void FillHistoryList();
    void FillHistoryRow(const CleanHistoryItem& entry, PaviloUI::Isite_panel* row);
    void DeleteChecked();
    void CheckAll();
    int CountChecked() const;
    void OnReinstallLink(IDispatch* sender);

    atl::ComPtr<PaviloUI::Isite_panel> m_rowTemplate;
    atl::ComPtr<PaviloUI::Isite_list> m_list;
    atl::ComPtr<PaviloUI::Isite_button> m_deleteButton;
    atl::ComPtr<PaviloUI::Isite_button> m_closeButton;
    atl::ComPtr<PaviloUI::Isite_text> m_checkAll;
    BOOL m_headerBuilt = FALSE;
    // Read when the dialog opens; rows point into it until the dialog goes.
    std::vector<std::unique_ptr<CleanHistoryItem>> m_entries;
};

} // namespace varnolith

#pragma once
// The clean-failure dialog: the programs whose removal failed in the page's
// last clean, in the order they failed, each with its icon, name and a
// fixed state text. Its only action is closing; it always ends with
// IDCANCEL.
#include "VarnolithEng.h"
#include "resource.h"
#include "site/SharedWindowIds.h"
#include "site/SiteDialogFrame.h"

#include <vector>

namespace varnolith {

class CCleanFailUIPage : public CSiteDialogFrame<CCleanFailUIPage> {
public:
    // The page's failed list, read only while the dialog opens; the page keeps it.
    explicit CCleanFailUIPage(const std::vector<atl::ComPtr<IVarnolithSoftItem>>* items)
        : CSiteDialogFrame(IDD_CLEAN_FAIL), m_items(items)
    {
    }

    static const wchar_t* XmlName() { return kCleanFailWindowXml; }
    static int ContainerId() { return IDC_FAIL_CONTAINER; }

    // Frame hooks.
    const wchar_t* WindowText() const { return L"一键Varnolith - 强力扫描"; }
    BOOL FetchControls();
    void AdviseControls();
    void FillContent();
    void OnClick(WORD id, IDispatch* sender);
    void OnTeardown();

private:
    void CreateListHeader();
    void FillFailList();
    BOOL AddFailRow(IVarnolithSoftItem* item);

    const std::vector<atl::ComPtr<IVarnolithSoftItem>>* m_items;
    atl::ComPtr<PaviloUI::Isite_button> m_closeButton;
    atl::ComPtr<PaviloUI::Isite_list> m_list;
    atl::ComPtr<PaviloUI::Isite_panel> m_rowTemplate;
    BOOL m_headerBuilt = FALSE;
};

} // namespace varnolith

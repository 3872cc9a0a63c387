#pragma once
// The confirmation before the page cleans: the ticked programs by category
// and name, each with a tick box, and for a program that changed the
// browser home page a second row that offers to repair it. OK leaves in
// the caller's list exactly the programs of the ticked rows, in the order
// shown, and tells the engine whether to repair the home page; Cancel and
// closing change nothing but the list's order.
#include "core/items/ConfirmRules.h"
#include "page/ConfirmOwner.h"
#include "resource.h"
#include "site/SharedWindowIds.h"
#include "site/SiteDialogFrame.h"

#include <vector>

namespace varnolith {

class CConfirmUIPage : public CSiteDialogFrame<CConfirmUIPage> {
public:
    // items is the page's checked list, sorted and pruned in place; the page
    // gives the row records, the category texts and the engine.
    CConfirmUIPage(IConfirmOwner& page, SoftItemList& items)
        : CSiteDialogFrame(IDD_CONFIRM), m_page(page), m_items(items)
    {
    }

    static const wchar_t* XmlName() { return kConfirmWindowXml; }
    static int ContainerId() { return IDC_CONFIRM_CONTAINER; }

    // Frame hooks.
    BOOL FetchControls();
    void AdviseControls();
    void FillContent();
    void OnClick(WORD id, IDispatch* sender);
    PaviloUI::Isite_list* WheelList() const { return m_list.Get(); }
    void OnTeardown();

private:
    // What a row is, kept by the dialog itself: the row's user-data word
    // holds the tick box's cookie and nothing the dialog relies on.
    struct Row {
        atl::ComPtr<PaviloUI::Isite> row;
        atl::ComPtr<PaviloUI::Isite> box; // null: a row that counts for nothing
        CONFIRM_ROW_KIND kind = ROW_KIND_PROGRAM;
        IVarnolithSoftItem* item = nullptr; // the caller's list holds it
        size_t program = 0;                 // a home-page row's program row
        int key = 0;                        // a home-page row's key: -1, -2, ...
    };

    void PopulateList();
    void BuildRows();
    bool AddItemRow(IVarnolithSoftItem* item);
    void AddHomePageRow(size_t program, int key);
    atl::ComPtr<PaviloUI::Isite> CloneRow();
    void PrepareCheck(IUnknown* box);
    atl::CString GetLabelText(IVarnolithSoftItem* item, const SoftRowRecord* record) const;
    std::vector<ConfirmRow> RowStates() const;
    void OnItemCheckClicked(IDispatch* sender);
    void UpdateCountText(int count);
    void DropUnchecked();
    void ApplyHomePageChoice();

    IConfirmOwner& m_page;
    SoftItemList& m_items;
    atl::ComPtr<PaviloUI::Isite_list> m_list;
    atl::ComPtr<PaviloUI::Isite_button> m_okButton;
    atl::ComPtr<PaviloUI::Isite_button> m_cancelButton;
    atl::ComPtr<PaviloUI::Isite_panel> m_rowTemplate;
    std::vector<Row> m_rows;
};

} // namespace varnolith

#pragma once
// The reminder window's confirmation before a clean, modal over it: the
// programs it is about to remove, each with a tick box, and for a program
// that changed the browser home page a second row that offers to repair
// it. OK leaves only the ticked programs in the caller's list and tells
// the caller's engine whether to repair the home page.
//
// llParam1: the caller's std::vector<SoftCatEntry>, sorted and pruned in
// place; llParam2: the caller's CSoftEngProxy. The compact flag comes by
// NotifyPopWnd(POPWND_NOTIFY_COMPACT) before the show it is meant for.
#include "atl/ComPtr.h"
#include "core/items/ConfirmRules.h"
#include "core/items/SoftCatEntry.h"
#include "popup/PopWndBase.h"
#include "site/SharedWindowIds.h"

#include <vector>

namespace varnolith {

enum : int {
    CONFIRM_WND_CX = 420,
    CONFIRM_WND_CY = 269,
    CONFIRM_WND_CY_COMPACT = 250,
};

class CPopConfirmWnd final : public CPopWndImpl<CPopConfirmWnd> {
public:
    CPopConfirmWnd();
    ~CPopConfirmWnd() override;

    LONG OnSiteEvent(UINT message, WPARAM wParam, LPARAM lParam, IDispatch* sender);

    int GetWndType() const override;
    BOOL InitWnd() override;
    atl::CString GetXmlPath() override;
    BOOL AdviseCtrls() override;
    BOOL GetWndSize(SIZE* size) override;
    BOOL GetWndPos(POINT* pos) override;
    void OnNotify(UINT nCode, int nParam, __int64 llValue) override;
    void OnMouseWheel() override;

private:
    struct Row {
        atl::ComPtr<PaviloUI::Isite> row;
        atl::ComPtr<PaviloUI::Isite> box; // null: a row without a tick box counts for nothing
        CONFIRM_ROW_KIND kind = ROW_KIND_PROGRAM;
        size_t program = 0; // a home-page row's program row
        IVarnolithSoftItem* item = nullptr;
    };

    std::vector<SoftCatEntry>* Entries() const;
    int WndHeight() const;
    void LayoutControls();
    void BuildRows(std::vector<SoftCatEntry>& entries);
    bool AddProgramRow(IUnknown* templ, const SoftCatEntry& entry);
    void AddHomePageRow(IUnknown* templ, size_t program);
    atl::CString GetCategoryLabel(IVarnolithSoftItem* item, SOFTCAT category);
    void SetCountText(int count);
    std::vector<ConfirmRow> RowStates() const;
    void OnItemCheckClicked(IDispatch* sender);
    void UpdateSelectionState();
    void DropUnchecked();
    void ApplyHomePageChoice();

    atl::ComPtr<PaviloUI::Isite_list> m_list;
    BOOL m_hasHomePageRow = FALSE;
    int m_compact = 0;
    std::vector<Row> m_rows;
};

} // namespace varnolith

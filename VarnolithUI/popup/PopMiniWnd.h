#pragma once
// The reminder window in the bottom-right corner of the work area. A suite
// component opens it modelessly; it loads an engine of its own, scans while
// it initialises and closes unseen when nothing is worth cleaning.
// Otherwise it lists the rogue, bundle-installed, plug-in and rarely used
// programs, each ticked, cleans the confirmed ones with an eased progress
// bar and shows the result. Everything runs on the thread that showed it;
// the engine's events reach it as sent messages whose events it takes from
// its proxy's record.
#include "IVarnolithPopWndMgr.h"
#include "atl/CString.h"
#include "atl/ComPtr.h"
#include "core/engine/SoftEngProxy.h"
#include "core/items/CleanRun.h"
#include "core/items/SoftCatEntry.h"
#include "popup/PopMiniWndIds.h"
#include "popup/PopWndBase.h"
#include "popup/ProgressAnimator.h"

#include <vector>

namespace varnolith {

class CPopMiniWnd final : public CPopWndImpl<CPopMiniWnd> {
public:
    CPopMiniWnd();
    ~CPopMiniWnd() override;

    LONG OnSiteEvent(UINT message, WPARAM wParam, LPARAM lParam, IDispatch* sender);

    BOOL ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
    int GetWndType() const override { return POPWND_MINI; }
    BOOL InitWnd() override;
    void GetTitleCtrlId(UINT* id, BOOL* deep) override;
    atl::CString GetXmlPath() override;
    BOOL AdviseCtrls() override;
    BOOL GetWndSize(SIZE* size) override;
    BOOL GetWndPos(POINT* pos) override;
    void CloseWnd(int nResult) override;

private:
    // A proxy message: its event from the proxy's record, or nothing.
    LRESULT OnEngineMessage(UINT msg);

    // The scan and the list.
    BOOL SetupList();
    void SetupProgress();
    LRESULT OnScanEnd();
    atl::CString BuildTitleText();
    void AddRow(IUnknown* templ, const SoftCatEntry& entry);
    void SetRowIcon(PaviloUI::Isite_panel* row, IVarnolithSoftItem* item);
    void SetRowName(PaviloUI::Isite_panel* row, const SoftCatEntry& entry);
    BOOL HasCheckedRow();
    void UpdateCleanButton();
    void OnRowCheck(IDispatch* sender);
    void ApplyCompactLayout();
    POINT GetDefaultPos();

    // The clean and its result.
    void OnClean();
    std::vector<SoftCatEntry> GetCheckedEntries();
    void UncheckDroppedRows(const std::vector<SoftCatEntry>& selection);
    void ShowCleaningState();
    void DisableForClean();
    LRESULT OnItemState(IVarnolithSoftItem* item);
    void RepairDefaultPrograms(IVarnolithSoftItem* item);
    LRESULT OnCleanEnd();
    void ShowResultView();
    void ShowResultTexts(int done, int seconds, const atl::CString& sizeText);

    // Other windows.
    void OnShowDetail(IDispatch* sender);
    void OnShowHistory();
    void OnShowCleanFail();
    void OnOpenHost();
    // A modal pop-up over this window; a WM_CLOSE that comes meanwhile is
    // handled once the pop-up is over, so no handler runs on a closed window.
    HRESULT ShowModalPopup(IVarnolithPopWndMgr* manager, UINT type, __int64 llParam1, __int64 llParam2,
                           BOOL popupStyle, int* result);
    void OnCloseRequest();

    atl::ComPtr<PaviloUI::Isite_list> m_list;
    CProgressAnimator m_progress;
    atl::ComPtr<CSoftEngProxy> m_proxy;
    bool m_scanning = false; // the scan of WM_INITDIALOG runs
    CCleanRun m_clean;
    bool m_compact = false;
    bool m_closing = false;
    bool m_focusPending = false; // the focus timer has not ticked yet

    int m_modalDepth = 0;
    UINT m_modalType = 0;
    bool m_closeDeferred = false;
};

} // namespace varnolith

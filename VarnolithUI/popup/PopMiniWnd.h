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
#include "core/items/SoftCatEntry.h"
#include "popup/PopWndBase.h"
#include "popup/ProgressAnimator.h"

#include <vector>

namespace varnolith {

enum : int {
    IDC_MINI_TITLE_IMAGE = 1375,
    IDC_MINI_TITLE = 1376,
    IDC_MINI_DESC = 1377,       // hidden when a clean starts
    IDC_MINI_LINE = 1381,       // just above Clean
    IDC_MINI_BTN_CLEAN = 1383,
    IDC_MINI_LIST = 1384,
    IDC_MINI_ROW = 1385,        // the row template, and every row
    IDC_MINI_ROW_NAME = 1387,   // link to the detail window
    IDC_MINI_ROW_SIZE = 1389,
    IDC_MINI_ROW_ICON = 1392,
    IDC_MINI_ROW_CHECK = 1393,
    IDC_MINI_FINDINGS = 1394,   // hidden by the result view
    IDC_MINI_CAPTION = 1396,    // the host's caption
    IDC_MINI_MASK = 1399,       // shown while a modal pop-up is open
    IDC_MINI_RESULT = 1413,
    IDC_MINI_RESULT_TITLE = 1414,
    IDC_MINI_RESULT_TEXT = 1415,
    IDC_MINI_HISTORY = 1416,
    IDC_MINI_BTN_CLOSE = 1418,
    IDC_MINI_PROGRESS = 1432,
    IDC_MINI_OPEN_HOST = 1433,
    IDC_MINI_RESULT_NOTE = 1441,
    IDC_MINI_FAIL_LINK = 1442,
};

enum : int {
    MINI_WND_CX = 490,
    MINI_WND_CY = 368,
    MINI_WND_CY_COMPACT = 282,
    MINI_WND_MARGIN = 5,
    MINI_COMPACT_BELOW = 5, // findings
};

enum : UINT_PTR {
    TIMER_MINI_PROGRESS = 101, // every 100 ms while cleaning
    TIMER_MINI_FOCUS = 102,    // once, 100 ms after the window appeared
};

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
    bool IsKeyBeingCleaned(const wchar_t* key) const;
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
    BOOL m_scanning = FALSE; // the scan of WM_INITDIALOG runs
    BOOL m_cleaning = FALSE;
    int m_done = 0;
    ULONGLONG m_bytes = 0;
    DWORD m_startTick = 0; // the elapsed milliseconds once the clean is over
    BOOL m_compact = FALSE;
    BOOL m_closing = FALSE;
    BOOL m_focusPending = FALSE; // the focus timer has not ticked yet
    std::vector<atl::CString> m_cleaningKeys;

    int m_modalDepth = 0;
    UINT m_modalType = 0;
    bool m_closeDeferred = false;
};

} // namespace varnolith

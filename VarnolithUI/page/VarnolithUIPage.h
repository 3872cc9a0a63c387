#pragma once
// The one main page of the process: two element trees built inside the
// host's element, the engine behind them, and the event sink of their
// controls. It answers the host through its CSiteUIPageBase part and hears
// the engine through its IVarnolithHandler part. Everything runs on the
// host's user-interface thread.
#include "PaviloUI/PaviloUI.h"
#include "VarnolithEng.h"
#include "atl/CString.h"
#include "atl/ComPtr.h"
#include "atl/CritSec.h"
#include "atl/DispEventSimpleImpl.h"
#include "core/engine/VarnolithHandler.h"
#include "core/items/CleanRun.h"
#include "core/store/CleanFailList.h"
#include "core/store/IgnoreKeySet.h"
#include "core/store/IniReader.h"
#include "page/ConfirmOwner.h"
#include "page/IgnoreListOwner.h"
#include "page/SiteUIPageBase.h"
#include "site/AtlAdviser.h"

#include <map>
#include <memory>
#include <vector>

namespace varnolith {

class CDrawIconCtrl;
class CSoftEngHolder;

// Control ids of VarnolithWindow.xml and CleanResultWindow.xml.
enum : int {
    IDC_TITLE_PANEL = 1071,
    IDC_TITLE_IMAGE = 1072,
    IDC_BTN_CLEAN = 1073,
    IDC_PAGE_TITLE_DESC = 1075,
    IDC_TITLE_DESC = 1114,
    IDC_BTN_RESCAN = 1115,
    IDC_TITLE_MORE = 1119, // clicking it does nothing
    IDC_BTN_HISTORY = 1122,
    IDC_EMPTY_PANEL = 1166,
    IDC_LINK_UNSUPPORTED = 1227,
    IDC_ROW_TEMPLATE_PANEL = 1242,
    IDC_ROW_AREA = 1243,
    IDC_ROW_CHECKBOX = 1244,
    IDC_ROW_NAME_LINK = 1246,
    IDC_DETAIL_MASK = 1436, // over the page while the detail pop-up is open
    IDC_ROW_SUGGESTION = 1247,
    IDC_ROW_DETAIL_TEXT = 1253,
    IDC_ROW_ICON = 1301,
    IDC_ROW_BAR = 1434,
    IDC_BTN_UNSUPPORTED = 1254,
    IDC_UNSUPPORTED_ENTRY_TEXT = 1255,
    IDC_TRASH_CAN = 1256,
    IDC_CLEAN_MOVIE = 1274,
    IDC_BTN_IGNORE_LIST = 1276,
    IDC_BTN_IGNORE_SELECTED = 1277,
    IDC_CLEAN_TIP = 1303,
    IDC_SCAN_TIP = 1304,
    IDC_MAIN_LIST = 1305,
    IDC_RESULT_PICTURE = 1260,
    IDC_RESULT_FAIL_PANEL = 1353,
    IDC_RESULT_FAIL_TITLE = 1354,
    IDC_RESULT_FAIL_DESC = 1355,
    IDC_RESULT_RETURN_LINK = 1356,
    IDC_RESULT_FAIL_LINK = 1357,
    IDC_RESULT_DONE_PANEL = 1359,
    IDC_RESULT_SUMMARY = 0x550,
    IDC_RESULT_FILE_TEXT = 1361,
    IDC_RESULT_FAIL_DETAIL_LINK = 1362,
    IDC_RESULT_SHARE_LINK = 1364,
    IDC_RESULT_RETURN_BTN = 1365,
};

// Timers the page arms on the host's window.
enum : UINT_PTR {
    TIMER_START_SCAN = 15000,
    TIMER_FLY_TO_TRASH = 15002,
    TIMER_MOVE_TO_CLEAN = 15003,
    TIMER_TITLE_SLIDE = 15006,
    TIMER_CLEAN_MOVIE = 15010,
    TIMER_CLEAN_END_MOVIE = 15011,
    TIMER_SCAN_DONE_PAUSE = 15012,
    TIMER_ZOOM_WAIT = 15015,
    TIMER_ICON_ZOOM_BASE = 30000, // one per zoom from here on
};

// What the user-data word of a program row points to; owned by the page.
struct SoftRowData {
    DWORD cookie = 0; // the row's own sink connection
    int category = 0;
    atl::ComPtr<IVarnolithSoftItem> item;
};

// One icon zooming in while the scan runs, then flying to its row; owned
// by the page's zoom map. The panel and the fallback image are held; the
// drawn icon lives in the panel's tree.
struct ZoomIconRecord {
    atl::ComPtr<PaviloUI::Isite_panel> panel;
    CDrawIconCtrl* icon = nullptr;
    atl::ComPtr<PaviloUI::Isite_image> fallback;
    LONG x = 0;
    LONG y = 0;
    IVarnolithSoftItem* item = nullptr; // the found list holds it
    LONG stepX = 0;
    LONG stepY = 0;
    LONG targetX = 0;
    LONG targetY = 0;
    BOOL done = FALSE;
};

// One program's icon moving from its row to the middle while it is
// cleaned; owned by the page's move list. The fallback image is held; the
// drawn icon lives in the page window's tree.
struct MoveIconRecord {
    CDrawIconCtrl* icon = nullptr;
    atl::ComPtr<PaviloUI::Isite_image> fallback;
    LONG startX = 0;
    LONG startY = 0;
    IVarnolithSoftItem* item = nullptr; // the clean list holds it
    LONG stepX = 0;
    LONG stepY = 0;
    LONG targetX = 0;
    LONG targetY = 0;
};

class CVarnolithUIPage : public atl::IDispEventSimpleImpl<1, CVarnolithUIPage, &PaviloUI::DIID_Isite_events>,
                         public CSiteUIPageBase,
                         public IVarnolithHandler,
                         public IIgnoreListOwner,
                         public IConfirmOwner {
public:
    BEGIN_SINK_MAP(CVarnolithUIPage)
        SINK_ENTRY_INFO(1, PaviloUI::DIID_Isite_events, PaviloUI::DISPID_SITE_EVENT, &CVarnolithUIPage::OnSiteEvent,
                        &atl::kSiteEventInfo)
    END_SINK_MAP()

    CVarnolithUIPage();
    // Kills its timers, undoes every connection, stops and unloads the
    // engine, takes its tree out of the host element and clears the
    // single-page reference: the next GetVarnolithUIPage makes a new page.
    ~CVarnolithUIPage() override;

    // The second half of CreateSiteUIPage. FALSE for missing arguments, a
    // host without the element interface, a proxy that cannot be bound, or
    // a host other than the one a built page lives in; a page that cannot
    // build its trees or load its engine ends the process.
    BOOL Create(PaviloUI::Isite_engine* uiEngine, IUnknown* hostElement, INT_PTR hostValue);
    BOOL BuildSiteUI();
    BOOL EnsureEngineLoaded();

    LONG STDMETHODCALLTYPE OnSiteEvent(UINT message, WPARAM wParam, LPARAM lParam, IDispatch* sender);
    LONG OnSize(IDispatch* sender);

    // Asks the user while the engine works; Stop when they agree.
    BOOL VN_METHOD CanClose() override;
    // The host destroyed the page inside one of its modal loops: the open
    // dialogs and the detail pop-up end as cancelled, the timers and the
    // engine stop, and nothing more is done until the page is deleted.
    void OnDestroyDeferred() override;

    void StartScan();
    // The start timer's tick: the first scan, once.
    void OnStartScanTick(HWND hwnd);
    void ClearLists();
    void ShowScanView();
    void ShowScanningTitle();

    BOOL AdviseElement(IUnknown* element);
    BOOL UnadviseElement(IUnknown* element);
    BOOL UnadviseRow(IUnknown* row);
    BOOL UnadviseRowControls(IUnknown* row);
    void UnadviseAllRows();
    void RemoveDrawnIcon(CDrawIconCtrl* icon);
    // The same for the icon element found in a row (id 10000).
    void RemoveDrawnIconSite(IUnknown* icon);

    atl::ComPtr<IUnknown> GetPageImage(const wchar_t* name) const;
    // A new image of the row template's icon place showing the default
    // program picture, for an animated icon without one of its own; null
    // when it cannot be made.
    atl::ComPtr<PaviloUI::Isite_image> MakeDefaultIconImage() const;
    atl::ComPtr<IUnknown> GetResultImage(const wchar_t* name) const;

    // The host's engine, kept without a reference; null until the page is created.
    PaviloUI::Isite_engine* GetUIEngine() const { return m_uiEngine; }
    HWND GetHostWindow() const { return m_hostWnd; }
    CSoftEngHolder* GetEngineHolder() const { return m_holder.get(); }

    // Named skins through the page's own engine (kinds 11 and 9), and
    // applying them to the page's elements.
    BOOL GetTextStyle(const wchar_t* name, atl::ComPtr<IUnknown>& out) const;
    BOOL GetElementSkin(const wchar_t* name, atl::ComPtr<IUnknown>& out) const;
    void ApplyTextStyle(IUnknown* element, const wchar_t* name) const;
    void ApplyElementSkin(IUnknown* element, const wchar_t* name) const;

    // IVarnolithHandler, on the user-interface thread (the bridge's window).
    void OnSoftItem(int code, IVarnolithSoftItem* item) override;
    void OnBegin(int code, INT64 value) override;
    void OnEnd(int code, LPARAM value) override;
    void OnError(int operation, LPARAM code) override;
    void OnStatus(int) override {}
    void OnOuterMessage(UINT, WPARAM, LPARAM) override {}

    // Scan intake.
    void AddFoundSoft(IVarnolithSoftItem* item);
    void AddToClassMap(IVarnolithSoftItem* item);
    void ShowInitError(int code);

    // The list: rows by category, the summary line and the selection.
    void OnScanFinished(BOOL reportStats);
    void ReclassifyUsage(IVarnolithSoftItem* item, int* grade, atl::CString& keptKeys);
    void MarkKeptSoft(int* grade, atl::CString& keptKeys, IVarnolithSoftItem* item);
    void SortCandidateGroups();
    void SortAllClassGroups();
    void AddSoftRow(IVarnolithSoftItem* item, int category, BOOL kept);
    void FillSoftRow(IVarnolithSoftItem* item, PaviloUI::Isite_panel* row, int category, BOOL checked, BOOL kept);
    atl::CString GetCategoryText(int category, IVarnolithSoftItem* item) const override;
    const SoftRowRecord* FindSoftRow(IVarnolithSoftItem* item) const override;
    IVarnolithEngine* ConfirmEngine() const override;
    void ShowListView();
    void UpdateSummaryText();
    void ShowListOrEmpty(int mode);
    int CollectCheckedItems();
    void UpdateSelectionButtons();
    LONG OnRowCheckClicked(IDispatch* sender);
    LONG OnRowClicked(IDispatch* sender);
    LONG OnRowTextClicked(IDispatch* sender);
    LONG OnShowUnsupported();
    void ReportListStats(const atl::CString& cleanKeys, const atl::CString& sometimesKeys,
                         const atl::CString& oftenKeys, const atl::CString& keptKeys);
    int GetHistoryCount();
    const SoftItemList& CheckedItems() const { return m_checked; }
    LONG OnShowHistory();
    // A row's name link: the program's detail pop-up, modal over the page.
    LONG OnShowDetail(IDispatch* sender);
    void IgnoreSoftFromDetail(IVarnolithSoftItem* item);
    void SetDetailMask(BOOL show);
    // Ends the detail pop-up open over the page as cancelled.
    void CancelDetail();

    // Ignoring programs and taking the ignores back: the programs move
    // between the found and ignored lists, the stored keys follow, and the
    // rows are built again without a statistics report.
    LONG OnIgnoreSelected();
    LONG OnShowIgnoreList();
    IVarnolithSoftItem* FindIgnoredSoft(const wchar_t* key) override;
    void AddRestoredKey(const wchar_t* key) override;
    void RemoveFoundSoft(IVarnolithSoftItem* item);
    void RemoveIgnoredSoft(IVarnolithSoftItem* item);
    void RebuildList();

    // The scan animation: icon zooms, the pause, the flight into the list
    // and the title movie. Ticks come on the host's thread.
    void StartIconZoom(IVarnolithSoftItem* item);
    void OnIconZoomTick(HWND hwnd, UINT_PTR id);
    void OnTrashFlyTick(HWND hwnd, UINT_PTR id);
    BOOL AreZoomsDone();
    void ClearZoomRecords();
    void ClearMoveRecords();
    void PlayTitleMovie(BOOL play);

    // The clean animation: the icons move to the middle as the can rises,
    // its movies play until the engine's end, then the can slides to the
    // result picture and the result view shows.
    void PrepareCleanMove(IVarnolithSoftItem* item);
    void ResetTrashCan();
    void StartCleanMove();
    void OnCleanAnimTick(HWND hwnd, UINT_PTR id);
    void PlayCleanMovie(BOOL play);
    void PlayCleanEndMovie(BOOL play);
    // Left untouched when the result view has no picture.
    void GetResultPictureRect(RECT& rect) const;

    // Cleaning: the confirmation, the keys handed to the engine, each
    // program's outcome as the engine reports it, the end of the clean.
    LONG OnCleanClicked();
    void PrepareCleaningView(int count);
    // An outcome is booked against the program of the clean list the
    // engine names by its key, whatever the order of the reports; one for
    // a program not in the clean list changes nothing.
    void OnCleanItemDone(IVarnolithSoftItem* item);
    void OnCleanFinished();
    void WriteCleanHistory(IVarnolithSoftItem* item);
    // The row of the index-th program of the clean list.
    void RemoveCleanedRow(int index);
    void RunFollowUps();
    void RefreshSoftList();
    const SoftItemList& CleanList() const { return m_clean.Items(); }
    const SoftItemList& FailedList() const { return m_failed; }

    // The result view: the first call fills its texts, the second shows it
    // in place of the title area and the list.
    void ShowResultView(int removedCount, BOOL showNow, BOOL fillTexts);
    // Back to the list: the title area returns and a new scan starts.
    LONG OnReturnFromResult();
    // The failure dialog over the failed list; nothing when it is empty.
    LONG OnShowCleanFail();
    // A removed program of the clean asks for a restart.
    BOOL NeedsRestart() const;
    // Hands the accepted restart to the suite's common library, when there is one.
    void RequestRestart();

    // The default-program repair after a removal notice.
    IVarnolithSoftItem* FindFoundSoftByKey(const wchar_t* key) const;
    void RepairDefaultPrograms(IVarnolithSoftItem* removed);
    BOOL IsInCleanList(IVarnolithSoftItem* item) const;

private:
    // Test builds give the page its engine without a host (tests/support).
    friend struct VarnolithUIPageTestSeam;

    BOOL LayoutTitle();
    BOOL PrepareList();
    BOOL PrepareTemplates();
    BOOL PrepareTitleControls();
    BOOL PrepareCleanArea();
    BOOL BuildResultView(const atl::CString& resultXml);
    void LayoutListArea();
    void AdviseControls();
    void OnShareLink();
    void ClearRowRecords();
    void FlyToRowsStep();
    void MoveToCleanTick(HWND hwnd);
    void CleanMovieTick(HWND hwnd);
    void EndMovieTick(HWND hwnd);
    void SlideTick(HWND hwnd);
    // Takes each program's row off the list, moves it to the ignored list,
    // merges the keys into the stored list and rebuilds the rows.
    void IgnoreSoft(const SoftItemList& items);
    void SortClassMemberGroups(std::map<atl::CString, SoftItemList>& groups) const;
    // The history and ignore-list links, each 10 pixels right of the one
    // before it on the description's line, their width kept; the list view
    // gives them the top and bottom of what they follow, the end of a clean
    // keeps their own.
    void PlaceTitleLinks(IUnknown* desc, int historyCount, BOOL anchorTopBottom);
    void FillFailureView(IUnknown* done, IUnknown* fail, int failures);
    void FillSuccessView(IUnknown* done, IUnknown* fail, int removedCount, int failures);
    // The row's own record when its user-data word is one; null otherwise.
    const SoftRowData* FindRowData(IUnknown* row) const;
    BOOL FindRowElement(IVarnolithSoftItem* item, atl::ComPtr<PaviloUI::Isite>& row) const;
    // Lets every engine item go; the holder calls it before it frees the engine.
    void ReleaseItems();
    void KillPageTimers();
    // A resource table of the window XML at path; null when it does not load.
    static atl::ComPtr<PaviloUI::Isite_resource> LoadResourceTable(const atl::CString& path);

    // Host and framework.
    PaviloUI::Isite_engine* m_uiEngine = nullptr;
    atl::ComPtr<PaviloUI::Isite_element> m_hostElement;
    INT_PTR m_hostValue = 0;
    HWND m_hostWnd = nullptr;
    BOOL m_created = FALSE;
    BOOL m_hostAdvised = FALSE;
    DWORD m_hostCookie = 0;
    atl::ComPtr<PaviloUI::Isite_resource> m_mainResources;
    atl::ComPtr<PaviloUI::Isite_resource> m_resultResources;
    atl::ComPtr<PaviloUI::Isite_panel> m_pageRoot;
    atl::ComPtr<PaviloUI::Isite_panel> m_titlePanel;
    atl::ComPtr<PaviloUI::Isite_button> m_cleanButton;
    atl::ComPtr<PaviloUI::Isite_list> m_mainList;
    atl::ComPtr<PaviloUI::Isite_panel> m_rowTemplate;
    atl::ComPtr<PaviloUI::Isite_panel> m_unsupportedEntry;
    atl::ComPtr<PaviloUI::Isite_image> m_trashCan;
    atl::ComPtr<PaviloUI::Isite_image> m_cleanMovie;
    atl::ComPtr<PaviloUI::Isite_text> m_cleanTip;
    atl::ComPtr<PaviloUI::Isite_panel> m_resultRoot;
    atl::ComPtr<PaviloUI::Isite_button> m_resultReturnButton;
    atl::ComPtr<PaviloUI::Isite_button> m_resultReturnLink;
    atl::ComPtr<PaviloUI::Isite_button> m_resultShareLink;
    CAtlAdviser m_adviser;

    // Engine.
    std::unique_ptr<CSoftEngHolder> m_holder;
    BOOL m_engineTried = FALSE;
    BOOL m_engineLoaded = FALSE;

    // Program lists: each holds its own reference on every item it lists.
    CIgnoreKeySet m_ignoreKeys;
    SoftItemList m_found;
    SoftItemList m_ignored;
    SoftItemList m_unsupported;
    SoftItemList m_failed;
    SoftItemList m_checked;
    // Keyed by ClassCodeKey: codes that differ only in case share a group.
    std::map<atl::CString, SoftItemList> m_candidateClasses;
    // While the rows are built: whether a candidate group has an often-used member.
    std::map<atl::CString, bool> m_oftenClasses;
    std::map<atl::CString, SoftItemList> m_allClasses;
    int m_foundCount = 0;
    // Rows of categories 0 to 2 together, of 3, of 4 and of 5.
    int m_categoryCounts[4] = {};
    std::vector<std::unique_ptr<SoftRowRecord>> m_rowRecords;
    // Keyed by the user-data word the row carries.
    std::map<DWORD, std::unique_ptr<SoftRowData>> m_rowData;
    std::vector<atl::CString> m_restoredKeys;
    CCleanFailList m_cleanFailList;
    CIniReader m_historyReader;

    // Animation and flags.
    UINT_PTR m_nextZoomTimerId = TIMER_ICON_ZOOM_BASE;
    // One past the highest zoom id ever armed, so none outlives the page.
    UINT_PTR m_zoomTimerEnd = TIMER_ICON_ZOOM_BASE;
    // Zoom timer id -> its icon; walked whole only under the animation lock.
    std::map<UINT_PTR, std::unique_ptr<ZoomIconRecord>> m_zoomRecords;
    // How many records of the map have ended their zoom, counted as they end.
    size_t m_zoomsEnded = 0;
    atl::CritSec m_animLock;
    // The step of each sequence that runs. Anyone can post the host window
    // a tick with the page's own procedure, so a tick acts only in its own
    // step (and kills a timer of its id that should not run).
    enum class ScanAnimPhase { Idle, Zooming, Waiting, Pause, Flight };
    enum class CleanAnimPhase { Idle, Moving, CleanMovie, EndMovie, Slide };
    ScanAnimPhase m_scanAnimPhase = ScanAnimPhase::Idle;
    CleanAnimPhase m_cleanAnimPhase = CleanAnimPhase::Idle;
    BOOL m_startScanArmed = FALSE;
    int m_flightStep = 0;
    BOOL m_flightTargetsSet = FALSE;
    // The clean's moving icons, in clean order; walked whole only under the animation lock.
    std::vector<std::unique_ptr<MoveIconRecord>> m_moveRecords;
    LONG m_cleanTargetX = 0;
    LONG m_cleanTargetY = 0;
    int m_moveStep = 0;
    BOOL m_moveStarted = FALSE;
    LONG m_canHomeTop = 0;
    LONG m_canStep = 0;
    // The can's left in the window file; each clean's rise starts there.
    LONG m_trashCanHomeLeft = 0;
    DWORD m_cleanMovieStart = 0;
    BOOL m_cleanMovieStarted = FALSE;
    DWORD m_endMovieStart = 0;
    BOOL m_endMovieStarted = FALSE;
    static const LONG kSlideIdleLeft = 1000;
    BOOL m_slideStarted = FALSE;
    LONG m_slideLeft = kSlideIdleLeft;
    LONG m_slideTarget = 0;
    // The clean: its programs, their keys and the key array the engine
    // reads, the outcomes, the tally, the span and the end.
    CCleanRun m_clean;
    // The engine's events count only for the scan or clean the page runs.
    BOOL m_scanRunning = FALSE;
    BOOL m_listBuilt = FALSE;
    BOOL m_statsOriginSent = FALSE;
};

// The single page, made on the first call: CreateSiteUIPage's alone.
CVarnolithUIPage* GetVarnolithUIPage();
// The single page when there is one; never makes one (timer procedures).
CVarnolithUIPage* FindVarnolithUIPage();
// What a timer procedure acts on: the single page, when hwnd is its host
// window (anyone can post a tick to any window of the thread).
CVarnolithUIPage* FindTimerPage(HWND hwnd);

} // namespace varnolith

// The reminder window itself: its messages, clicks and engine events
// (each handed to the list, the clean or the result), its size and place,
// the pop-ups it opens over itself and its close.
#include "popup/PopMiniWnd.h"

#include "core/suite/UsageStats.h"
#include "core/trust/HostCleanup.h"
#include "popup/PopMiniRows.h"
#include "popup/PopWndMgr.h"
#include "popup/SharedPopWnd.h"
#include "resource.h"


namespace varnolith {

using namespace PaviloUI;
using atl::ComPtr;

namespace {

const int kCompactButtonTop = 235;
const int kLineAboveButton = 10;
const DWORD kListStyleEx = 3;
const DWORD kListStyle = 0x200000;
// After the desktop's top window, without moving, sizing or activating.
const UINT kKeepOnTopFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE;

} // namespace

CPopMiniWnd::CPopMiniWnd() : CPopWndImpl(IDD_POP_MINI), m_proxy(new CSoftEngProxy) {}

CPopMiniWnd::~CPopMiniWnd()
{
    m_list.Reset();
    m_progress.Detach();
    // The clean's items go before the engine that made them.
    m_clean.ReleaseItems();
    if (m_proxy)
        m_proxy->UnloadEngine();
}

atl::CString CPopMiniWnd::GetXmlPath()
{
    return PopWndThemePath(L"VarnolithMiniWnd.xml");
}

void CPopMiniWnd::GetTitleCtrlId(UINT* id, BOOL* deep)
{
    *id = IDC_MINI_CAPTION;
    *deep = FALSE;
}

BOOL CPopMiniWnd::AdviseCtrls()
{
    for (int id : {IDC_MINI_BTN_CLEAN, IDC_MINI_HISTORY, IDC_MINI_BTN_CLOSE, IDC_MINI_OPEN_HOST, IDC_MINI_FAIL_LINK})
        AdviseCtrl(id);
    return TRUE;
}

BOOL CPopMiniWnd::ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result)
{
    switch (msg) {
    case WM_SOFTENG_SCAN_BEGIN:
    case WM_SOFTENG_CLEAN_BEGIN:
    case WM_SOFTENG_ITEM_FOUND:
    case WM_SOFTENG_SCAN_END:
    case WM_SOFTENG_ITEM_STATE:
    case WM_SOFTENG_CLEAN_END:
        result = OnEngineMessage(msg);
        return TRUE;
    case WM_TIMER:
        // Anyone can post a tick: each acts only while its timer runs.
        if (wp == TIMER_MINI_PROGRESS) {
            if (m_clean.IsRunning() && !m_closing)
                m_progress.Step();
            result = 0;
            return TRUE;
        }
        if (wp == TIMER_MINI_FOCUS) {
            if (m_focusPending) {
                m_focusPending = false;
                ::KillTimer(m_hWnd, TIMER_MINI_FOCUS);
                ::SetFocus(m_hWnd);
            }
            result = 0;
            return TRUE;
        }
        return FALSE;
    case WM_SETFOCUS:
        if (reinterpret_cast<HWND>(wp) != m_hWnd)
            ::SetWindowPos(m_hWnd, ::GetTopWindow(::GetDesktopWindow()), 0, 0, 0, 0, kKeepOnTopFlags);
        return FALSE;
    case WM_ACTIVATE:
        ::SetWindowPos(m_hWnd, ::GetTopWindow(::GetDesktopWindow()), 0, 0, 0, 0, kKeepOnTopFlags);
        return FALSE;
    case WM_CLOSE:
        OnCloseRequest();
        result = 0;
        return TRUE;
    case WM_DESTROY:
        ::RemovePropW(m_hWnd, kReminderWndProp);
        return FALSE;
    default:
        return CPopWndBase::ProcessWindowMessage(hwnd, msg, wp, lp, result);
    }
}

LONG CPopMiniWnd::OnSiteEvent(UINT message, WPARAM wParam, LPARAM, IDispatch* sender)
{
    if (message != WM_COMMAND || HIWORD(wParam) != 0)
        return 0;
    switch (LOWORD(wParam)) {
    case IDC_MINI_BTN_CLEAN:
        OnClean();
        break;
    case IDC_MINI_ROW:
    case IDC_MINI_ROW_CHECK:
        OnRowCheck(sender);
        break;
    case IDC_MINI_ROW_NAME:
        OnShowDetail(sender);
        break;
    case IDC_MINI_HISTORY:
        OnShowHistory();
        break;
    case IDC_MINI_BTN_CLOSE:
        CloseWnd(IDCANCEL);
        break;
    case IDC_MINI_OPEN_HOST:
        OnOpenHost();
        break;
    case IDC_MINI_FAIL_LINK:
        OnShowCleanFail();
        break;
    default:
        break;
    }
    return 0;
}

LRESULT CPopMiniWnd::OnEngineMessage(UINT msg)
{
    // The event is the proxy's record; a message without one was made up.
    SoftEngDelivery event;
    if (!m_proxy || !m_proxy->TakeDelivery(msg, event))
        return 0;
    switch (msg) {
    case WM_SOFTENG_SCAN_END:
        return OnScanEnd();
    case WM_SOFTENG_ITEM_STATE:
        return OnItemState(event.item.Get());
    case WM_SOFTENG_CLEAN_END:
        return OnCleanEnd();
    default:
        return 0;
    }
}

// ---- the window ------------------------------------------------------------

BOOL CPopMiniWnd::InitWnd()
{
    if (!SetupList())
        return FALSE;
    SetupProgress();
    if (!m_proxy || !m_proxy->LoadEngine(m_hWnd))
        return FALSE;
    m_scanning = true;
    m_proxy->Scan(); // the list is built by OnScanEnd before this returns
    m_scanning = false;
    if (m_proxy->GetFoundCount() == 0) {
        m_closing = true;
        m_proxy->UnloadEngine();
        CPopWndBase::CloseWnd(IDCANCEL);
        return FALSE;
    }
    LONG_PTR exStyle = ::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE);
    if (!(exStyle & WS_EX_TOOLWINDOW))
        ::SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, exStyle | WS_EX_TOOLWINDOW);
    // The mark that lets a later request, of any process, raise this window.
    ::SetPropW(m_hWnd, kReminderWndProp, reinterpret_cast<HANDLE>(1));
    ReportStats(nullptr, GetProcessStatsCache(), STATS_MINI_SHOWN, nullptr, 0);
    ::DisableProcessWindowsGhosting();
    m_focusPending = true;
    ::SetTimer(m_hWnd, TIMER_MINI_FOCUS, kMiniTimerPeriodMs, nullptr);
    return CPopWndBase::InitWnd();
}

BOOL CPopMiniWnd::SetupList()
{
    if (!AttachInterface(FindCtrl(IDC_MINI_LIST).Get(), m_list))
        return FALSE;
    m_list->ModifyStyleEx(kListStyleEx, 0);
    m_list->ModifyStyle(kListStyle, 0);
    m_list->SetListMode(1, 1);
    SetListAttr(m_list.Get());
    m_list->Relayout();
    return TRUE;
}

void CPopMiniWnd::SetupProgress()
{
    ShowCtrl(FALSE, IDC_MINI_ROW);
    ShowCtrl(FALSE, IDC_MINI_PROGRESS);
    m_progress.Attach(FindCtrl(IDC_MINI_PROGRESS).As<Isite_progress>().Get());
}

BOOL CPopMiniWnd::GetWndSize(SIZE* size)
{
    size->cx = MINI_WND_CX;
    size->cy = MINI_WND_CY;
    if (m_proxy && m_proxy->GetFoundCount() < MINI_COMPACT_BELOW) {
        m_compact = true;
        ApplyCompactLayout();
        size->cy = MINI_WND_CY_COMPACT;
    }
    return TRUE;
}

void CPopMiniWnd::ApplyCompactLayout()
{
    ComPtr<Isite> clean = FindCtrl(IDC_MINI_BTN_CLEAN);
    MoveElement(clean.Get(), KEEP_COORD, kCompactButtonTop, KEEP_COORD, KEEP_COORD);
    ComPtr<Isite> line = FindCtrl(IDC_MINI_LINE);
    MoveElement(line.Get(), KEEP_COORD, GetElementRect(clean.Get()).top - kLineAboveButton, KEEP_COORD, KEEP_COORD);
    if (!m_list || !line)
        return;
    RECT list = GetElementRect(m_list.Get());
    list.bottom = GetElementRect(line.Get()).top - 1;
    m_list->SetRect(&list, 1);
}

BOOL CPopMiniWnd::GetWndPos(POINT* pos)
{
    POINT asked = RequestedPos();
    *pos = (asked.x || asked.y) ? asked : GetDefaultPos();
    return TRUE;
}

POINT CPopMiniWnd::GetDefaultPos()
{
    POINT pos{0, 0};
    if (!m_hWnd || !::IsWindow(m_hWnd))
        return pos;
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    HMONITOR monitor = ::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST);
    RECT self{};
    if (!monitor || !::GetMonitorInfoW(monitor, &info) || !::GetWindowRect(m_hWnd, &self))
        return pos;
    pos.x = info.rcWork.right - (self.right - self.left) - MINI_WND_MARGIN;
    pos.y = info.rcWork.bottom - (self.bottom - self.top) - MINI_WND_MARGIN;
    return pos;
}

// ---- other windows ----------------------------------------------------------

HRESULT CPopMiniWnd::ShowModalPopup(IVarnolithPopWndMgr* manager, UINT type, __int64 llParam1, __int64 llParam2,
                                    BOOL popupStyle, int* result)
{
    ++m_modalDepth;
    const UINT outer = m_modalType;
    m_modalType = type;
    HRESULT hr = manager->ShowPopWnd(type, m_hWnd, 0, 0, 0, 0, llParam1, llParam2, popupStyle, TRUE, FALSE,
                                     nullptr, result);
    m_modalType = outer;
    if (--m_modalDepth == 0 && m_closeDeferred) {
        m_closeDeferred = false;
        ::PostMessageW(m_hWnd, WM_CLOSE, 0, 0); // once the caller's handler is over
    }
    return hr;
}

void CPopMiniWnd::OnCloseRequest()
{
    if (m_modalDepth == 0) {
        CloseWnd(IDCANCEL);
        return;
    }
    // The exit warning is that question already.
    if (m_modalType != POPWND_WARNEXIT)
        m_closeDeferred = true;
}

void CPopMiniWnd::OnShowDetail(IDispatch* sender)
{
    // The detail window opens once its type has a window class; until then
    // the manager refuses the type and nothing opens.
    IVarnolithSoftItem* item = MiniRowItem(GetSiteParent(sender).Get());
    if (!item)
        return;
    ShowCtrl(TRUE, IDC_MINI_MASK);
    if (ComPtr<IVarnolithPopWndMgr> manager = GetExistingPopWndMgr())
        ShowModalPopup(manager.Get(), POPWND_DETAIL, static_cast<__int64>(reinterpret_cast<UINT_PTR>(item)), 0,
                       FALSE, nullptr);
    ShowCtrl(FALSE, IDC_MINI_MASK);
}

void CPopMiniWnd::OnShowHistory()
{
    if (ComPtr<IVarnolithPopWndMgr> manager = GetExistingPopWndMgr())
        ShowModalPopup(manager.Get(), POPWND_DELETED, 0, 0, TRUE, nullptr);
}

void CPopMiniWnd::OnShowCleanFail()
{
    std::vector<ComPtr<IVarnolithSoftItem>> held;
    m_proxy->CleanFailStore().GetItems(held);
    if (held.empty())
        return;
    std::vector<IVarnolithSoftItem*> items;
    for (const auto& item : held)
        items.push_back(item.Get());
    if (ComPtr<IVarnolithPopWndMgr> manager = GetExistingPopWndMgr())
        ShowModalPopup(manager.Get(), POPWND_CLEANFAIL, static_cast<__int64>(reinterpret_cast<UINT_PTR>(&items)), 0,
                       TRUE, nullptr);
}

void CPopMiniWnd::OnOpenHost()
{
    LaunchHostCleanup();
}

void CPopMiniWnd::CloseWnd(int nResult)
{
    if (m_closing)
        return;
    if (m_clean.IsRunning()) {
        ComPtr<IVarnolithPopWndMgr> manager = GetExistingPopWndMgr();
        if (!manager)
            return;
        int result = IDCANCEL;
        ShowModalPopup(manager.Get(), POPWND_WARNEXIT, 0, 0, TRUE, &result);
        if (result != IDOK || m_closing)
            return;
    }
    ReportStats(nullptr, GetProcessStatsCache(), STATS_MINI_CLOSE, nullptr, kStatsCloseDelayMs);
    m_closing = true;
    ::KillTimer(m_hWnd, TIMER_MINI_PROGRESS);
    ::KillTimer(m_hWnd, TIMER_MINI_FOCUS);
    m_clean.ReleaseItems();
    m_proxy->UnloadEngine();
    m_list.Reset();
    m_progress.Detach();
    CPopWndBase::CloseWnd(nResult);
}

} // namespace varnolith

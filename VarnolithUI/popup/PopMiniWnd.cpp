#include "popup/PopMiniWnd.h"

#include "atl/BStr.h"
#include "atl/ThemeFormat.h"
#include "core/engine/EngineValue.h"
#include "core/engine/SoftListCallback.h"
#include "core/items/DefaultProgramRepair.h"
#include "core/items/SoftItemProps.h"
#include "core/items/SoftListUtil.h"
#include "core/store/CleanHistory.h"
#include "core/suite/UsageStats.h"
#include "core/util/FileSizeText.h"
#include "core/util/IconCache.h"
#include "exam/HostCleanup.h"
#include "exam/ItemFollowUp.h"
#include "page/DrawIconCtrl.h"
#include "page/SiteCalls.h"
#include "page/SiteLookup.h"
#include "popup/PopWndMgr.h"
#include "popup/SharedPopWnd.h"
#include "resource.h"

#include <algorithm>

namespace varnolith {

using namespace PaviloUI;
using atl::ComPtr;

namespace {

const int kIconSize = 32;
const UINT kTimerPeriodMs = 100;
const int kCompactButtonTop = 235;
const int kLineAboveButton = 10;
const int kTitleMovieFrames = 17;
const ULONG kTitleMovieFrameMs = 60;
const int kNoteGapAfterSuccess = 10;
const int kNoteGapAfterFailure = 20;
// The attribute that gives a text's extent: two ints, width and height.
const int kAttrTextExtent = 2029;
// Row styles the framework gives the reminder's rows and links.
const DWORD kRowStyleEx = 0xff00;
const DWORD kLinkStyleEx = 0x8200;
const DWORD kListStyleEx = 3;
const DWORD kListStyle = 0x200000;
// After the desktop's top window, without moving, sizing or activating.
const UINT kKeepOnTopFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE;

SHORT ElementId(IUnknown* element)
{
    SHORT id = 0;
    ComPtr<Isite> site;
    if (!AttachInterface(element, site) || FAILED(site->GetId(&id)))
        return 0;
    return id;
}

void SetTextFlag(IUnknown* text)
{
    ComPtr<Isite_text> site;
    if (AttachInterface(text, site))
        site->SetTextFlag(1);
}

IVarnolithSoftItem* RowItem(IUnknown* row)
{
    return reinterpret_cast<IVarnolithSoftItem*>(static_cast<UINT_PTR>(GetSiteUserData(row)));
}

} // namespace

CPopMiniWnd::CPopMiniWnd() : CPopWndImpl(IDD_POP_MINI), m_proxy(new CSoftEngProxy) {}

CPopMiniWnd::~CPopMiniWnd()
{
    m_list.Reset();
    m_progress.Detach();
    m_cleaningKeys.clear();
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
            if (m_cleaning && !m_closing)
                m_progress.Step();
            result = 0;
            return TRUE;
        }
        if (wp == TIMER_MINI_FOCUS) {
            if (m_focusPending) {
                m_focusPending = FALSE;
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

// ---- the scan and the list ----------------------------------------------

BOOL CPopMiniWnd::InitWnd()
{
    if (!SetupList())
        return FALSE;
    SetupProgress();
    if (!m_proxy || !m_proxy->LoadEngine(m_hWnd))
        return FALSE;
    m_scanning = TRUE;
    m_proxy->Scan(); // the list is built by OnScanEnd before this returns
    m_scanning = FALSE;
    if (m_proxy->GetFoundCount() == 0) {
        m_closing = TRUE;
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
    m_focusPending = TRUE;
    ::SetTimer(m_hWnd, TIMER_MINI_FOCUS, kTimerPeriodMs, nullptr);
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
        m_compact = TRUE;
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

LRESULT CPopMiniWnd::OnScanEnd()
{
    // Only the end of the scan this window runs, once.
    if (!m_scanning)
        return 0;
    m_scanning = FALSE;
    std::vector<SoftCatEntry> entries;
    m_proxy->GetFoundItems(entries);
    if (entries.empty())
        return 0;
    SetCtrlTextById(IDC_MINI_TITLE, TRUE, BuildTitleText().c_str());
    ComPtr<Isite> templ = FindCtrl(IDC_MINI_ROW);
    for (const SoftCatEntry& entry : entries)
        AddRow(templ.Get(), entry);
    if (m_list) {
        m_list->Relayout();
        m_list->Update(0);
    }
    UpdateCleanButton();
    return 0;
}

atl::CString CPopMiniWnd::BuildTitleText()
{
    if (m_proxy->GetFoundCount() > 0)
        return atl::FormatThemeString(GetResString(L"IDI_STR_TITLE_FIND_SOFT").c_str(),
                                      {FormatMiniSizeText(static_cast<INT64>(m_proxy->GetTotalSize()))});
    return GetResString(L"IDI_STR_TITLE_NOT_FIND_SOFT");
}

void CPopMiniWnd::AddRow(IUnknown* templ, const SoftCatEntry& entry)
{
    IVarnolithSoftItem* item = entry.item.Get();
    ComPtr<Isite_panel> row = CloneTemplate(templ).As<Isite_panel>();
    if (!row || !item)
        return;
    AddListItem(m_list.Get(), row.Get());
    ModifyElementStyle(row.Get(), SITE_STYLE_VISIBLE, 0);
    ModifyElementStyleEx(row.Get(), kRowStyleEx, 0);
    AdviseElement(row.Get());
    // The proxy's found list holds the item while the engine is loaded.
    row->SetUserData(static_cast<DWORD>(reinterpret_cast<UINT_PTR>(item)));

    SetRowIcon(row.Get(), item);
    ComPtr<Isite> box = GetChildCtrl(row.Get(), IDC_MINI_ROW_CHECK);
    SetElementCheck(box.Get(), entry.category <= SOFTCAT_RARELY_USED ? TRUE : FALSE);
    AdviseElement(box.Get());
    SetRowName(row.Get(), entry);
    ComPtr<Isite> size = GetChildCtrl(row.Get(), IDC_MINI_ROW_SIZE);
    SetElementText(size.Get(), FormatMiniSizeText(item->GetSize()).c_str());
    SetTextFlag(size.Get());
    row->Relayout();
}

void CPopMiniWnd::SetRowIcon(Isite_panel* row, IVarnolithSoftItem* item)
{
    ComPtr<Isite> place = GetChildCtrl(row, IDC_MINI_ROW_ICON);
    ComPtr<Isite_image> picture = place.As<Isite_image>();
    HICON icon = GetSoftIcon(item->GetIconPath(), GetIconCache(), kIconSize);
    if (icon && place) {
        if (CDrawIconCtrl* drawn = CDrawIconCtrl::CreateInSite(GetElementRect(place.Get()), row)) {
            drawn->SetIcon(icon);
            drawn->SetSize(kIconSize, kIconSize);
            if (picture)
                picture->SetImage(nullptr);
            ShowElement(place.Get(), FALSE);
            return;
        }
    }
    if (picture)
        picture->SetImage(GetResImage(L"IDI_DEFAULT_SOFT_ICON").Get());
    ShowElement(place.Get(), TRUE);
}

void CPopMiniWnd::SetRowName(Isite_panel* row, const SoftCatEntry& entry)
{
    ComPtr<Isite_text> link = GetChildCtrl(row, IDC_MINI_ROW_NAME).As<Isite_text>();
    if (!link)
        return;
    const wchar_t* name = entry.item->GetName();
    link->ModifyStyleEx(kLinkStyleEx, 0);
    link->SetUserData(static_cast<DWORD>(entry.category));
    SetSiteToolTip(link.Get(), name);
    link->SetCursor(::LoadCursorW(nullptr, IDC_HAND));
    AdviseElement(link.Get());
    link->SetTextFlag(1);
    SetElementText(link.Get(), name);
    // The link is as wide as its text, but never wider than its row.
    int extent[2] = {0, 0};
    ComPtr<Isite_attr> attr = link.As<Isite_attr>();
    if (!attr || FAILED(attr->GetAttr(kAttrTextExtent, extent, sizeof(extent))) || extent[0] <= 0 || extent[1] <= 0)
        return;
    RECT parent = GetElementRect(GetSiteParent(link.Get()).Get());
    RECT rect = GetElementRect(link.Get());
    rect.right = rect.left + std::min<LONG>(extent[0], parent.right - parent.left);
    rect.bottom = rect.top + extent[1];
    link->SetRect(&rect, 1);
}

BOOL CPopMiniWnd::HasCheckedRow()
{
    const int count = GetListCount(m_list.Get());
    for (int i = 0; i < count; ++i) {
        ComPtr<Isite> row = GetListItem(m_list.Get(), i);
        if (GetSiteCheck(GetChildCtrl(row.Get(), IDC_MINI_ROW_CHECK).Get()) != 0)
            return TRUE;
    }
    return FALSE;
}

void CPopMiniWnd::UpdateCleanButton()
{
    SetCtrlDisabled(HasCheckedRow() ? FALSE : TRUE, IDC_MINI_BTN_CLEAN);
}

void CPopMiniWnd::OnRowCheck(IDispatch* sender)
{
    ComPtr<Isite> box;
    switch (ElementId(sender)) {
    case IDC_MINI_ROW:
        box = GetChildCtrl(sender, IDC_MINI_ROW_CHECK);
        break;
    case IDC_MINI_ROW_CHECK:
        AttachInterface(sender, box);
        break;
    default:
        break;
    }
    if (box)
        SetElementCheck(box.Get(), GetSiteCheck(box.Get()) != 0 ? FALSE : TRUE);
    UpdateCleanButton();
}

// ---- the clean ------------------------------------------------------------

std::vector<SoftCatEntry> CPopMiniWnd::GetCheckedEntries()
{
    std::vector<SoftCatEntry> entries;
    const int count = GetListCount(m_list.Get());
    for (int i = 0; i < count; ++i) {
        ComPtr<Isite> row = GetListItem(m_list.Get(), i);
        IVarnolithSoftItem* item = RowItem(row.Get());
        if (!item || GetSiteCheck(GetChildCtrl(row.Get(), IDC_MINI_ROW_CHECK).Get()) == 0)
            continue;
        DWORD category = GetSiteUserData(GetChildCtrl(row.Get(), IDC_MINI_ROW_NAME).Get());
        entries.emplace_back(static_cast<SOFTCAT>(category), item);
    }
    return entries;
}

void CPopMiniWnd::OnClean()
{
    std::vector<SoftCatEntry> selection = GetCheckedEntries();
    if (selection.empty())
        return;
    const size_t offered = selection.size();
    ShowCtrl(TRUE, IDC_MINI_MASK);
    ComPtr<IVarnolithPopWndMgr> manager = GetExistingPopWndMgr();
    int result = IDCANCEL;
    if (manager) {
        manager->NotifyPopWnd(POPWND_CONFIRM, POPWND_NOTIFY_COMPACT, 0, m_compact ? 1 : 0);
        ShowModalPopup(manager.Get(), POPWND_CONFIRM, static_cast<__int64>(reinterpret_cast<UINT_PTR>(&selection)),
                       static_cast<__int64>(reinterpret_cast<UINT_PTR>(m_proxy.Get())), FALSE, &result);
    }
    ShowCtrl(FALSE, IDC_MINI_MASK);
    if (!manager || result != IDOK || selection.empty() || m_closing || m_cleaning)
        return;

    m_cleaningKeys.clear();
    for (const SoftCatEntry& entry : selection)
        m_cleaningKeys.push_back(atl::CString(entry.item ? entry.item->GetKey() : nullptr));
    std::vector<const wchar_t*> keys;
    for (const atl::CString& key : m_cleaningKeys)
        keys.push_back(key.c_str());
    if (selection.size() < offered)
        UncheckDroppedRows(selection);
    ShowCleaningState();
    DisableForClean();
    const int count = static_cast<int>(keys.size());
    ShowCtrl(TRUE, IDC_MINI_PROGRESS);
    m_progress.Start(count);
    ::SetTimer(m_hWnd, TIMER_MINI_PROGRESS, kTimerPeriodMs, nullptr);
    m_cleaning = TRUE;
    m_startTick = ::GetTickCount();
    m_done = 0;
    m_bytes = 0;
    ReportStats(nullptr, GetProcessStatsCache(), STATS_MINI_CLEAN, &m_cleaningKeys, 0);
    // The engine copies the keys before the call returns; the outcomes come
    // as sent messages.
    if (IVarnolithEngine* engine = m_proxy->Engine())
        engine->Execute(ENG_CMD_CLEAN, AsEngineValue(keys.data()), static_cast<INT64>(count), ENG_MODE_ASYNC);
}

void CPopMiniWnd::UncheckDroppedRows(const std::vector<SoftCatEntry>& selection)
{
    const int count = GetListCount(m_list.Get());
    for (int i = 0; i < count; ++i) {
        ComPtr<Isite> row = GetListItem(m_list.Get(), i);
        ComPtr<Isite> box = GetChildCtrl(row.Get(), IDC_MINI_ROW_CHECK);
        if (!box || GetSiteCheck(box.Get()) == 0)
            continue;
        IVarnolithSoftItem* item = RowItem(row.Get());
        bool kept = std::any_of(selection.begin(), selection.end(),
                                [item](const SoftCatEntry& entry) { return entry.item.Get() == item; });
        if (kept)
            continue;
        SetElementCheck(box.Get(), FALSE);
        box->Update(0);
    }
}

void CPopMiniWnd::ShowCleaningState()
{
    ShowCtrl(FALSE, IDC_MINI_DESC);
    SetCtrlTextById(IDC_MINI_TITLE, TRUE, GetResString(L"IDI_STR_TITLE_CLENNING").c_str());
    ComPtr<Isite_image> image = FindCtrl(IDC_MINI_TITLE_IMAGE).As<Isite_image>();
    if (!image)
        return;
    image->SetImage(GetResImage(L"IDI_TITLE_MOVIE").Get());
    atl::Variant delays;
    delays.vt = VT_ARRAY | VT_UI4;
    delays.parray = ::SafeArrayCreateVector(VT_UI4, 0, kTitleMovieFrames);
    if (delays.parray) {
        for (LONG i = 0; i < kTitleMovieFrames; ++i) {
            ULONG ms = kTitleMovieFrameMs;
            ::SafeArrayPutElement(delays.parray, &i, &ms);
        }
        image->SetFrameDelays(kTitleMovieFrames, 0, delays);
    } else {
        delays.vt = VT_EMPTY;
    }
    image->Play(1, 0);
    image->Update(1);
    ShowElement(image.Get(), TRUE);
}

void CPopMiniWnd::DisableForClean()
{
    SetCtrlDisabled(TRUE, IDC_MINI_BTN_CLEAN);
    const int count = GetListCount(m_list.Get());
    for (int i = 0; i < count; ++i) {
        ComPtr<Isite> row = GetListItem(m_list.Get(), i);
        SetElementDisabled(GetChildCtrl(row.Get(), IDC_MINI_ROW_CHECK).Get(), TRUE);
        SetElementDisabled(GetChildCtrl(row.Get(), IDC_MINI_ROW_NAME).Get(), TRUE);
        SetElementDisabled(row.Get(), TRUE);
    }
}

LRESULT CPopMiniWnd::OnItemState(IVarnolithSoftItem* item)
{
    // Only outcomes of this window's clean, of the programs it handed over.
    if (m_closing || !m_cleaning || (item && !IsKeyBeingCleaned(item->GetKey())))
        return 0;
    if (item) {
        const bool failed = IsFailedCleanState(item->GetCleanState());
        // A failure that leaves the program in place is in the proxy's
        // clean-fail store already; a program that is gone is history.
        const bool gone = !failed || !IsSoftInstalled(item);
        if (!failed) {
            ++m_done;
            m_bytes += GetSoftSize(item);
        }
        if (gone)
            WriteCleanHistoryEntry(item);
        // Only a default that is really gone is handed to another program.
        if (gone && IsSoftDefaultProgram(item))
            RepairDefaultPrograms(item);
    }
    m_progress.OnItemDone();
    return 0;
}

bool CPopMiniWnd::IsKeyBeingCleaned(const wchar_t* key) const
{
    return ContainsNoCase(m_cleaningKeys, key);
}

void CPopMiniWnd::RepairDefaultPrograms(IVarnolithSoftItem* item)
{
    if (!m_proxy->IsLoaded())
        return;
    std::vector<SoftCatEntry> group;
    m_proxy->GetItemsOfClass(GetSoftClassId(item).c_str(), group);
    RepairDefaultProgram(
        item, group,
        [this](const SoftCatEntry& candidate) { return IsKeyBeingCleaned(candidate.item->GetKey()); },
        [this](const wchar_t* key, const wchar_t* classId) {
            return m_proxy->SetDefaultProgram(key, classId) != FALSE;
        });
}

LRESULT CPopMiniWnd::OnCleanEnd()
{
    // Only the end of the clean this window started, once.
    if (m_closing || !m_cleaning)
        return 0;
    ::KillTimer(m_hWnd, TIMER_MINI_PROGRESS);
    m_cleaning = FALSE;
    m_startTick = ::GetTickCount() - m_startTick;
    ShowResultView();
    RunItemFollowUp(GetCheckedEntries());
    m_cleaningKeys.clear();
    // Only this window's own warning or detail window: the page's of the
    // same process stays.
    ComPtr<IVarnolithPopWndMgr> manager = GetExistingPopWndMgr();
    if (manager)
        static_cast<CPopWndMgr*>(manager.Get())->CloseWarnExitOrDetailWnd(m_hWnd);
    return 0;
}

void CPopMiniWnd::ShowResultView()
{
    ShowCtrl(FALSE, IDC_MINI_PROGRESS);
    if (ComPtr<Isite_image> image = FindCtrl(IDC_MINI_TITLE_IMAGE).As<Isite_image>()) {
        image->SetImage(GetResImage(L"IDI_TITLE").Get());
        image->Play(0, 0);
        image->Update(1);
    }
    const int seconds = std::max<int>(1, static_cast<int>(m_startTick / 1000));
    ShowResultTexts(m_done, seconds, FormatMiniSizeText(static_cast<INT64>(m_bytes)));
    ShowCtrl(FALSE, IDC_MINI_FINDINGS);
    ShowCtrl(TRUE, IDC_MINI_RESULT);
    if (!m_compact)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, MINI_WND_CX, MINI_WND_CY_COMPACT, SWP_NOMOVE | SWP_NOZORDER);
}

void CPopMiniWnd::ShowResultTexts(int done, int seconds, const atl::CString& sizeText)
{
    ComPtr<Isite> panel = FindCtrl(IDC_MINI_RESULT);
    ComPtr<Isite> title = GetChildCtrl(panel.Get(), IDC_MINI_RESULT_TITLE);
    ComPtr<Isite> text = GetChildCtrl(panel.Get(), IDC_MINI_RESULT_TEXT);
    ComPtr<Isite> note = GetChildCtrl(panel.Get(), IDC_MINI_RESULT_NOTE);
    ComPtr<Isite> link = GetChildCtrl(panel.Get(), IDC_MINI_FAIL_LINK);
    const int failures = m_proxy->CleanFailStore().GetItemCount();
    if (done > 0) {
        SetElementText(title.Get(), GetResString(L"IDI_STR_CLEAN_SUCC").c_str());
        SetElementText(text.Get(), atl::FormatThemeString(GetResString(L"IDI_STR_CLEAN_RESULT").c_str(),
                                                          {done, seconds, sizeText})
                                       .c_str());
        ShowElement(text.Get(), TRUE);
        const RECT above = GetElementRect(text.Get());
        ShowElement(note.Get(), FALSE);
        ShowElement(link.Get(), FALSE);
        if (failures <= 0)
            return;
        SetElementTextStyle(note.Get(), L"cleanresult_gray_title_s");
        ShowElement(note.Get(), TRUE);
        SetElementText(note.Get(), GetResString(L"IDI_STR_CLEAN_REBOOT").c_str());
        SetTextFlag(note.Get());
        MoveElement(note.Get(), above.left, above.bottom + kNoteGapAfterSuccess, KEEP_COORD, KEEP_COORD);
        SetElementTextStyle(link.Get(), L"varnolith_txt_link_10_s");
        ShowElement(link.Get(), TRUE);
        SetElementText(link.Get(),
                       atl::FormatThemeString(GetResString(L"IDI_STR_CLEAN_FAIL").c_str(), {failures}).c_str());
        SetTextFlag(link.Get());
        MoveElement(link.Get(), GetElementRect(note.Get()).right + kNoteGapAfterSuccess,
                    above.bottom + kNoteGapAfterSuccess, KEEP_COORD, KEEP_COORD);
        return;
    }
    ShowElement(text.Get(), FALSE);
    SetElementText(title.Get(), GetResString(L"IDI_STR_CLEAN_FAIL_ZERO").c_str());
    SetTextFlag(title.Get());
    const RECT above = GetElementRect(title.Get());
    SetElementTextStyle(note.Get(), L"cleanresult_gray_title_s");
    ShowElement(note.Get(), TRUE);
    SetElementText(note.Get(),
                   atl::FormatThemeString(GetResString(L"IDI_STR_CLEAN_FAIL_DESC").c_str(), {failures}).c_str());
    SetTextFlag(note.Get());
    MoveElement(note.Get(), above.left, above.bottom + kNoteGapAfterFailure, KEEP_COORD, KEEP_COORD);
    SetElementTextStyle(link.Get(), L"varnolith_txt_link_10_s");
    if (failures < 1) {
        ShowElement(link.Get(), FALSE);
        return;
    }
    SetElementText(link.Get(), GetResString(L"IDI_STR_CLEAN_FAIL_DETAIL").c_str());
    SetTextFlag(link.Get());
    ShowElement(link.Get(), TRUE);
    MoveElement(link.Get(), GetElementRect(note.Get()).right + kNoteGapAfterFailure,
                above.bottom + kNoteGapAfterFailure, KEEP_COORD, KEEP_COORD);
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
    IVarnolithSoftItem* item = RowItem(GetSiteParent(sender).Get());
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
    if (m_cleaning) {
        ComPtr<IVarnolithPopWndMgr> manager = GetExistingPopWndMgr();
        if (!manager)
            return;
        int result = IDCANCEL;
        ShowModalPopup(manager.Get(), POPWND_WARNEXIT, 0, 0, TRUE, &result);
        if (result != IDOK || m_closing)
            return;
    }
    ReportStats(nullptr, GetProcessStatsCache(), STATS_MINI_CLOSE, nullptr, kStatsCloseDelayMs);
    m_closing = TRUE;
    ::KillTimer(m_hWnd, TIMER_MINI_PROGRESS);
    ::KillTimer(m_hWnd, TIMER_MINI_FOCUS);
    m_proxy->UnloadEngine();
    m_list.Reset();
    m_progress.Detach();
    CPopWndBase::CloseWnd(nResult);
}

} // namespace varnolith

#include "page/VarnolithUIPage.h"

#include "atl/BStr.h"
#include "atl/NoThrow.h"
#include "core/engine/SoftEngHolder.h"
#include "core/store/IgnoreList.h"
#include "core/suite/PaviloProxyBinding.h"
#include "core/suite/UtilShellHelper.h"
#include "core/util/IconCache.h"
#include "core/util/PathText.h"
#include "core/util/RichText.h"
#include "core/util/SuiteFolder.h"
#include "core/util/SuitePaths.h"
#include "core/util/Wow64FsRedirectionOff.h"
#include "page/ProxyMessageBox.h"
#include "site/CheckRowList.h"
#include "site/DialogEngine.h"
#include "site/DrawIconCtrl.h"
#include "site/OpenSiteDialogs.h"
#include "site/PaviloObjectCreator.h"
#include "site/SiteCalls.h"
#include "site/SiteElements.h"
#include "site/SiteLookup.h"
#include "site/SiteSkin.h"
#include "site/SiteTemplate.h"
#include "site/ThemePath.h"

#include <cstdlib>
#include <ctime>
#include <new>

namespace varnolith {

namespace {

using namespace PaviloUI;
using atl::ComPtr;
using atl::CString;

CVarnolithUIPage* g_page = nullptr;

const wchar_t* const kThemeFolder = L"Config\\newui\\themes\\default\\";
const wchar_t* const kWindowXml = L"Varnolith\\VarnolithWindow.xml";
const wchar_t* const kThemeXml = L"theme_varnolith.xml";
const wchar_t* const kCompiledTheme = L"Varnolith\\varnolith_theme.ui";
const wchar_t* const kResultXml = L"CleanResultWindow.xml";
const wchar_t* const kProxyPath = L"Utils\\PaviloProxy.dll";
const wchar_t* const kCloseQuestion = L"正在进行软件清理，您确认要退出？";
const wchar_t* const kScanningFormat = L"%s正在扫描...";

// Extended style bits the page gives its elements.
const DWORD kListStyleEx = 3;
const DWORD kTextStyleEx = 0x200;
const DWORD kListStyle = 0x200000;
const int kListAttr = 2;

const UINT kStartScanDelayMs = 500;

// The fixed timers of the page; the zoom timers come on top.
const UINT_PTR kFixedTimers[] = {
    TIMER_START_SCAN,      TIMER_FLY_TO_TRASH, TIMER_MOVE_TO_CLEAN,   TIMER_TITLE_SLIDE,
    TIMER_CLEAN_MOVIE,     TIMER_CLEAN_END_MOVIE, TIMER_SCAN_DONE_PAUSE, TIMER_ZOOM_WAIT,
};

template <class I>
ComPtr<I> Child(IUnknown* parent, int id)
{
    return GetChildAs<I>(parent, id, FALSE);
}

// Runs on the host's thread from its message loop: the first scan.
void CALLBACK OnStartScanTimer(HWND hwnd, UINT, UINT_PTR id, DWORD)
{
    if (id != TIMER_START_SCAN)
        return;
    atl::NoThrow([hwnd] {
        if (CVarnolithUIPage* page = FindTimerPage(hwnd))
            page->OnStartScanTick(hwnd);
    });
}

// A dialog given no engine builds with the page's, when there is a page;
// a dialog never makes one.
Isite_engine* PageEngineForDialogs()
{
    return g_page ? g_page->GetUIEngine() : nullptr;
}

struct DialogEngineSourceRegistration {
    DialogEngineSourceRegistration() { SetDefaultDialogEngineSource(&PageEngineForDialogs); }
} g_dialogEngineSource;

} // namespace

CVarnolithUIPage* GetVarnolithUIPage()
{
    if (!g_page)
        g_page = new (std::nothrow) CVarnolithUIPage();
    return g_page;
}

CVarnolithUIPage* FindVarnolithUIPage()
{
    return g_page;
}

CVarnolithUIPage* FindTimerPage(HWND hwnd)
{
    return g_page && hwnd && hwnd == g_page->GetHostWindow() ? g_page : nullptr;
}

CVarnolithUIPage::CVarnolithUIPage()
{
    m_holder = std::make_unique<CSoftEngHolder>(static_cast<IVarnolithHandler*>(this));
    // The icon zoom draws its starting places from the runtime's generator.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    m_cleanFailList.Load();
}

CVarnolithUIPage::~CVarnolithUIPage()
{
    // Timers first: none of them may reach a page that is going.
    KillPageTimers();
    {
        atl::CritSecLock lock(m_animLock);
        m_zoomRecords.clear(); // their panels go with the tree
        m_moveRecords.clear();
    }
    m_adviser.UnadviseAll();
    if (m_hostAdvised) {
        atl::AtlUnadvise(m_hostElement.Get(), DIID_Isite_events, m_hostCookie);
        m_hostAdvised = FALSE;
    }
    UnadviseAllRows();
    ClearLists();
    if (m_holder) {
        if (IVarnolithEngine* engine = m_holder->Engine())
            engine->Stop();
        m_holder->UnloadEngine([this] { ReleaseItems(); });
        m_holder.reset();
    }
    ReleaseItems();
    ClearIconCache(GetIconCache());
    // The host keeps its element: the page's tree leaves it.
    if (m_hostElement && m_pageRoot)
        m_hostElement->RemoveChild(SiteOf(m_pageRoot.Get()).Get());
    if (g_page == this)
        g_page = nullptr;
}

BOOL CVarnolithUIPage::Create(Isite_engine* uiEngine, IUnknown* hostElement, INT_PTR hostValue)
{
    if (!uiEngine || !hostElement || IsGoing())
        return FALSE;
    ComPtr<Isite_element> element = ComPtr<IUnknown>(hostElement).As<Isite_element>();
    if (!element)
        return FALSE;
    // One tree and one start timer per page: a page already built stays
    // where it is and refuses another host.
    if (m_created)
        return IsSameObject(element.Get(), m_hostElement.Get()) && uiEngine == m_uiEngine ? TRUE : FALSE;

    m_uiEngine = uiEngine;
    m_hostElement = element;
    m_hostValue = hostValue;
    m_hostWnd = nullptr;
    m_hostElement->GetHwnd(&m_hostWnd);

    CString proxy = JoinPath(GetHostExeFolder(), kProxyPath);
    if (!InitPaviloProxy(proxy.c_str(), uiEngine))
        return FALSE;
    if (!BuildSiteUI())
        ExitWithFatalError(m_hostWnd, kPageDamagedText);
    if (!EnsureEngineLoaded())
        ExitWithFatalError(m_hostWnd, kPageDamagedText);
    m_created = TRUE;
    m_startScanArmed = TRUE;
    ::SetTimer(m_hostWnd, TIMER_START_SCAN, kStartScanDelayMs, &OnStartScanTimer);
    return TRUE;
}

BOOL CVarnolithUIPage::BuildSiteUI()
{
    if (!m_hostElement || !m_uiEngine)
        return FALSE;
    const CString themeFolder = GetSuiteInstallFolder() + kThemeFolder;
    const CString windowXml = themeFolder + kWindowXml;
    const CString themeXml = themeFolder + kThemeXml;
    const CString compiledTheme = themeFolder + kCompiledTheme;

    bool themePresent = false;
    bool compiledPresent = false;
    {
        CWow64FsRedirectionOff redirection(GetWowOsInfo());
        themePresent = FileExists(themeXml.c_str());
        compiledPresent = FileExists(compiledTheme.c_str());
    }
    if (!themePresent || !compiledPresent) {
        ProxyMessageBox(m_hostWnd, kPageDamagedText, MB_ICONERROR);
        if (CUtilShellHelper* shell = GetUtilShellHelper())
            shell->OpenUrl(GetMakerSiteUrl().c_str());
        ::TerminateProcess(::GetCurrentProcess(), 0);
        return FALSE;
    }
    if (!IsThemeFileValid(themeXml.c_str()))
        return FALSE;

    ComPtr<Isite_skin> skins;
    if (SUCCEEDED(m_uiEngine->GetSkin(skins.Put())) && skins) {
        ComPtr<Isite_theme> theme = skins.As<Isite_theme>();
        LoadThemeUi(theme.Get(), compiledTheme.c_str());
        LoadThemeXml(theme.Get(), themeXml.c_str());
    }

    ComPtr<Isite_loader> loader;
    if (FAILED(PaviloObjectCreator(loader.PutVoid()).CreateLoader()) || !loader)
        return FALSE;
    ComPtr<Isite> root;
    if (FAILED(CreateSiteInSite(loader.Get(), windowXml.c_str(), m_hostElement.Get(), root)))
        return FALSE;
    m_pageRoot = root.As<Isite_panel>();
    if (!m_pageRoot)
        return FALSE;

    if (!LayoutTitle())
        return FALSE;
    m_mainResources = LoadResourceTable(windowXml);
    if (!m_mainResources)
        return FALSE;
    ShowScanningTitle();
    if (!PrepareList() || !PrepareTemplates() || !PrepareTitleControls() || !PrepareCleanArea())
        return FALSE;

    m_mainList->RemoveAll();
    m_mainList->Relayout();
    m_mainList->ModifyStyle(kListStyle, 0);

    if (!BuildResultView(GetFolderOf(windowXml) + kResultXml))
        return FALSE;

    m_ignoreKeys = LoadIgnoreKeySet();
    LayoutListArea();
    AdviseControls();
    return TRUE;
}

BOOL CVarnolithUIPage::LayoutTitle()
{
    m_titlePanel = Child<Isite_panel>(m_pageRoot.Get(), IDC_TITLE_PANEL);
    if (!m_titlePanel)
        return FALSE;
    const RECT root = GetSiteRect(m_pageRoot.Get());
    RECT title = GetSiteRect(m_titlePanel.Get());
    const LONG height = title.bottom - title.top;
    title.left = root.left;
    title.right = root.right;
    title.top = root.top;
    title.bottom = root.top + height;
    m_titlePanel->SetRect(&title, 1);
    SetSiteRect(m_pageRoot.Get(), GetSiteRect(m_hostElement.Get()));

    ComPtr<Isite> rescan = Child<Isite>(m_titlePanel.Get(), IDC_BTN_RESCAN);
    if (!rescan)
        return FALSE;
    ShowSite(rescan.Get(), FALSE);
    return TRUE;
}

ComPtr<Isite_resource> CVarnolithUIPage::LoadResourceTable(const CString& path)
{
    ComPtr<Isite_resource> table;
    if (FAILED(PaviloObjectCreator(table.PutVoid()).CreateResource()) || !table)
        return nullptr;
    atl::BStr file(path.c_str());
    if (FAILED(table->Load(0, file.Get())))
        return nullptr;
    return table;
}

BOOL CVarnolithUIPage::PrepareList()
{
    m_mainList = Child<Isite_list>(m_pageRoot.Get(), IDC_MAIN_LIST);
    if (!m_mainList)
        return FALSE;
    m_mainList->ModifyStyleEx(kListStyleEx, 0);
    if (ComPtr<Isite_attr> attr = m_mainList.As<Isite_attr>())
        attr->SetAttr(kListAttr, 1, 0, 0, 0);
    return TRUE;
}

BOOL CVarnolithUIPage::PrepareTemplates()
{
    ComPtr<Isite_panel> templates = Child<Isite_panel>(m_pageRoot.Get(), IDC_ROW_TEMPLATE_PANEL);
    if (!templates)
        return FALSE;
    ShowSite(templates.Get(), FALSE);
    m_rowTemplate = Child<Isite_panel>(templates.Get(), IDC_ROW_AREA);
    m_unsupportedEntry = Child<Isite_panel>(templates.Get(), IDC_BTN_UNSUPPORTED);
    return m_rowTemplate && m_unsupportedEntry ? TRUE : FALSE;
}

BOOL CVarnolithUIPage::PrepareTitleControls()
{
    m_cleanButton = Child<Isite_button>(m_titlePanel.Get(), IDC_BTN_CLEAN);
    ComPtr<Isite> more = Child<Isite>(m_titlePanel.Get(), IDC_TITLE_MORE);
    ComPtr<Isite> history = Child<Isite>(m_titlePanel.Get(), IDC_BTN_HISTORY);
    ComPtr<Isite> ignoreSelected = Child<Isite>(m_titlePanel.Get(), IDC_BTN_IGNORE_SELECTED);
    ComPtr<Isite> ignoreList = Child<Isite>(m_titlePanel.Get(), IDC_BTN_IGNORE_LIST);
    if (!m_cleanButton || !more || !history || !ignoreSelected || !ignoreList)
        return FALSE;
    ShowSite(m_cleanButton.Get(), FALSE);
    ShowSite(more.Get(), FALSE);
    history->ModifyStyleEx(kTextStyleEx, 0);
    ShowSite(history.Get(), FALSE);
    ShowSite(ignoreSelected.Get(), FALSE);
    ShowSite(ignoreList.Get(), FALSE);

    ComPtr<Isite> entryText = Child<Isite>(m_unsupportedEntry.Get(), IDC_UNSUPPORTED_ENTRY_TEXT);
    if (!entryText)
        return FALSE;
    ShowSite(entryText.Get(), TRUE);
    return TRUE;
}

BOOL CVarnolithUIPage::PrepareCleanArea()
{
    m_trashCan = Child<Isite_image>(m_pageRoot.Get(), IDC_TRASH_CAN);
    m_cleanMovie = Child<Isite_image>(m_pageRoot.Get(), IDC_CLEAN_MOVIE);
    m_cleanTip = Child<Isite_text>(m_pageRoot.Get(), IDC_CLEAN_TIP);
    if (!m_trashCan || !m_cleanMovie || !m_cleanTip)
        return FALSE;
    m_trashCan->SetImage(GetPageImage(L"IDI_LAJITONG").Get());
    m_trashCanHomeLeft = GetSiteRect(m_trashCan.Get()).left;
    ShowSite(m_trashCan.Get(), FALSE);
    ShowSite(m_cleanMovie.Get(), FALSE);
    ShowSite(m_cleanTip.Get(), FALSE);
    return TRUE;
}

BOOL CVarnolithUIPage::BuildResultView(const CString& resultXml)
{
    m_resultResources = LoadResourceTable(resultXml);
    if (!m_resultResources)
        return FALSE;
    ComPtr<Isite_loader> loader;
    if (FAILED(PaviloObjectCreator(loader.PutVoid()).CreateLoader()) || !loader)
        return FALSE;
    ComPtr<Isite> root;
    if (FAILED(CreateSiteInSite(loader.Get(), resultXml.c_str(), m_pageRoot.Get(), root)))
        return FALSE;
    m_resultRoot = root.As<Isite_panel>();
    if (!m_resultRoot)
        return FALSE;
    ShowSite(m_resultRoot.Get(), FALSE);
    m_pageRoot->Relayout();

    ComPtr<Isite_panel> done = Child<Isite_panel>(m_resultRoot.Get(), IDC_RESULT_DONE_PANEL);
    ComPtr<Isite_panel> fail = Child<Isite_panel>(m_resultRoot.Get(), IDC_RESULT_FAIL_PANEL);
    if (!done || !fail)
        return FALSE;
    m_resultReturnButton = Child<Isite_button>(done.Get(), IDC_RESULT_RETURN_BTN);
    m_resultShareLink = Child<Isite_button>(done.Get(), IDC_RESULT_SHARE_LINK);
    m_resultReturnLink = Child<Isite_button>(fail.Get(), IDC_RESULT_RETURN_LINK);
    if (!m_resultReturnButton || !m_resultShareLink || !m_resultReturnLink)
        return FALSE;

    ComPtr<IUnknown> returnImage = GetResultImage(L"IDI_ERSULT_BTN_RETURN");
    m_resultReturnButton->SetImage(returnImage.Get());
    m_adviser.Advise(SinkUnknown(), m_resultReturnButton.Get());
    if (ComPtr<Isite> detail = Child<Isite>(done.Get(), IDC_RESULT_FAIL_DETAIL_LINK)) {
        SetSiteHandCursor(detail.Get());
        m_adviser.Advise(SinkUnknown(), detail.Get());
    }
    SetSiteHandCursor(m_resultShareLink.Get());
    m_adviser.Advise(SinkUnknown(), m_resultShareLink.Get());

    m_resultReturnLink->SetImage(returnImage.Get());
    m_adviser.Advise(SinkUnknown(), m_resultReturnLink.Get());
    if (ComPtr<Isite> failLink = Child<Isite>(fail.Get(), IDC_RESULT_FAIL_LINK)) {
        SetSiteHandCursor(failLink.Get());
        m_adviser.Advise(SinkUnknown(), failLink.Get());
    }
    return TRUE;
}

void CVarnolithUIPage::LayoutListArea()
{
    ComPtr<Isite_text> desc = Child<Isite_text>(m_titlePanel.Get(), IDC_TITLE_DESC);
    ShowSite(desc.Get(), FALSE);
    const RECT title = GetSiteRect(m_titlePanel.Get());
    const RECT host = GetSiteRect(m_hostElement.Get());
    RECT list{title.left + 10, title.bottom + 10, host.right - 5, host.bottom - 2};
    SetSiteRect(m_mainList.Get(), list);
    if (desc) {
        desc->ModifyStyleEx(kTextStyleEx, 0);
        SetCtrlText(desc.Get(), GetSkinString(m_mainResources.Get(), L"IDI_STR_TITLE_DESC").c_str());
    }
}

void CVarnolithUIPage::AdviseControls()
{
    const int titleControls[] = {IDC_BTN_CLEAN, IDC_BTN_RESCAN, IDC_BTN_HISTORY, IDC_BTN_IGNORE_SELECTED,
                                 IDC_BTN_IGNORE_LIST};
    for (int id : titleControls)
        m_adviser.Advise(SinkUnknown(), Child<Isite>(m_titlePanel.Get(), id).Get());
    if (ComPtr<Isite_panel> empty = Child<Isite_panel>(m_pageRoot.Get(), IDC_EMPTY_PANEL)) {
        ComPtr<Isite> link = Child<Isite>(empty.Get(), IDC_LINK_UNSUPPORTED);
        SetSiteHandCursor(link.Get());
        m_adviser.Advise(SinkUnknown(), link.Get());
    }
    m_adviser.Advise(SinkUnknown(), m_unsupportedEntry.Get());
    SetSiteHandCursor(Child<Isite>(m_unsupportedEntry.Get(), IDC_UNSUPPORTED_ENTRY_TEXT).Get());
    // The page listens to its host too: that is how it hears of resizes.
    DWORD cookie = 0;
    if (SUCCEEDED(atl::AtlAdvise(m_hostElement.Get(), SinkUnknown(), DIID_Isite_events, &cookie))) {
        m_hostCookie = cookie;
        m_hostAdvised = TRUE;
    }
}

BOOL CVarnolithUIPage::EnsureEngineLoaded()
{
    if (!m_engineTried) {
        m_engineTried = TRUE;
        m_engineLoaded = m_holder && m_holder->LoadEngine();
    }
    return m_engineLoaded;
}

LONG STDMETHODCALLTYPE CVarnolithUIPage::OnSiteEvent(UINT message, WPARAM wParam, LPARAM, IDispatch* sender)
{
    if (IsGoing())
        return 0;
    // A click may open a dialog; a Destroy inside it waits for this call.
    const CallScope call(*this);
    if (message == WM_SIZE)
        return OnSize(sender);
    if (message != WM_COMMAND || HIWORD(wParam) != 0)
        return 0;
    switch (LOWORD(wParam)) {
    case IDC_BTN_CLEAN:
        return OnCleanClicked();
    case IDC_BTN_RESCAN:
        StartScan();
        break;
    case IDC_BTN_HISTORY:
        return OnShowHistory();
    case IDC_BTN_IGNORE_SELECTED:
        return OnIgnoreSelected();
    case IDC_BTN_IGNORE_LIST:
        return OnShowIgnoreList();
    case IDC_LINK_UNSUPPORTED:
    case IDC_BTN_UNSUPPORTED:
    // The entry's text is the entry: its click reaches the entry's sink.
    case IDC_UNSUPPORTED_ENTRY_TEXT:
        return OnShowUnsupported();
    case IDC_ROW_AREA:
        return sender ? OnRowClicked(sender) : 0;
    case IDC_ROW_CHECKBOX:
        return sender ? OnRowCheckClicked(sender) : 0;
    case IDC_ROW_SUGGESTION:
    case IDC_ROW_DETAIL_TEXT:
        return sender ? OnRowTextClicked(sender) : 0;
    case IDC_ROW_NAME_LINK:
        // Opens the program's detail window, never toggles the row.
        return sender ? OnShowDetail(sender) : 0;
    case IDC_RESULT_SHARE_LINK:
        OnShareLink();
        break;
    case IDC_RESULT_RETURN_BTN:
    case IDC_RESULT_RETURN_LINK:
        return OnReturnFromResult();
    case IDC_RESULT_FAIL_LINK:
    case IDC_RESULT_FAIL_DETAIL_LINK:
        return OnShowCleanFail();
    default:
        break;
    }
    return 0;
}

LONG CVarnolithUIPage::OnSize(IDispatch* sender)
{
    if (!IsSameObject(sender, m_hostElement.Get()) || !m_cleanTip || !m_trashCan)
        return 0;
    DWORD style = 0;
    if (FAILED(m_cleanTip->GetStyle(&style)) || (style & SITE_STYLE_VISIBLE) != 0)
        return 0;
    const RECT can = GetSiteRect(m_trashCan.Get());
    RECT tip = GetSiteRect(m_cleanTip.Get());
    const LONG width = tip.right - tip.left;
    const LONG height = tip.bottom - tip.top;
    tip.left = can.left + ((can.right - can.left) - width) / 2;
    tip.top = can.bottom + 2;
    tip.right = tip.left + width;
    tip.bottom = tip.top + height;
    m_cleanTip->SetRect(&tip, 1);
    return 0;
}

void CVarnolithUIPage::OnShareLink()
{
    if (CUtilShellHelper* shell = GetUtilShellHelper())
        shell->OpenUrl(GetSharePageUrl().c_str());
}

BOOL CVarnolithUIPage::CanClose()
{
    BOOL answer = TRUE;
    atl::NoThrow([&] {
        if (IsGoing() || !m_holder || !m_holder->IsBusy())
            return;
        // The host may destroy the page while the question is open.
        const CallScope call(*this);
        const int choice = ProxyMessageBox(m_hostWnd, kCloseQuestion, MB_OKCANCEL);
        if (IsGoing() || choice != IDOK) {
            answer = FALSE;
            return;
        }
        if (IVarnolithEngine* engine = m_holder->Engine())
            engine->Stop();
    });
    return answer;
}

void CVarnolithUIPage::OnStartScanTick(HWND hwnd)
{
    ::KillTimer(hwnd, TIMER_START_SCAN);
    if (!m_startScanArmed)
        return; // a tick of a timer that no longer runs
    m_startScanArmed = FALSE;
    StartScan();
}

void CVarnolithUIPage::OnDestroyDeferred()
{
    atl::NoThrow([&] {
        KillPageTimers();
        if (IVarnolithEngine* engine = m_holder ? m_holder->Engine() : nullptr)
            engine->Stop();
        CancelOpenSiteDialogs();
        CancelDetail();
    });
}

void CVarnolithUIPage::StartScan()
{
    IVarnolithEngine* engine = m_holder ? m_holder->Engine() : nullptr;
    if (!engine || !m_pageRoot)
        return; // nothing to scan with
    m_nextZoomTimerId = TIMER_ICON_ZOOM_BASE;
    m_scanAnimPhase = ScanAnimPhase::Zooming;
    m_clean.ClearFinished();
    m_listBuilt = FALSE;
    UnadviseAllRows();
    ClearLists();
    engine->StopScan();
    ClearIconCache(GetIconCache());
    ShowChildSite(m_pageRoot.Get(), IDC_SCAN_TIP, TRUE);
    ShowScanningTitle();
    ShowSite(m_mainList.Get(), FALSE);
    ShowChildSite(m_pageRoot.Get(), IDC_EMPTY_PANEL, FALSE);
    ClearMoveRecords();
    // Icons of a scan that never reached its list would sit under the ids
    // the new zooms take.
    ClearZoomRecords();
    ShowScanView();
    m_holder->SetDirect(FALSE);
    m_scanRunning = TRUE;
    engine->Execute(ENG_CMD_SCAN, 0, 0, ENG_MODE_ASYNC);
}

void CVarnolithUIPage::ClearLists()
{
    if (m_mainList) {
        m_mainList->RemoveAll();
        m_mainList->Relayout();
    }
    m_found.clear();
    m_unsupported.clear();
    m_ignored.clear();
    ClearRowRecords();
    m_candidateClasses.clear();
    m_allClasses.clear();
    m_failed.clear();
}

void CVarnolithUIPage::ClearRowRecords()
{
    m_rowRecords.clear();
    m_rowData.clear();
}

void CVarnolithUIPage::ReleaseItems()
{
    ClearLists();
    m_checked.clear();
    m_clean.ReleaseItems();
}

void CVarnolithUIPage::ShowScanView()
{
    PlayTitleMovie(TRUE);
    m_foundCount = 0;
    if (ComPtr<Isite_text> desc = Child<Isite_text>(m_titlePanel.Get(), IDC_TITLE_DESC)) {
        desc->ModifyStyleEx(kTextStyleEx, 0);
        SetCtrlText(desc.Get(), GetSkinString(m_mainResources.Get(), L"IDI_STR_TITLE_DESC").c_str());
        ShowSite(desc.Get(), TRUE);
    }
    if (ComPtr<Isite_text> rescan = Child<Isite_text>(m_titlePanel.Get(), IDC_BTN_RESCAN)) {
        rescan->SetTextState(0, 4, 1);
        ShowSite(rescan.Get(), FALSE);
    }
    ShowChildSite(m_titlePanel.Get(), IDC_BTN_HISTORY, FALSE);
    ShowChildSite(m_titlePanel.Get(), IDC_BTN_IGNORE_SELECTED, FALSE);
    ShowChildSite(m_titlePanel.Get(), IDC_BTN_IGNORE_LIST, FALSE);
    ShowSite(m_cleanButton.Get(), FALSE);
    EnableSite(m_cleanButton.Get(), FALSE);
}

void CVarnolithUIPage::ShowScanningTitle()
{
    ComPtr<Isite_text> title = Child<Isite_text>(m_titlePanel.Get(), IDC_PAGE_TITLE_DESC);
    if (!title)
        return;
    CString text = GetSkinString(m_mainResources.Get(), L"IDI_STR_TITLE_SCANING");
    if (text.empty())
        text = atl::FormatString(kScanningFormat, kRichDark14Bold);
    SetCtrlText(title.Get(), text.c_str());
    title->ModifyStyle(SITE_STYLE_VISIBLE, 0);
    title->Update(1);
}

BOOL CVarnolithUIPage::AdviseElement(IUnknown* element)
{
    ComPtr<Isite> site = SiteOf(element);
    if (!site)
        return FALSE;
    DWORD cookie = 0;
    if (SUCCEEDED(atl::AtlAdvise(site.Get(), SinkUnknown(), DIID_Isite_events, &cookie)))
        site->SetUserData(cookie);
    return TRUE;
}

BOOL CVarnolithUIPage::UnadviseElement(IUnknown* element)
{
    ComPtr<Isite> site = SiteOf(element);
    if (!site)
        return FALSE;
    return SUCCEEDED(atl::AtlUnadvise(site.Get(), DIID_Isite_events, GetSiteUserData(site.Get()))) ? TRUE : FALSE;
}

BOOL CVarnolithUIPage::UnadviseRow(IUnknown* row)
{
    const SoftRowData* data = FindRowData(row);
    if (!data)
        return FALSE;
    return SUCCEEDED(atl::AtlUnadvise(row, DIID_Isite_events, data->cookie)) ? TRUE : FALSE;
}

const SoftRowData* CVarnolithUIPage::FindRowData(IUnknown* row) const
{
    // The word is only trusted when it is one of the page's own records.
    auto it = m_rowData.find(GetSiteUserData(row));
    return it != m_rowData.end() ? it->second.get() : nullptr;
}

BOOL CVarnolithUIPage::UnadviseRowControls(IUnknown* row)
{
    UnadviseElement(Child<Isite>(row, IDC_ROW_CHECKBOX).Get());
    UnadviseElement(Child<Isite>(row, IDC_ROW_NAME_LINK).Get());
    return UnadviseRow(row);
}

void CVarnolithUIPage::UnadviseAllRows()
{
    if (!m_mainList)
        return;
    const int count = ListRowCount(m_mainList.Get());
    for (int i = 0; i < count; ++i) {
        if (ComPtr<Isite> row = ListRow(m_mainList.Get(), i))
            UnadviseRowControls(row.Get());
    }
}

void CVarnolithUIPage::RemoveDrawnIcon(CDrawIconCtrl* icon)
{
    if (icon)
        RemoveDrawnIconSite(static_cast<Isite_outer*>(icon));
}

void CVarnolithUIPage::RemoveDrawnIconSite(IUnknown* icon)
{
    ComPtr<Isite> inner = SiteOf(icon);
    if (!inner)
        return;
    ComPtr<Isite_panel> parent = GetSiteParent(inner.Get()).As<Isite_panel>();
    if (!parent)
        return;
    parent->RemoveChild(inner.Get());
    parent->AfterRemove(0);
}

ComPtr<Isite_image> CVarnolithUIPage::MakeDefaultIconImage() const
{
    ComPtr<Isite_image> image;
    ComPtr<Isite_image> templ = GetChildImage(m_rowTemplate.Get(), IDC_ROW_ICON, FALSE);
    if (FAILED(CreateImageFromTemplate(m_uiEngine, templ.Get(), image.Put())) || !image)
        return ComPtr<Isite_image>();
    image->SetImage(GetPageImage(L"IDI_DEFAULT_SOFT_ICON").Get());
    return image;
}

ComPtr<IUnknown> CVarnolithUIPage::GetPageImage(const wchar_t* name) const
{
    return GetResourceImage(m_mainResources.Get(), name);
}

ComPtr<IUnknown> CVarnolithUIPage::GetResultImage(const wchar_t* name) const
{
    return GetResourceImage(m_resultResources.Get(), name);
}

BOOL CVarnolithUIPage::GetTextStyle(const wchar_t* name, ComPtr<IUnknown>& out) const
{
    return GetSkinObjectOf(m_uiEngine, SKIN_KIND_TEXT_STYLE, name, out);
}

BOOL CVarnolithUIPage::GetElementSkin(const wchar_t* name, ComPtr<IUnknown>& out) const
{
    return GetSkinObjectOf(m_uiEngine, SKIN_KIND_ELEMENT, name, out);
}

void CVarnolithUIPage::ApplyTextStyle(IUnknown* element, const wchar_t* name) const
{
    varnolith::ApplyTextStyle(m_uiEngine, element, name);
}

void CVarnolithUIPage::ApplyElementSkin(IUnknown* element, const wchar_t* name) const
{
    varnolith::ApplyElementSkin(m_uiEngine, element, name);
}

void CVarnolithUIPage::KillPageTimers()
{
    if (!m_hostWnd)
        return;
    for (UINT_PTR id : kFixedTimers)
        ::KillTimer(m_hostWnd, id);
    const UINT_PTR end = m_nextZoomTimerId > m_zoomTimerEnd ? m_nextZoomTimerId : m_zoomTimerEnd;
    for (UINT_PTR id = TIMER_ICON_ZOOM_BASE; id < end; ++id)
        ::KillTimer(m_hostWnd, id);
}

} // namespace varnolith

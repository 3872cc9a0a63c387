#include "popup/PopDeletedWnd.h"

#include "IVarnolithPopWndMgr.h"
#include "resource.h"
#include "site/CleanHistoryRows.h"
#include "site/SiteCalls.h"

namespace varnolith {

using namespace PaviloUI;
using atl::ComPtr;

namespace {

enum : DWORD { kListStyle = 3 };

} // namespace

CPopDeletedWnd::CPopDeletedWnd() : CPopWndImpl(IDD_CLEAN_HISTORY) {}

CPopDeletedWnd::~CPopDeletedWnd()
{
    m_list.Reset();
    m_entries.clear();
}

int CPopDeletedWnd::GetWndType() const
{
    return POPWND_DELETED;
}

atl::CString CPopDeletedWnd::GetXmlPath()
{
    return PopWndThemePath(L"CleanHistoryWindow.xml");
}

BOOL CPopDeletedWnd::AdviseCtrls()
{
    // The template row's link and check box: the rows' own are advised as
    // they are filled.
    for (int id : {IDC_HISTORY_ROW_LINK, IDC_HISTORY_BTN_CLOSE, IDC_HISTORY_BTN_DELETE, IDC_HISTORY_ROW_CHECK,
                   IDC_HISTORY_CHECK_ALL})
        AdviseCtrl(id);
    return TRUE;
}

void CPopDeletedWnd::OnMouseWheel()
{
    if (m_list)
        m_list->OnMouseWheel();
}

LONG CPopDeletedWnd::OnSiteEvent(UINT message, WPARAM wParam, LPARAM, IDispatch* sender)
{
    if (message != WM_COMMAND || HIWORD(wParam) != 0)
        return 0;
    switch (LOWORD(wParam)) {
    case IDC_HISTORY_BTN_DELETE:
        DeleteChecked();
        break;
    case IDC_HISTORY_BTN_CLOSE:
        CloseWnd(IDCANCEL);
        break;
    case IDC_HISTORY_ROW_CHECK:
        SetCtrlDisabled(!IsAnyChecked(), IDC_HISTORY_BTN_DELETE);
        break;
    case IDC_HISTORY_ROW_LINK:
        if (sender)
            OnReinstallLink(sender);
        break;
    case IDC_HISTORY_CHECK_ALL:
        CheckAll();
        break;
    default:
        break;
    }
    return 0;
}

BOOL CPopDeletedWnd::InitWnd()
{
    CreateListHeader();
    m_entries = LoadCleanHistory();
    if (!m_entries.empty()) {
        SortCleanHistory(m_entries);
        ComPtr<Isite_panel> templ = FindCtrl(IDC_HISTORY_ROW_TEMPLATE).As<Isite_panel>();
        for (const auto& entry : m_entries) {
            ComPtr<Isite_panel> row = AppendTemplateRow(UIEngine(), templ.Get(), m_list.Get());
            if (!row)
                continue;
            row->SetUserData(RowWordOf(entry.get()));
            FillHistoryRow(row.Get(), *entry);
        }
        if (m_list)
            m_list->Relayout();
    }
    SetCtrlDisabled(!IsAnyChecked(), IDC_HISTORY_BTN_DELETE);
    return CPopWndBase::InitWnd();
}

void CPopDeletedWnd::CreateListHeader()
{
    AttachInterface(FindCtrl(IDC_HISTORY_LIST).Get(), m_list);
    ModifyElementStyle(m_list.Get(), kListStyle, 0);
    ShowCtrl(FALSE, IDC_HISTORY_ROW_TEMPLATE);
    ComPtr<Isite_panel> container = FindCtrl(IDC_HISTORY_CONTAINER).As<Isite_panel>();
    BuildHistoryListHeader(UIEngine(), container.Get(), m_list.Get(), Resources(), true);
}

void CPopDeletedWnd::FillHistoryRow(Isite_panel* row, const CleanHistoryItem& entry)
{
    // The pop-ups take a string on any success of the theme.
    const atl::CString linkText = GetResString(L"IDI_STR_INSTALL");
    CEngineRowLook look(UIEngine());
    FillCleanHistoryRow(m_list.Get(), row, Resources(), look, entry, linkText.c_str());
    AdviseElement(RowCheckBox(row, kHistoryRowIds).Get());
    if (RowHasLink(entry))
        AdviseElement(RowLink(row, kHistoryRowIds).Get());
}

BOOL CPopDeletedWnd::IsAnyChecked()
{
    return CountCheckedRows(m_list.Get(), kHistoryRowIds) > 0;
}

void CPopDeletedWnd::CheckAll()
{
    CheckAllRows(m_list.Get(), kHistoryRowIds);
    SetCtrlDisabled(!IsAnyChecked(), IDC_HISTORY_BTN_DELETE);
}

void CPopDeletedWnd::DeleteChecked()
{
    RemoveCheckedHistoryRows(m_list.Get(), [this](Isite* row) {
        UnadviseElement(RowLink(row, kHistoryRowIds).Get());
        UnadviseElement(RowCheckBox(row, kHistoryRowIds).Get());
    });
    if (m_list)
        m_list->Relayout();
    SetCtrlDisabled(TRUE, IDC_HISTORY_BTN_DELETE);
}

void CPopDeletedWnd::OnReinstallLink(IDispatch* sender)
{
    ComPtr<Isite> row = GetSiteParent(sender);
    if (const CleanHistoryItem* entry = RowPointer<CleanHistoryItem>(GetSiteUserData(row.Get())))
        ReinstallCleanedSoft(*entry);
}

} // namespace varnolith

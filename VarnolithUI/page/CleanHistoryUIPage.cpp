#include "page/CleanHistoryUIPage.h"

#include "site/SiteCalls.h"
#include "site/SiteLookup.h"

namespace varnolith {

using namespace PaviloUI;
using atl::ComPtr;

namespace {

enum : DWORD { kListStyle = 3 };

} // namespace

BOOL CCleanHistoryUIPage::FetchControls()
{
    m_list = GetChildList(m_container.Get(), IDC_HISTORY_LIST, FALSE);
    m_rowTemplate = GetChildPanel(m_container.Get(), IDC_HISTORY_ROW_TEMPLATE, FALSE);
    m_deleteButton = GetChildButton(m_container.Get(), IDC_HISTORY_BTN_DELETE, FALSE);
    m_closeButton = GetChildButton(m_container.Get(), IDC_HISTORY_BTN_CLOSE, FALSE);
    m_checkAll = GetChildText(m_container.Get(), IDC_HISTORY_CHECK_ALL, FALSE);
    if (!m_list || !m_rowTemplate || !m_deleteButton || !m_closeButton || !m_checkAll)
        return FALSE;
    m_list->ModifyStyle(kListStyle, 0);
    m_rowTemplate->ModifyStyle(0, SITE_STYLE_VISIBLE);
    return TRUE;
}

void CCleanHistoryUIPage::AdviseControls()
{
    AdviseElement(m_closeButton.Get());
    AdviseElement(m_deleteButton.Get());
    AdviseElement(m_checkAll.Get());
    if (!m_headerBuilt)
        m_headerBuilt = BuildHistoryListHeader(UIEngine(), m_container.Get(), m_list.Get(), m_resources.Get(), false);
}

void CCleanHistoryUIPage::FillContent()
{
    LoadHistory();
    FillHistoryList();
    EnableActionButton(m_deleteButton.Get(), FALSE);
}

void CCleanHistoryUIPage::LoadHistory()
{
    m_entries = LoadCleanHistory();
}

void CCleanHistoryUIPage::FillHistoryList()
{
    if (!m_rowTemplate || m_entries.empty())
        return;
    SortCleanHistory(m_entries);
    for (const auto& entry : m_entries) {
        ComPtr<Isite_panel> row = AppendTemplateRow(UIEngine(), m_rowTemplate.Get(), m_list.Get());
        if (!row)
            continue;
        FillHistoryRow(*entry, row.Get());
        row->SetUserData(RowWordOf(entry.get()));
    }
    m_list->Relayout();
}

void CCleanHistoryUIPage::FillHistoryRow(const CleanHistoryItem& entry, Isite_panel* row)
{
    if (!row)
        return;
    const atl::CString linkText = GetSkinString(m_resources.Get(), L"IDI_STR_INSTALL");
    CEngineRowLook look(UIEngine());
    FillCleanHistoryRow(m_list.Get(), row, m_resources.Get(), look, entry, linkText.c_str());
    AdviseElement(RowCheckBox(row, kHistoryRowIds).Get());
    if (RowHasLink(entry))
        AdviseElement(RowLink(row, kHistoryRowIds).Get());
}

void CCleanHistoryUIPage::OnClick(WORD id, IDispatch* sender)
{
    switch (id) {
    case IDC_HISTORY_BTN_DELETE:
        DeleteChecked();
        break;
    case IDC_HISTORY_BTN_CLOSE:
        EndDialog(IDCANCEL);
        break;
    case IDC_HISTORY_ROW_CHECK:
        EnableActionButton(m_deleteButton.Get(), CountChecked() > 0);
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
}

void CCleanHistoryUIPage::DeleteChecked()
{
    const int count = RemoveCheckedHistoryRows(m_list.Get(), [this](Isite* row) {
        UnadviseElement(RowLink(row, kHistoryRowIds).Get());
        UnadviseElement(RowCheckBox(row, kHistoryRowIds).Get());
    });
    if (count > 0) {
        m_list->Relayout();
        m_list->Update(1);
    }
    EnableActionButton(m_deleteButton.Get(), FALSE);
}

void CCleanHistoryUIPage::CheckAll()
{
    CheckAllRows(m_list.Get(), kHistoryRowIds);
    EnableActionButton(m_deleteButton.Get(), ListRowCount(m_list.Get()) > 0);
}

int CCleanHistoryUIPage::CountChecked() const
{
    return CountCheckedRows(m_list.Get(), kHistoryRowIds);
}

void CCleanHistoryUIPage::OnReinstallLink(IDispatch* sender)
{
    ComPtr<Isite_panel> row = GetSiteParent(sender).As<Isite_panel>();
    if (const CleanHistoryItem* entry = RowPointer<CleanHistoryItem>(GetSiteUserData(row.Get())))
        ReinstallCleanedSoft(*entry);
}

void CCleanHistoryUIPage::OnTeardown()
{
    m_checkAll.Reset();
    m_closeButton.Reset();
    m_deleteButton.Reset();
    m_list.Reset();
    m_rowTemplate.Reset();
}

} // namespace varnolith

#include "page/CleanHistoryUIPage.h"

#include "core/store/SoftDateText.h"
#include "core/util/IconCache.h"
#include "page/ListHeader.h"
#include "page/SiteSkin.h"

namespace varnolith {

using namespace PaviloUI;
using atl::ComPtr;

const CheckRowIds CCleanHistoryUIPage::kRowIds = {
    IDC_HISTORY_ROW_PANEL, IDC_HISTORY_ROW_CHECK, IDC_HISTORY_ROW_DEFAULT_ICON, IDC_HISTORY_ROW_NAME,
    IDC_HISTORY_ROW_LINK,
};

namespace {

const ListHeaderColumn kColumns[] = {
    {0, 335, L"IDI_COLUMN_NAME"},
    {335, 450, L"IDI_COLUMN_CLEANDATE"},
    {450, 545, L"IDI_COLUMN_DO"},
};
const ListHeaderLayout kHeader = {kColumns, 3, 80, 2};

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
        m_headerBuilt = BuildListHeader(UIEngine(), m_container.Get(), m_list.Get(), m_resources.Get(), kHeader);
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
        row->SetUserData(RowDataOf(entry.get()));
    }
    m_list->Relayout();
}

void CCleanHistoryUIPage::FillHistoryRow(const CleanHistoryItem& entry, Isite_panel* row)
{
    if (!row)
        return;
    // A key that is no program key gets no reinstall link: it would reach
    // the software manager's command line.
    const atl::CString linkText = GetSkinString(m_resources.Get(), L"IDI_STR_INSTALL");
    CheckRowContent content{};
    content.checkImage = L"IDI_HISTORY_CHECKBOX";
    content.icon = GetSoftIcon(entry.IconPath().c_str(), GetIconCache(), 32);
    content.moveDefaultIcon = false;
    content.name = entry.name.c_str();
    content.linkText = entry.CanReinstall() ? linkText.c_str() : nullptr;
    content.linkTextFlag = false;
    FillCheckRow(m_list.Get(), row, m_resources.Get(), kRowIds, content);
    AdviseElement(RowCheckBox(row, kRowIds).Get());

    if (ComPtr<Isite_text> date = GetChildText(row, IDC_HISTORY_ROW_DATE, FALSE)) {
        SetCtrlText(date.Get(), FormatCleanDate(entry.cleandate.c_str()).c_str());
        ApplyTextStyle(date.Get(), L"varnolith_black_title");
        date->ModifyStyle(SITE_STYLE_VISIBLE, 0);
    }
    if (content.linkText)
        AdviseElement(RowLink(row, kRowIds).Get());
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
    const int count = ListRowCount(m_list.Get());
    for (int i = count - 1; i >= 0; --i) {
        ComPtr<Isite> row = ListRow(m_list.Get(), i);
        ComPtr<Isite_button> check = RowCheckBox(row.Get(), kRowIds);
        if (!row || !GetSiteCheck(check.Get()))
            continue;
        if (const CleanHistoryItem* entry = RowPointer<CleanHistoryItem>(GetSiteUserData(row.Get())))
            entry->DeleteSection();
        UnadviseElement(RowLink(row.Get(), kRowIds).Get());
        UnadviseElement(check.Get());
        m_list->RemoveItem(row.Get());
    }
    if (count > 0) {
        m_list->Relayout();
        m_list->Update(1);
    }
    EnableActionButton(m_deleteButton.Get(), FALSE);
}

void CCleanHistoryUIPage::CheckAll()
{
    CheckAllRows(m_list.Get(), kRowIds);
    EnableActionButton(m_deleteButton.Get(), ListRowCount(m_list.Get()) > 0);
}

int CCleanHistoryUIPage::CountChecked() const
{
    return CountCheckedRows(m_list.Get(), kRowIds);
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

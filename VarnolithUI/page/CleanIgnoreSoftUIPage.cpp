#include "page/CleanIgnoreSoftUIPage.h"

#include "core/store/IgnoreList.h"
#include "core/util/IconCache.h"
#include "site/ListHeader.h"

namespace varnolith {

using namespace PaviloUI;
using atl::ComPtr;

const CheckRowIds CCleanIgnoreSoftUIPage::kRowIds = {
    IDC_IGNORE_ROW_PANEL, IDC_IGNORE_ROW_CHECK, IDC_IGNORE_ROW_DEFAULT_ICON, IDC_IGNORE_ROW_NAME,
    IDC_IGNORE_ROW_CANCEL_LINK,
};

namespace {

const ListHeaderColumn kColumns[] = {
    {0, 330, L"IDS_IGNORE_COLUMN_NAME"},
    {330, 430, L"IDS_IGNORE_COLUMN_OPER"},
};
const ListHeaderLayout kHeader = {kColumns, 2, 2, 100, -6};

enum : DWORD { kListStyle = 3 };

} // namespace

BOOL CCleanIgnoreSoftUIPage::FetchControls()
{
    m_list = GetChildList(m_container.Get(), IDC_IGNORE_LIST, FALSE);
    m_rowTemplate = GetChildPanel(m_container.Get(), IDC_IGNORE_ROW_TEMPLATE, FALSE);
    m_cancelButton = GetChildButton(m_container.Get(), IDC_IGNORE_BTN_CANCEL, FALSE);
    m_closeButton = GetChildButton(m_container.Get(), IDC_IGNORE_BTN_CLOSE, FALSE);
    m_checkAll = GetChildText(m_container.Get(), IDC_IGNORE_CHECK_ALL, FALSE);
    if (!m_list || !m_rowTemplate || !m_cancelButton || !m_closeButton || !m_checkAll)
        return FALSE;
    m_list->ModifyStyle(kListStyle, 0);
    m_rowTemplate->ModifyStyle(0, SITE_STYLE_VISIBLE);
    return TRUE;
}

void CCleanIgnoreSoftUIPage::AdviseControls()
{
    AdviseElement(m_closeButton.Get());
    AdviseElement(m_cancelButton.Get());
    AdviseElement(m_checkAll.Get());
    if (!m_headerBuilt)
        m_headerBuilt = BuildListHeader(UIEngine(), m_container.Get(), m_list.Get(), m_resources.Get(), kHeader);
}

void CCleanIgnoreSoftUIPage::FillContent()
{
    LoadIgnoredIds();
    BuildRows();
    EnableActionButton(m_cancelButton.Get(), FALSE);
}

void CCleanIgnoreSoftUIPage::LoadIgnoredIds()
{
    LoadIgnoreList(m_ignoredKeys);
}

void CCleanIgnoreSoftUIPage::BuildRows()
{
    for (const atl::CString& key : m_ignoredKeys) {
        if (!key.IsEmpty())
            AddRow(key.c_str());
    }
    m_list->Relayout();
}

void CCleanIgnoreSoftUIPage::AddRow(const wchar_t* key)
{
    IVarnolithSoftItem* item = m_owner.FindIgnoredSoft(key);
    if (!item)
        return;
    ComPtr<Isite_panel> row = AppendTemplateRow(UIEngine(), m_rowTemplate.Get(), m_list.Get());
    if (!row)
        return;
    const atl::CString linkText = GetSkinString(m_resources.Get(), L"IDS_STR_CANCEL_IGNORE");
    CheckRowContent content{};
    content.checkImage = L"IDI_IGNORE_CHECKBOX";
    content.icon = GetSoftIcon(item->GetIconPath(), GetIconCache(), 32);
    content.moveDefaultIcon = true;
    content.name = item->GetName();
    content.linkText = linkText.c_str();
    content.linkTextFlag = true;
    CEngineRowLook look(UIEngine());
    FillCheckRow(m_list.Get(), row.Get(), m_resources.Get(), look, kRowIds, content);
    AdviseElement(RowCheckBox(row.Get(), kRowIds).Get());
    AdviseElement(RowLink(row.Get(), kRowIds).Get());
    row->SetUserData(RowWordOf(item));
}

void CCleanIgnoreSoftUIPage::OnClick(WORD id, IDispatch* sender)
{
    switch (id) {
    case IDC_IGNORE_BTN_CANCEL:
        CancelChecked();
        break;
    case IDC_IGNORE_BTN_CLOSE:
        EndDialog(CloseResult());
        break;
    case IDC_IGNORE_ROW_CHECK:
        UpdateCancelButton();
        break;
    case IDC_IGNORE_ROW_CANCEL_LINK: {
        if (!sender)
            break;
        ComPtr<Isite> row = GetSiteParent(sender);
        if (IVarnolithSoftItem* item = RowPointer<IVarnolithSoftItem>(GetSiteUserData(row.As<Isite_panel>().Get())))
            CancelIgnore(item, row.Get());
        UpdateCancelButton();
        break;
    }
    case IDC_IGNORE_CHECK_ALL:
        CheckAll();
        break;
    default:
        break;
    }
}

void CCleanIgnoreSoftUIPage::CancelIgnore(IVarnolithSoftItem* item, Isite* row)
{
    if (!item)
        return;
    m_changed = TRUE;
    const wchar_t* key = item->GetKey();
    m_owner.AddRestoredKey(key);
    RemoveIgnoredKey(key);
    LoadIgnoreList(m_ignoredKeys);
    if (row) {
        RemoveRow(row);
        m_list->Relayout();
    }
}

void CCleanIgnoreSoftUIPage::RemoveRow(Isite* row)
{
    UnadviseElement(RowLink(row, kRowIds).Get());
    UnadviseElement(RowCheckBox(row, kRowIds).Get());
    m_list->RemoveItem(row);
}

void CCleanIgnoreSoftUIPage::CancelChecked()
{
    const int count = ListRowCount(m_list.Get());
    for (int i = count - 1; i >= 0; --i) {
        ComPtr<Isite> row = ListRow(m_list.Get(), i);
        if (!row || !GetSiteCheck(RowCheckBox(row.Get(), kRowIds).Get()))
            continue;
        CancelIgnore(RowPointer<IVarnolithSoftItem>(GetSiteUserData(row.Get())), nullptr);
        RemoveRow(row.Get());
    }
    if (count > 0) {
        m_list->Relayout();
        m_list->Update(0);
    }
    EnableActionButton(m_cancelButton.Get(), FALSE);
}

void CCleanIgnoreSoftUIPage::CheckAll()
{
    CheckAllRows(m_list.Get(), kRowIds);
    EnableActionButton(m_cancelButton.Get(), ListRowCount(m_list.Get()) > 0);
}

int CCleanIgnoreSoftUIPage::CountChecked() const
{
    return CountCheckedRows(m_list.Get(), kRowIds);
}

void CCleanIgnoreSoftUIPage::UpdateCancelButton()
{
    EnableActionButton(m_cancelButton.Get(), CountChecked() > 0);
}

void CCleanIgnoreSoftUIPage::OnTeardown()
{
    m_checkAll.Reset();
    m_closeButton.Reset();
    m_cancelButton.Reset();
    m_list.Reset();
    m_rowTemplate.Reset();
}

} // namespace varnolith

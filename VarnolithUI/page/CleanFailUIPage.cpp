#include "page/CleanFailUIPage.h"

#include "site/CheckRowList.h"
#include "site/CleanFailRows.h"

namespace varnolith {

using namespace PaviloUI;
using atl::ComPtr;

BOOL CCleanFailUIPage::FetchControls()
{
    m_closeButton = GetChildButton(m_root.Get(), IDC_FAIL_BTN_CLOSE, TRUE);
    m_list = GetChildList(m_container.Get(), IDC_FAIL_LIST, FALSE);
    m_rowTemplate = GetChildPanel(m_root.Get(), IDC_FAIL_ROW_TEMPLATE, FALSE);
    if (!m_closeButton || !m_list || !m_rowTemplate)
        return FALSE;
    m_rowTemplate->ModifyStyle(0, SITE_STYLE_VISIBLE);
    return TRUE;
}

void CCleanFailUIPage::AdviseControls()
{
    AdviseElement(m_closeButton.Get());
}

void CCleanFailUIPage::FillContent()
{
    CreateListHeader();
    FillFailList();
}

void CCleanFailUIPage::CreateListHeader()
{
    if (m_headerBuilt || !m_list)
        return;
    BuildCleanFailHeader(UIEngine(), m_container.Get(), m_list.Get(), m_resources.Get(), false);
    m_headerBuilt = TRUE;
}

void CCleanFailUIPage::FillFailList()
{
    if (!m_items)
        return;
    for (const auto& item : *m_items)
        AddFailRow(item.Get());
    m_list->Relayout();
}

BOOL CCleanFailUIPage::AddFailRow(IVarnolithSoftItem* item)
{
    if (!item || !m_list)
        return FALSE;
    ComPtr<Isite_panel> row = AppendTemplateRow(UIEngine(), m_rowTemplate.Get(), m_list.Get());
    if (!row)
        return FALSE;
    return FillCleanFailRow(UIEngine(), m_list.Get(), row.Get(), item, m_resources.Get(), false);
}

void CCleanFailUIPage::OnClick(WORD id, IDispatch*)
{
    if (id == IDC_FAIL_BTN_CLOSE)
        EndDialog(IDCANCEL);
}

void CCleanFailUIPage::OnTeardown()
{
    if (m_list)
        m_list->RemoveAll();
    m_closeButton.Reset();
    m_rowTemplate.Reset();
    m_list.Reset();
}

} // namespace varnolith

#include "page/CleanFailUIPage.h"

#include "site/CheckRowList.h"
#include "site/CleanFailHeader.h"
#include "site/SiteSkin.h"

namespace varnolith {

using namespace PaviloUI;
using atl::ComPtr;

namespace {

enum : int { kIconGap = 6 };
enum : DWORD {
    kNameStyleEx = 0x200 | 0x8000,
};

} // namespace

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
    RECT listRect{}, rowRect{};
    m_list->GetRect(&listRect);
    row->GetRect(&rowRect);
    rowRect.left = listRect.left;
    rowRect.right = listRect.right;
    row->SetRect(&rowRect, 1);

    ComPtr<Isite_panel> panel = GetChildPanel(row.Get(), IDC_FAIL_ROW_PANEL, FALSE);
    ComPtr<Isite_image> place = panel ? GetChildImage(panel.Get(), IDC_FAIL_ROW_DEFAULT_ICON, FALSE)
                                      : ComPtr<Isite_image>();
    if (!place)
        return FALSE; // the row stays as cloned
    const RECT box = PlaceRowSoftIcon(panel.Get(), place.Get(), rowRect.left + kIconGap, item, m_resources.Get());

    if (ComPtr<Isite_text> name = GetChildText(panel.Get(), IDC_FAIL_ROW_NAME, FALSE)) {
        RECT r{};
        name->GetRect(&r);
        const LONG nameWidth = r.right - r.left;
        r.left = box.right + kIconGap;
        r.right = r.left + nameWidth;
        name->SetRect(&r, 1);
        SetCtrlText(name.Get(), item->GetName());
        name->ModifyStyleEx(kNameStyleEx, 0);
    }
    if (ComPtr<Isite_text> state = GetChildText(row.Get(), IDC_FAIL_ROW_STATE, FALSE)) {
        SetCtrlText(state.Get(), GetSkinString(m_resources.Get(), L"IDS_CLEANFAIL_STATE_FAIL").c_str());
        ApplyTextStyle(UIEngine(), state.Get(), L"varnolith_title_desc");
    }
    return TRUE;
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

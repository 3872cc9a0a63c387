#include "page/UnSupportSoftUIPage.h"

#include "core/items/SoftNameSort.h"
#include "core/store/SoftDateText.h"
#include "site/CheckRowList.h"
#include "site/SiteSkin.h"

namespace varnolith {

using namespace PaviloUI;
using atl::ComPtr;

namespace {

enum : int { kIconIndent = 6 };
enum : DWORD {
    kListStyle = 3,
    kNameStyleEx = 0x200 | 0x8000,
};

} // namespace

BOOL CUnSupportSoftUIPage::FetchControls()
{
    m_list = GetChildList(m_container.Get(), IDC_UNSUPPORTED_LIST, FALSE);
    m_rowTemplate = GetChildPanel(m_container.Get(), IDC_UNSUPPORTED_ROW_TEMPLATE, FALSE);
    if (!m_list || !m_rowTemplate)
        return FALSE;
    m_list->ModifyStyle(kListStyle, 0);
    m_rowTemplate->ModifyStyle(0, SITE_STYLE_VISIBLE);
    return TRUE;
}

void CUnSupportSoftUIPage::AdviseControls()
{
    // The dialog also closes through its window without the button.
    m_okButton = GetChildButton(m_container.Get(), IDC_UNSUPPORTED_BTN_OK, FALSE);
    if (m_okButton)
        AdviseElement(m_okButton.Get());
}

void CUnSupportSoftUIPage::FillContent()
{
    PopulateList();
}

void CUnSupportSoftUIPage::PopulateList()
{
    SortBySoftName(m_items, [](const ComPtr<IVarnolithSoftItem>& item) { return item.Get(); });
    for (const auto& item : m_items)
        AddRow(item.Get());
    m_list->Relayout();
}

void CUnSupportSoftUIPage::AddRow(IVarnolithSoftItem* item)
{
    if (!item)
        return;
    ComPtr<Isite_panel> row = AppendTemplateRow(UIEngine(), m_rowTemplate.Get(), m_list.Get());
    if (!row)
        return;

    RECT listRect{}, rowRect{};
    m_list->GetRect(&listRect);
    row->GetRect(&rowRect);
    rowRect.left = listRect.left;
    rowRect.right = listRect.right;
    row->SetRect(&rowRect, 1);

    ComPtr<Isite_image> iconPlace = GetChildImage(row.Get(), IDC_UNSUPPORTED_ROW_ICON, FALSE);
    if (!iconPlace)
        return;
    PlaceRowSoftIcon(row.Get(), iconPlace.Get(), rowRect.left + kIconIndent, item, m_resources.Get());

    if (ComPtr<Isite_text> name = GetChildText(row.Get(), IDC_UNSUPPORTED_ROW_NAME, FALSE)) {
        SetCtrlText(name.Get(), item->GetName());
        name->ModifyStyleEx(kNameStyleEx, 0);
    }
    if (ComPtr<Isite_text> date = GetChildText(row.Get(), IDC_UNSUPPORTED_ROW_DATE, FALSE)) {
        SetCtrlText(date.Get(), FormatInstallDate(item->GetInstallTime()).c_str());
        ApplyTextStyle(UIEngine(), date.Get(), L"varnolith_title_desc");
    }
}

void CUnSupportSoftUIPage::OnClick(WORD id, IDispatch*)
{
    if (id == IDC_UNSUPPORTED_BTN_OK)
        EndDialog(IDOK);
}

void CUnSupportSoftUIPage::OnTeardown()
{
    if (m_list)
        m_list->RemoveAll();
    m_okButton.Reset();
    m_rowTemplate.Reset();
    m_list.Reset();
}

} // namespace varnolith

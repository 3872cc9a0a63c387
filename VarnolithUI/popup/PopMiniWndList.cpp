// The reminder's list: the rows of the programs its scan found, their
// ticks and the Clean button that follows them.
#include "popup/PopMiniWnd.h"

#include "atl/ThemeFormat.h"
#include "core/util/FileSizeText.h"
#include "core/util/IconCache.h"
#include "popup/PopMiniRows.h"
#include "site/CheckRowList.h"
#include "site/SiteCalls.h"
#include "site/SoftIconSpot.h"

#include <algorithm>

namespace varnolith {

using namespace PaviloUI;
using atl::ComPtr;

namespace {

const int kIconSize = 32;
// The attribute that gives a text's extent: two ints, width and height.
const int kAttrTextExtent = 2029;
// Row styles the framework gives the reminder's rows and links.
const DWORD kRowStyleEx = 0xff00;
const DWORD kLinkStyleEx = 0x8200;

SHORT ElementId(IUnknown* element)
{
    SHORT id = 0;
    ComPtr<Isite> site;
    if (!AttachInterface(element, site) || FAILED(site->GetId(&id)))
        return 0;
    return id;
}

} // namespace

LRESULT CPopMiniWnd::OnScanEnd()
{
    // Only the end of the scan this window runs, once.
    if (!m_scanning)
        return 0;
    m_scanning = false;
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
    row->SetUserData(RowWordOf(item));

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
    HICON icon = place ? GetSoftIcon(item->GetIconPath(), GetIconCache(), kIconSize) : nullptr;
    ShowIconOrDefault(IconSpot{row, place.Get(), GetElementRect(place.Get()), kIconSize}, icon,
                      PlaceUnderIcon::Emptied, GetResImage(L"IDI_DEFAULT_SOFT_ICON").Get(), false);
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
    const int count = ListRowCount(m_list.Get());
    for (int i = 0; i < count; ++i) {
        ComPtr<Isite> row = ListRow(m_list.Get(), i);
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

} // namespace varnolith

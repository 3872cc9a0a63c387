#include "site/CheckRowList.h"
#include "site/SoftIconSpot.h"

#include "core/util/IconCache.h"
#include "site/DrawIconCtrl.h"
#include "site/SiteCalls.h"
#include "site/SiteLookup.h"
#include "site/SiteSkin.h"
#include "site/SiteTemplate.h"

namespace varnolith {

namespace {

using namespace PaviloUI;
using atl::ComPtr;

enum : int {
    kIconSize = 32,
    kGap = 5,
};
enum : DWORD {
    kNameStyleEx1 = 0x200,
    kNameStyleEx2 = 0x8000,
};

RECT RectOf(Isite_base* site)
{
    RECT rect{};
    if (site)
        site->GetRect(&rect);
    return rect;
}

// The element moved so that its left edge is at left, its width kept.
void MoveLeftTo(Isite_base* site, LONG left)
{
    RECT rect = RectOf(site);
    const LONG width = rect.right - rect.left;
    rect.left = left;
    rect.right = left + width;
    site->SetRect(&rect, 1);
}

} // namespace

void CEngineRowLook::ApplyRowSkin(IUnknown* row)
{
    ApplyElementSkin(m_engine, row, L"varnolith_history");
}

void CEngineRowLook::ApplyCheckFont(IUnknown* checkBox)
{
    ApplyFont(m_engine, checkBox, L"clean_normal_black");
}

void CEngineRowLook::ApplyTextStyle(IUnknown* element, const wchar_t* name)
{
    varnolith::ApplyTextStyle(m_engine, element, name);
}

ComPtr<Isite_panel> AppendTemplateRow(Isite_engine* engine, Isite_panel* templ, Isite_list* list)
{
    ComPtr<Isite_panel> row;
    if (!list || FAILED(CreateSiteFromTemplate(engine, templ, row.Put())) || !row)
        return ComPtr<Isite_panel>();
    row->ModifyStyle(SITE_STYLE_VISIBLE, 0);
    list->AddItem(row.As<Isite>().Get());
    return row;
}

RECT PlaceRowSoftIcon(Isite_panel* parent, Isite_image* place, LONG left, IVarnolithSoftItem* item,
                      Isite_resource* resources)
{
    const int kSmallIconSize = 16;
    RECT box{};
    place->GetRect(&box);
    const LONG width = box.right - box.left;
    box.left = left;
    box.right = left + width;
    HICON icon = GetSoftIcon(item->GetIconPath(), GetIconCache(), kSmallIconSize);
    ShowIconOrDefault(IconSpot{parent, place, box, kSmallIconSize}, icon, PlaceUnderIcon::Hidden,
                      GetResourceImage(resources, L"IDI_ITEM_DEFAULT_ICON").Get(), true);
    return box;
}

int ListRowCount(Isite_list* list)
{
    int count = 0;
    if (!list || FAILED(list->GetCount(&count)))
        return 0;
    return count;
}

ComPtr<Isite> ListRow(Isite_list* list, int index)
{
    ComPtr<Isite> row;
    if (!list)
        return row;
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_INT;
    v.intVal = index;
    if (FAILED(list->GetItem(v, row.Put())))
        row.Reset();
    return row;
}

ComPtr<Isite_button> RowCheckBox(IUnknown* row, const CheckRowIds& ids)
{
    return GetChildButton(GetChildPanel(row, ids.panel, FALSE).Get(), ids.check, FALSE);
}

ComPtr<Isite_text> RowLink(IUnknown* row, const CheckRowIds& ids)
{
    return GetChildText(row, ids.link, FALSE);
}

int CountCheckedRows(Isite_list* list, const CheckRowIds& ids)
{
    int checked = 0;
    const int count = ListRowCount(list);
    for (int i = 0; i < count; ++i)
        checked += GetSiteCheck(RowCheckBox(ListRow(list, i).Get(), ids).Get()) != 0;
    return checked;
}

void CheckAllRows(Isite_list* list, const CheckRowIds& ids)
{
    const int count = ListRowCount(list);
    for (int i = 0; i < count; ++i) {
        if (ComPtr<Isite_button> check = RowCheckBox(ListRow(list, i).Get(), ids))
            check->SetCheck(1);
    }
}

void FillCheckRow(Isite_list* list, Isite_panel* row, Isite_resource* resources, IRowLook& look,
                  const CheckRowIds& ids, const CheckRowContent& content)
{
    if (!list || !row)
        return;
    look.ApplyRowSkin(row);
    const RECT listRect = RectOf(list);
    RECT rowRect = RectOf(row);
    rowRect.left = listRect.left;
    rowRect.right = listRect.right;
    row->SetRect(&rowRect, 1);

    ComPtr<Isite_panel> panel = GetChildPanel(row, ids.panel, FALSE);
    if (!panel)
        return;
    RECT panelRect = RectOf(panel.Get());
    panelRect = {rowRect.left, rowRect.top, rowRect.left + (panelRect.right - panelRect.left), rowRect.bottom};
    panel->SetRect(&panelRect, 1);

    LONG iconLeft = panelRect.left + kGap;
    if (ComPtr<Isite_button> check = GetChildButton(panel.Get(), ids.check, FALSE)) {
        check->ModifyStyle(SITE_STYLE_VISIBLE, 0);
        look.ApplyCheckFont(check.Get());
        check->SetCheckImage(GetResourceImage(resources, content.checkImage).Get());
        iconLeft = RectOf(check.Get()).right + kGap;
    }
    const LONG iconTop = panelRect.top + (panelRect.bottom - panelRect.top - kIconSize) / 2;
    const RECT iconBox{iconLeft, iconTop, iconLeft + kIconSize, iconTop + kIconSize};
    ComPtr<Isite_image> place = GetChildImage(panel.Get(), ids.defaultIcon, FALSE);
    ShowIconOrDefault(IconSpot{panel.Get(), place.Get(), iconBox, kIconSize}, content.icon, PlaceUnderIcon::Kept,
                      GetResourceImage(resources, L"IDI_DEFAULT_SOFT_ICON").Get(), content.moveDefaultIcon);

    if (ComPtr<Isite_text> name = GetChildText(panel.Get(), ids.name, FALSE)) {
        MoveLeftTo(name.Get(), iconBox.right + kGap);
        SetCtrlText(name.Get(), content.name);
        name->ModifyStyle(SITE_STYLE_VISIBLE, 0);
        name->ModifyStyleEx(kNameStyleEx1, 0);
        name->ModifyStyleEx(kNameStyleEx2, 0);
        look.ApplyTextStyle(name.Get(), L"varnolith_black_title");
    }

    if (!content.linkText)
        return;
    if (ComPtr<Isite_text> link = RowLink(row, ids)) {
        if (content.linkTextFlag)
            link->SetTextFlag(1);
        SetCtrlText(link.Get(), content.linkText);
        link->ModifyStyle(SITE_STYLE_VISIBLE, 0);
        link->SetCursor(::LoadCursorW(nullptr, IDC_HAND));
        look.ApplyTextStyle(link.Get(), L"varnolith_txt_link");
        link->Update(0);
    }
}

} // namespace varnolith

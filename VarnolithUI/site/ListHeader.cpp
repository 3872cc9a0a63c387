/*
 * Builds a titled column header in the strip directly above a list. BuildListHeader creates the
 * header element, adds it to the container, gives it its rectangle and passes it to
 * FillListHeader, which makes one panel per column and has AddColumnTitle put a text into it. The
 * header is attached to the list last, once its columns are in place. A column or title that
 * cannot be created is left out, and the header is still built.
 */
#include "site/ListHeader.h"

#include "atl/BStr.h"
#include "site/SiteCalls.h"
#include "site/SiteSkin.h"

namespace varnolith {

namespace {

using namespace PaviloUI;
using atl::ComPtr;

enum : int {
    kTitleInset = 10,
    kHeaderElementSetting = 5,
    kTitleElementSetting = 3,
};
enum : DWORD {
    kHeaderStyleEx = 0x10080,
    kColumnRemovedStyle = 0x20,
    kTitleStyleEx = 0x200,
};

// Returns null when the creation fails. The engine is used without a check, which BuildListHeader
// allows by turning a null one away first.
template <class I>
ComPtr<I> CreateNamedSite(Isite_engine* engine, const GUID& clsid, const wchar_t* name)
{
    ComPtr<I> site;
    atl::BStr key(name);
    if (FAILED(engine->CreateSite(clsid, __uuidof(I), key.Get(), site.PutVoid())))
        site.Reset();
    return site;
}

void AddColumnTitle(Isite_engine* engine, Isite_panel* column, const RECT& columnRect, Isite_resource* resources,
                    const wchar_t* title, int topShift, bool popupForm)
{
    ComPtr<Isite_text> text = CreateNamedSite<Isite_text>(engine, CLSID_site_text, L"varnolith_black_title");
    if (!text)
        return;
    RECT rect = columnRect;
    // Only the left and top edges move, so the title gets narrower: a column from 298 to 398 has
    // its title from 308 to 398. A negative topShift starts the title above the strip.
    rect.left += kTitleInset;
    rect.top += topShift;
    text->SetRect(&rect, 1);
    text->SetElementSetting(kTitleElementSetting);
    text->ModifyStyleEx(kTitleStyleEx, 0);
    if (popupForm) {
        atl::BStr value(GetResourceString(resources, title).c_str());
        text->SetText(value.Get());
        text->Update(1);
    } else {
        ApplyTextStyle(engine, text.Get(), L"varnolith_black_title");
        SetCtrlText(text.Get(), GetSkinString(resources, title).c_str());
    }
    text->SetTitleFlag(1);
    // A system cursor loaded with a null module is shared, so nothing has to destroy it.
    text->SetCursor(::LoadCursorW(nullptr, IDC_HAND));
    column->AddChild(text.As<Isite>().Get());
}

void FillListHeader(Isite_engine* engine, Isite_column* header, const RECT& headerRect, Isite_resource* resources,
                    const ListHeaderLayout& layout)
{
    header->HeaderSetting71();
    for (int i = 0; i < layout.setting72Calls; ++i)
        header->HeaderSetting72();
    header->ModifyStyleEx(kHeaderStyleEx, 0);
    header->HeaderSetting77(layout.setting77);
    header->HeaderSetting87(2);
    ComPtr<IUnknown> skin;
    // Fetched once and shared by all columns; without it they are still built, just with no skin
    // set here.
    GetElementSkin(engine, L"varnolith_history_listheader", skin);
    for (int i = 0; i < layout.count; ++i) {
        const ListHeaderColumn& c = layout.columns[i];
        ComPtr<Isite_panel> column =
            CreateNamedSite<Isite_panel>(engine, CLSID_site_panel, L"varnolith_history_default");
        // The later columns keep their index and place, since both come from the layout and not
        // from the number of columns made so far.
        if (!column)
            continue;
        ComPtr<Isite> columnSite = column.As<Isite>();
        header->AddColumn(columnSite.Get());
        header->SetColumn(0, i, columnSite.Get());
        // Column 0 is measured from the strip's left edge, later ones are taken as they stand:
        // with the strip at x = 10, {0, 298} becomes 10 to 308 and {298, 398} stays 298 to 398.
        RECT rect{i == 0 ? headerRect.left : c.left, headerRect.top,
                  i == 0 ? headerRect.left + c.right : c.right, headerRect.bottom};
        // Here every column is an offset from the strip: in the same example the second one
        // becomes 308 to 408.
        if (layout.popupForm)
            rect = RECT{headerRect.left + c.left, headerRect.top, headerRect.left + c.right, headerRect.bottom};
        column->SetRect(&rect, 1);
        column->SetElementSetting(kHeaderElementSetting);
        column->ModifyStyle(0, kColumnRemovedStyle);
        if (skin)
            column->SetSkin(skin.Get());
        AddColumnTitle(engine, column.Get(), rect, resources, c.title, layout.titleTopShift, layout.popupForm);
    }
    header->HeaderSetting73();
}

} // namespace

BOOL BuildListHeader(Isite_engine* engine, Isite_panel* container, Isite_list* list, Isite_resource* resources,
                     const ListHeaderLayout& layout)
{
    if (!engine || !container || !list)
        return FALSE;
    ComPtr<Isite_column> header = CreateNamedSite<Isite_column>(engine, CLSID_site_column, L"varnolith_column");
    if (!header)
        return FALSE;
    RECT listRect{};
    list->GetRect(&listRect);
    // The list itself is not moved, so the room above it must be free: a list with its top at 100
    // and a height of 23 gives a strip from 77 to 100.
    const RECT rect{listRect.left, listRect.top - layout.height, listRect.right, listRect.top};
    ComPtr<Isite> headerSite = header.As<Isite>();
    container->AddChild(headerSite.Get());
    header->SetRect(&rect, 1);
    header->SetElementSetting(kHeaderElementSetting);
    header->SetSplitterImage(GetResourceImage(resources, L"IDI_SPLITER_CAP").Get());
    FillListHeader(engine, header.Get(), rect, resources, layout);
    list->SetHeader(headerSite.Get());
    return TRUE;
}

} // namespace varnolith

/*
 * Builds the header of the clean-failure list and fills its rows. FillCleanFailRow works from left
 * to right: the row is stretched over the list, the icon is placed from the row's new left edge,
 * and the name is hung on the icon's right edge, so each step needs the rectangle of the one
 * before. The state text stays where the template has it.
 */
#include "site/CleanFailRows.h"

#include "atl/ComPtr.h"
#include "site/CheckRowList.h"
#include "site/ListHeader.h"
#include "site/SharedWindowIds.h"
#include "site/SiteCalls.h"
#include "site/SiteLookup.h"
#include "site/SiteSkin.h"

namespace varnolith {

namespace {

using namespace PaviloUI;
using atl::ComPtr;

enum : int { kIconGap = 6 };
enum : DWORD {
    kNameStyleEx = 0x200 | 0x8000,
};

const ListHeaderColumn kColumns[] = {
    {0, 298, L"IDS_CLEANFAIL_COLUMN_NAME"},
    {298, 398, L"IDS_CLEANFAIL_COLUMN_VERSION"},
};

} // namespace

BOOL BuildCleanFailHeader(Isite_engine* engine, Isite_panel* container, Isite_list* list, Isite_resource* resources,
                          bool popupForm)
{
    // With a list whose top is at 126, the 26-pixel strip starts at 100 and the shift of -6 puts
    // the titles' top edge at 94.
    ListHeaderLayout layout = {kColumns, 2, 3, 100, -6};
    layout.height = 26;
    layout.popupForm = popupForm;
    return BuildListHeader(engine, container, list, resources, layout);
}

BOOL FillCleanFailRow(Isite_engine* engine, Isite_list* list, IUnknown* row, IVarnolithSoftItem* item,
                      Isite_resource* resources, bool popupForm)
{
    if (!list || !row || !item)
        return FALSE;
    const RECT listRect = GetSiteRect(list);
    RECT rowRect = GetSiteRect(row);
    // Only the horizontal edges come from the list; top and bottom stay as the row has them.
    rowRect.left = listRect.left;
    rowRect.right = listRect.right;
    SetSiteRect(row, rowRect);

    ComPtr<Isite_panel> panel = GetChildPanel(row, IDC_FAIL_ROW_PANEL, FALSE);
    ComPtr<Isite_image> place = panel ? GetChildImage(panel.Get(), IDC_FAIL_ROW_DEFAULT_ICON, FALSE)
                                      : ComPtr<Isite_image>();
    if (!place)
        return FALSE;
    // With the list's left edge at 10, the icon is asked for at x = 16; if the returned box is 16
    // pixels wide, the name below starts at 38.
    const RECT box = PlaceRowSoftIcon(panel.Get(), place.Get(), rowRect.left + kIconGap, item, resources);

    if (ComPtr<Isite_text> name = GetChildText(panel.Get(), IDC_FAIL_ROW_NAME, FALSE)) {
        RECT r = GetSiteRect(name.Get());
        // Taken before left is moved, so the name is shifted and keeps its width.
        const LONG nameWidth = r.right - r.left;
        r.left = box.right + kIconGap;
        r.right = r.left + nameWidth;
        SetSiteRect(name.Get(), r);
        SetCtrlText(name.Get(), item->GetName());
        name->ModifyStyleEx(kNameStyleEx, 0);
    }
    // Looked up from the row itself, not from the panel that holds the icon and the name. A row
    // without a name or state text still counts as filled.
    if (ComPtr<Isite_text> state = GetChildText(row, IDC_FAIL_ROW_STATE, FALSE)) {
        const wchar_t* key = L"IDS_CLEANFAIL_STATE_FAIL";
        SetCtrlText(state.Get(),
                    (popupForm ? GetResourceString(resources, key) : GetSkinString(resources, key)).c_str());
        ApplyTextStyle(engine, state.Get(), L"varnolith_title_desc");
    }
    return TRUE;
}

} // namespace varnolith

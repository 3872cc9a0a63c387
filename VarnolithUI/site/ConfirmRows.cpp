/*
 * Fills the parts of a confirmation row, each looked up by its id or passed in. The two functions
 * do not depend on each other: one sets up the tick box, the other the icon, name and label of a
 * program. Neither reports a result, and a missing check box, name or label is simply passed over.
 */
#include "site/ConfirmRows.h"

#include "atl/ComPtr.h"
#include "core/items/ConfirmRules.h"
#include "core/util/IconCache.h"
#include "site/SharedWindowIds.h"
#include "site/SiteCalls.h"
#include "site/SiteElements.h"
#include "site/SiteLookup.h"
#include "site/SiteSkin.h"
#include "site/SoftIconSpot.h"

namespace varnolith {

namespace {

using namespace PaviloUI;
using atl::ComPtr;

const int kIconSize = 16;
const DWORD kNameStyleEx = 0x200 | 0x8000;
const DWORD kLabelStyleEx = 0x200;

} // namespace

void PrepareConfirmCheck(IUnknown* box, Isite_resource* resources)
{
    // The box may come in as whatever interface the caller holds; a null one, or one that does not
    // answer as Isite_button, is left untouched.
    ComPtr<Isite_button> button = box ? ComPtr<IUnknown>(box).As<Isite_button>() : ComPtr<Isite_button>();
    if (!button)
        return;
    // The object GetResourceImage returns lives until the end of this statement, which keeps the
    // pointer from Get usable during the call.
    button->SetCheckImage(GetResourceImage(resources, L"IDI_CONFIRM_ITEM_CHECK").Get());
    button->SetCheck(TRUE);
    ShowSite(button.Get(), TRUE);
}

void FillConfirmProgramRow(Isite_engine* engine, IUnknown* row, Isite_resource* resources, IVarnolithSoftItem* item,
                           const RECT& square, const wchar_t* label, int category)
{
    if (!row || !item)
        return;
    ComPtr<Isite_image> place = GetChildImage(row, IDC_CONFIRM_ROW_ICON, FALSE);
    ComPtr<Isite_panel> parent = ComPtr<IUnknown>(row).As<Isite_panel>();
    HICON icon = GetSoftIcon(item->GetIconPath(), GetIconCache(), kIconSize);
    ShowIconOrDefault(IconSpot{parent.Get(), place.Get(), square, kIconSize}, icon, PlaceUnderIcon::Hidden,
                      GetResourceImage(resources, L"IDI_ITEM_DEFAULT_ICON").Get(), true);

    if (ComPtr<Isite> name = GetChildSite(row, IDC_CONFIRM_ROW_NAME, FALSE)) {
        SetCtrlText(name.Get(), item->GetName());
        name->ModifyStyleEx(kNameStyleEx, 0);
    }
    if (ComPtr<Isite> text = GetChildSite(row, IDC_CONFIRM_ROW_LABEL, FALSE)) {
        // A category without a style keeps the look the label already has; its text is set either
        // way.
        if (const wchar_t* style = ConfirmLabelStyle(category))
            ApplyTextStyle(engine, text.Get(), style);
        SetCtrlText(text.Get(), label);
        text->ModifyStyleEx(kLabelStyleEx, 0);
    }
}

} // namespace varnolith

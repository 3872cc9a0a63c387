#include "site/SoftIconSpot.h"

#include "atl/ComPtr.h"
#include "site/DrawIconCtrl.h"
#include "site/SiteCalls.h"
#include "site/SiteElements.h"

namespace varnolith {

CDrawIconCtrl* ShowIconOrDefault(const IconSpot& spot, HICON icon, PlaceUnderIcon under, IUnknown* defaultImage,
                                 bool moveDefault, bool showDefault)
{
    atl::ComPtr<PaviloUI::Isite_image> image =
        spot.place ? atl::ComPtr<IUnknown>(spot.place).As<PaviloUI::Isite_image>() : atl::ComPtr<PaviloUI::Isite_image>();
    CDrawIconCtrl* drawn = icon && spot.parent ? CDrawIconCtrl::CreateInSite(spot.box, spot.parent) : nullptr;
    if (drawn) {
        drawn->SetIcon(icon);
        drawn->SetSize(spot.size, spot.size);
        if (under == PlaceUnderIcon::Emptied && image)
            image->SetImage(nullptr);
        if (under != PlaceUnderIcon::Kept)
            ShowSite(spot.place, FALSE);
        return drawn;
    }
    if (!image)
        return nullptr;
    if (moveDefault)
        SetSiteRect(image.Get(), spot.box);
    image->SetImage(defaultImage);
    if (showDefault)
        ShowSite(image.Get(), TRUE);
    return nullptr;
}

} // namespace varnolith

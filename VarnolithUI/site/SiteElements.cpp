#include "site/SiteElements.h"

#include "atl/ComPtr.h"
#include "site/SiteCalls.h"
#include "site/SiteLookup.h"

namespace varnolith {

using namespace PaviloUI;
using atl::ComPtr;

ComPtr<Isite> SiteOf(IUnknown* element)
{
    return element ? ComPtr<IUnknown>(element).As<Isite>() : ComPtr<Isite>();
}

void ShowSite(IUnknown* element, BOOL show)
{
    ComPtr<Isite> site = SiteOf(element);
    if (!site)
        return;
    if (show)
        site->ModifyStyle(SITE_STYLE_VISIBLE, 0);
    else
        site->ModifyStyle(0, SITE_STYLE_VISIBLE);
    site->Update(0);
}

void ShowChildSite(IUnknown* parent, int id, BOOL show)
{
    ShowSite(GetChildSite(parent, id, FALSE).Get(), show);
}

void EnableSite(IUnknown* element, BOOL enable)
{
    EnableActionButton(element, enable);
}

} // namespace varnolith

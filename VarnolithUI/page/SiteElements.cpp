#include "page/SiteElements.h"

#include "atl/ComPtr.h"
#include "page/SiteCalls.h"
#include "page/SiteLookup.h"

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

BOOL KeyListContains(const std::vector<atl::CString>& keys, const wchar_t* key)
{
    if (!key)
        return FALSE;
    for (const atl::CString& k : keys) {
        if (::lstrcmpiW(k.c_str(), key) == 0)
            return TRUE;
    }
    return FALSE;
}

} // namespace varnolith

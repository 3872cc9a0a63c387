#include "page/VarnolithUIPage.h"

#include "page/SiteSkin.h"

#include <new>

namespace varnolith {

namespace {
CVarnolithUIPage* g_page = nullptr;
} // namespace

CVarnolithUIPage* GetVarnolithUIPage()
{
    if (!g_page)
        g_page = new (std::nothrow) CVarnolithUIPage();
    return g_page;
}

CVarnolithUIPage::~CVarnolithUIPage()
{
    if (g_page == this)
        g_page = nullptr;
}

BOOL CVarnolithUIPage::GetTextStyle(const wchar_t* name, atl::ComPtr<IUnknown>& out) const
{
    return GetSkinObjectOf(m_uiEngine, PaviloUI::SKIN_KIND_TEXT_STYLE, name, out);
}

BOOL CVarnolithUIPage::GetElementSkin(const wchar_t* name, atl::ComPtr<IUnknown>& out) const
{
    return GetSkinObjectOf(m_uiEngine, PaviloUI::SKIN_KIND_ELEMENT, name, out);
}

} // namespace varnolith

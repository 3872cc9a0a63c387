#include "site/SiteSkin.h"

#include "atl/BStr.h"

namespace varnolith {

namespace {

using namespace PaviloUI;
using atl::ComPtr;

const GUID* SkinInterfaceOf(int kind)
{
    switch (kind) {
    case SKIN_KIND_FONT:
        return &IID_SkinFont;
    case SKIN_KIND_ELEMENT:
        return &IID_SkinElement;
    case SKIN_KIND_TEXT_STYLE:
        return &IID_SkinTextStyle;
    case SKIN_KIND_WINDOW:
        return &IID_SkinWindow;
    default:
        return nullptr;
    }
}

} // namespace

BOOL GetSkinObjectOf(Isite_engine* engine, int kind, const wchar_t* name, ComPtr<IUnknown>& out)
{
    const GUID* iid = SkinInterfaceOf(kind);
    if (!engine || !iid)
        return FALSE;
    ComPtr<Isite_skin> skins;
    if (FAILED(engine->GetSkin(skins.Put())) || !skins)
        return FALSE;
    out.Reset();
    atl::BStr key(name);
    HRESULT hr = skins->GetSkinObject(*iid, kind, key.Get(), out.Put());
    if (FAILED(hr))
        out.Reset();
    return out ? TRUE : FALSE;
}

BOOL GetElementSkin(Isite_engine* engine, const wchar_t* name, ComPtr<IUnknown>& out)
{
    return GetSkinObjectOf(engine, SKIN_KIND_ELEMENT, name, out);
}

BOOL GetTextStyle(Isite_engine* engine, const wchar_t* name, ComPtr<IUnknown>& out)
{
    return GetSkinObjectOf(engine, SKIN_KIND_TEXT_STYLE, name, out);
}

BOOL GetFontObject(Isite_engine* engine, const wchar_t* name, ComPtr<IUnknown>& out)
{
    return GetSkinObjectOf(engine, SKIN_KIND_FONT, name, out);
}

void ApplyElementSkin(Isite_engine* engine, IUnknown* element, const wchar_t* name)
{
    ComPtr<Isite> site = ComPtr<IUnknown>(element).As<Isite>();
    ComPtr<IUnknown> skin;
    if (!site || !GetElementSkin(engine, name, skin))
        return;
    site->SetSkin(skin.Get());
    site->Update(0);
}

void ApplyTextStyle(Isite_engine* engine, IUnknown* element, const wchar_t* name)
{
    ComPtr<Isite> site = ComPtr<IUnknown>(element).As<Isite>();
    ComPtr<IUnknown> style;
    if (!site || !GetTextStyle(engine, name, style))
        return;
    site->SetTextStyle(style.Get());
    site->Update(0);
}

void ApplyFont(Isite_engine* engine, IUnknown* checkBox, const wchar_t* name)
{
    ComPtr<Isite_button> button = ComPtr<IUnknown>(checkBox).As<Isite_button>();
    ComPtr<IUnknown> font;
    if (!button || !GetFontObject(engine, name, font))
        return;
    button->SetFont(font.Get());
    button->Update(0);
}

} // namespace varnolith

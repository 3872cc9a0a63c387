#include "site/SiteCalls.h"

#include "atl/BStr.h"

namespace varnolith {

namespace {

using namespace PaviloUI;
using atl::ComPtr;

template <class I>
ComPtr<I> AsSite(IUnknown* element)
{
    return element ? ComPtr<IUnknown>(element).As<I>() : ComPtr<I>();
}

} // namespace

bool IsSameObject(IUnknown* a, IUnknown* b)
{
    if (!a || !b)
        return false;
    ComPtr<IUnknown> ia, ib;
    if (FAILED(a->QueryInterface(IID_IUnknown, ia.PutVoid())) ||
        FAILED(b->QueryInterface(IID_IUnknown, ib.PutVoid())))
        return false;
    return ia.Get() == ib.Get();
}

HRESULT SetSiteTemplateData(IUnknown* element, IUnknown* data)
{
    ComPtr<Isite> site = AsSite<Isite>(element);
    return site ? site->SetTemplateData(data, nullptr) : E_POINTER;
}

atl::CString GetSiteStringProperty(IUnknown* element)
{
    ComPtr<Isite> site = AsSite<Isite>(element);
    atl::BStr text;
    if (!site || FAILED(site->GetStringProperty(text.Put())))
        return atl::CString();
    return atl::CString(text.Text());
}

ComPtr<IUnknown> GetSiteObjectProperty(IUnknown* element)
{
    ComPtr<IUnknown> object;
    if (ComPtr<Isite> site = AsSite<Isite>(element)) {
        if (FAILED(site->GetObjectProperty(object.Put())))
            object.Reset();
    }
    return object;
}

DWORD GetSiteUserData(IUnknown* element)
{
    DWORD data = 0;
    ComPtr<Isite> site = AsSite<Isite>(element);
    if (!site || FAILED(site->GetUserData(&data)))
        return 0;
    return data;
}

ComPtr<Isite> GetSiteParent(IUnknown* element)
{
    ComPtr<Isite> parent;
    if (ComPtr<Isite> site = AsSite<Isite>(element)) {
        if (FAILED(site->GetParent(parent.Put())))
            parent.Reset();
    }
    return parent;
}

HRESULT SetSiteToolTip(IUnknown* element, const wchar_t* text)
{
    ComPtr<Isite> site = AsSite<Isite>(element);
    if (!site)
        return E_POINTER;
    atl::BStr value(text);
    return site->SetToolTip(value.Get());
}

void SetCtrlText(IUnknown* element, const wchar_t* text)
{
    if (ComPtr<Isite_text> site = AsSite<Isite_text>(element)) {
        atl::BStr value(text);
        site->SetText(value.Get());
    }
}

SHORT GetSiteCheck(IUnknown* button)
{
    SHORT state = 0;
    ComPtr<Isite_button> site = AsSite<Isite_button>(button);
    if (!site || FAILED(site->GetCheck(&state)))
        return 0;
    return state;
}

ComPtr<Isite_companion> GetSiteCompanion(IUnknown* element)
{
    ComPtr<Isite_companion> companion;
    if (ComPtr<Isite> site = AsSite<Isite>(element)) {
        if (FAILED(site->GetCompanion(companion.Put())))
            companion.Reset();
    }
    return companion;
}

void RefreshSiteCompanion(IUnknown* element)
{
    if (ComPtr<Isite_companion> companion = GetSiteCompanion(element))
        companion->Refresh();
}

void EnableActionButton(IUnknown* button, BOOL enable)
{
    ComPtr<Isite> site = AsSite<Isite>(button);
    if (!site)
        return;
    if (enable)
        site->ModifyStyle(0, SITE_STYLE_DISABLED);
    else
        site->ModifyStyle(SITE_STYLE_DISABLED, 0);
    site->Update(0);
}

RECT GetSiteRect(IUnknown* element)
{
    RECT r{};
    if (ComPtr<Isite> site = AsSite<Isite>(element))
        site->GetRect(&r);
    return r;
}

void SetSiteRect(IUnknown* element, const RECT& rect)
{
    if (ComPtr<Isite> site = AsSite<Isite>(element))
        site->SetRect(&rect, 1);
}

void PlaceRightOf(IUnknown* element, IUnknown* anchor, LONG gap, RightOfLine line)
{
    const RECT a = GetSiteRect(anchor);
    RECT r = GetSiteRect(element);
    const LONG width = r.right - r.left;
    const LONG height = r.bottom - r.top;
    r.left = a.right + gap;
    r.right = r.left + width;
    if (line == RightOfLine::AnchorTop) {
        r.top = a.top;
        r.bottom = r.top + height;
    } else if (line == RightOfLine::AnchorSpan) {
        r.top = a.top;
        r.bottom = a.bottom;
    }
    SetSiteRect(element, r);
}

void SetSiteHandCursor(IUnknown* text)
{
    if (ComPtr<Isite_text> site = AsSite<Isite_text>(text))
        site->SetCursor(::LoadCursorW(nullptr, IDC_HAND));
}

BOOL PlaySiteMovie(IUnknown* image, IUnknown* movie, int count, UINT delayMs, int mode)
{
    ComPtr<Isite_image> site = AsSite<Isite_image>(image);
    if (!site || count <= 0)
        return FALSE;
    site->SetImage(movie);
    atl::Variant delays; // destroys the array with it
    delays.parray = ::SafeArrayCreateVector(VT_UI4, 0, static_cast<ULONG>(count));
    if (!delays.parray)
        return FALSE;
    delays.vt = VT_ARRAY | VT_UI4;
    for (LONG i = 0; i < count; ++i) {
        ULONG value = delayMs;
        ::SafeArrayPutElement(delays.parray, &i, &value);
    }
    site->SetFrameDelays(count, 0, delays);
    site->Play(mode, 0);
    return TRUE;
}

ComPtr<IUnknown> GetResourceImage(Isite_resource* table, const wchar_t* name)
{
    ComPtr<IUnknown> image;
    if (!table)
        return image;
    atl::BStr key(name);
    if (FAILED(table->GetImage(key.Get(), image.Put())))
        image.Reset();
    return image;
}

atl::CString GetSkinString(Isite_resource* table, const wchar_t* name)
{
    if (!table)
        return atl::CString();
    atl::BStr key(name);
    atl::BStr text;
    if (table->GetString(key.Get(), text.Put()) != S_OK)
        return atl::CString();
    return atl::CString(text.Text());
}

atl::CString GetResourceString(Isite_resource* table, const wchar_t* name)
{
    if (!table)
        return atl::CString();
    atl::BStr key(name);
    atl::BStr text;
    if (FAILED(table->GetString(key.Get(), text.Put())))
        return atl::CString();
    return atl::CString(text.Text());
}

HRESULT CreateSiteInSite(Isite_loader* loader, const wchar_t* path, IUnknown* parent, ComPtr<Isite>& out)
{
    out.Reset();
    ComPtr<Isite> host = AsSite<Isite>(parent);
    if (!loader || !host)
        return E_POINTER;
    atl::BStr file(path);
    HRESULT hr = loader->CreateInSite(file.Get(), host.Get(), out.Put());
    if (SUCCEEDED(hr) && !out)
        hr = E_FAIL;
    return hr;
}

HRESULT LoadThemeXml(Isite_theme* theme, const wchar_t* path)
{
    if (!theme)
        return E_POINTER;
    atl::BStr file(path);
    return theme->LoadXml(file.Get());
}

HRESULT LoadThemeUi(Isite_theme* theme, const wchar_t* path)
{
    if (!theme)
        return E_POINTER;
    atl::BStr file(path);
    return theme->LoadUi(file.Get());
}

} // namespace varnolith

#include "site/SiteTemplate.h"

#include "atl/BStr.h"
#include "atl/ComPtr.h"

namespace varnolith {

namespace {

using namespace PaviloUI;
using atl::ComPtr;

HRESULT CloneFromTemplate(Isite_engine* engine, IUnknown* templ, const GUID& clsid, const GUID& iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!engine || !templ)
        return E_INVALIDARG;
    ComPtr<Isite> source = ComPtr<IUnknown>(templ).As<Isite>();
    if (!source)
        return E_INVALIDARG;

    ComPtr<IUnknown> data;
    source->GetTemplateData(data.Put(), 0);
    atl::BStr className;
    ComPtr<IUnknown> classInfo;
    source->GetObjectProperty(classInfo.Put());
    if (ComPtr<Isite> info = classInfo.As<Isite>())
        info->GetStringProperty(className.Put());

    ComPtr<IUnknown> clone;
    HRESULT hr = engine->CreateSite(clsid, iid, className.Get(), clone.PutVoid());
    if (FAILED(hr))
        return hr;
    if (!clone)
        return E_FAIL;
    ComPtr<Isite> site = clone.As<Isite>();
    if (site) {
        ComPtr<Isite> parent;
        source->GetParent(parent.Put());
        site->SetParent(parent.Get());
        site->SetTemplateData(data.Get(), nullptr);
    }
    *out = clone.Detach();
    return hr;
}

} // namespace

HRESULT CreateSiteFromTemplate(Isite_engine* engine, IUnknown* templ, Isite_panel** out)
{
    return CloneFromTemplate(engine, templ, CLSID_site_panel, __uuidof(Isite_panel), reinterpret_cast<void**>(out));
}

HRESULT CreateImageFromTemplate(Isite_engine* engine, IUnknown* templ, Isite_image** out)
{
    return CloneFromTemplate(engine, templ, CLSID_site_imagebox, __uuidof(Isite_image),
                             reinterpret_cast<void**>(out));
}

HRESULT CreateControlFromTemplate(Isite_engine* engine, IUnknown* templ, Isite_control** out)
{
    return CloneFromTemplate(engine, templ, CLSID_site_panel, __uuidof(Isite_control),
                             reinterpret_cast<void**>(out));
}

} // namespace varnolith

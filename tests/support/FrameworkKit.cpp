#include "FrameworkKit.h"

#include <ocidl.h>

namespace vntest {

HRESULT CreatePaviloObject(REFCLSID clsid, REFIID iid, void** out, IUnknown* outer)
{
    using Entry = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
    *out = nullptr;
    HMODULE pavilo = ::GetModuleHandleW(L"Pavilo.dll");
    auto entry = pavilo ? reinterpret_cast<Entry>(reinterpret_cast<void*>(::GetProcAddress(pavilo, "DllGetClassObject")))
                        : nullptr;
    if (!entry)
        return E_FAIL;
    atl::ComPtr<IClassFactory> factory;
    HRESULT hr = entry(clsid, IID_IClassFactory, factory.PutVoid());
    if (FAILED(hr))
        return hr;
    return factory->CreateInstance(outer, iid, out);
}

atl::ComPtr<PaviloUI::Isite_engine> CreateEngine()
{
    atl::ComPtr<PaviloUI::Isite_engine> engine;
    CreatePaviloObject(PaviloUI::CLSID_site_engine, __uuidof(PaviloUI::Isite_engine), engine.PutVoid());
    return engine;
}

atl::ComPtr<PaviloUI::Isite_loader> CreateLoader()
{
    atl::ComPtr<PaviloUI::Isite_loader> loader;
    CreatePaviloObject(PaviloUI::CLSID_site_loader, __uuidof(PaviloUI::Isite_loader), loader.PutVoid());
    return loader;
}

HRESULT BuildOnWindow(const std::wstring& path, HWND hwnd, atl::ComPtr<PaviloUI::Isite_window>& window,
                      atl::ComPtr<PaviloUI::Isite>& root)
{
    atl::ComPtr<PaviloUI::Isite_loader> loader = CreateLoader();
    if (!loader)
        return E_FAIL;
    atl::BStr file(path.c_str());
    HRESULT hr = loader->CreateOnWindow(file.Get(), hwnd, 0, window.Put());
    if (FAILED(hr))
        return hr;
    return window->GetRootSite(root.Put());
}

STDMETHODIMP RecordingSink::QueryInterface(REFIID riid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
        IsEqualIID(riid, PaviloUI::DIID_Isite_events)) {
        *out = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    return E_NOINTERFACE;
}

STDMETHODIMP RecordingSink::GetTypeInfoCount(UINT* count)
{
    *count = 0;
    return S_OK;
}

STDMETHODIMP RecordingSink::Invoke(DISPID dispid, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result,
                                   EXCEPINFO*, UINT*)
{
    if (dispid != PaviloUI::DISPID_SITE_EVENT || !params || params->cArgs != 4)
        return DISP_E_MEMBERNOTFOUND;
    SinkCall call = {params->rgvarg[3].ulVal, params->rgvarg[2].ulVal, params->rgvarg[1].ulVal,
                     params->rgvarg[0].vt == VT_DISPATCH ? PvTest_NodeOf(params->rgvarg[0].pdispVal) : nullptr};
    calls.push_back(call);
    if (onEvent)
        onEvent(*this);
    if (result) {
        result->vt = VT_I4;
        result->lVal = answer;
    }
    return S_OK;
}

namespace {

atl::ComPtr<IConnectionPoint> EventPoint(IUnknown* element)
{
    atl::ComPtr<IConnectionPoint> point;
    atl::ComPtr<IConnectionPointContainer> container =
        atl::ComPtr<IUnknown>(element).As<IConnectionPointContainer>();
    if (container)
        container->FindConnectionPoint(PaviloUI::DIID_Isite_events, point.Put());
    return point;
}

} // namespace

HRESULT RecordingSink::Advise(IUnknown* element)
{
    source = element;
    atl::ComPtr<IConnectionPoint> point = EventPoint(element);
    return point ? point->Advise(static_cast<IDispatch*>(this), &cookie) : E_NOINTERFACE;
}

HRESULT RecordingSink::Unadvise()
{
    atl::ComPtr<IConnectionPoint> point = EventPoint(source.Get());
    return point ? point->Unadvise(cookie) : E_NOINTERFACE;
}

} // namespace vntest

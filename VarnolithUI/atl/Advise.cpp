#include "atl/Advise.h"

#include "atl/ComPtr.h"

namespace atl {

namespace {

HRESULT FindPoint(IUnknown* source, REFIID iid, ComPtr<IConnectionPoint>& point)
{
    if (!source)
        return E_INVALIDARG;
    ComPtr<IConnectionPointContainer> container;
    HRESULT hr = source->QueryInterface(IID_IConnectionPointContainer, container.PutVoid());
    if (FAILED(hr))
        return hr;
    if (!container)
        return E_NOINTERFACE;
    hr = container->FindConnectionPoint(iid, point.Put());
    if (SUCCEEDED(hr) && !point)
        hr = E_FAIL;
    return hr;
}

} // namespace

HRESULT AtlAdvise(IUnknown* source, IUnknown* sink, REFIID iid, DWORD* cookie)
{
    if (!cookie)
        return E_POINTER;
    *cookie = 0;
    if (!sink)
        return E_INVALIDARG;
    ComPtr<IConnectionPoint> point;
    HRESULT hr = FindPoint(source, iid, point);
    if (FAILED(hr))
        return hr;
    return point->Advise(sink, cookie);
}

HRESULT AtlUnadvise(IUnknown* source, REFIID iid, DWORD cookie)
{
    ComPtr<IConnectionPoint> point;
    HRESULT hr = FindPoint(source, iid, point);
    if (FAILED(hr))
        return hr;
    return point->Unadvise(cookie);
}

} // namespace atl

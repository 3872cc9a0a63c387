#include "FrameworkKit.h"

#include "atl/UniqueHandle.h"

#include <ocidl.h>

#include <algorithm>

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

namespace {

// A memory DC with a bitmap selected into it, both let go at scope exit.
class SelectedBitmap {
public:
    SelectedBitmap(HDC dc, HBITMAP bitmap) : m_dc(dc), m_old(dc && bitmap ? ::SelectObject(dc, bitmap) : nullptr) {}
    ~SelectedBitmap()
    {
        if (m_old)
            ::SelectObject(m_dc, m_old);
        if (m_dc)
            ::DeleteDC(m_dc);
    }
    SelectedBitmap(const SelectedBitmap&) = delete;
    SelectedBitmap& operator=(const SelectedBitmap&) = delete;
    explicit operator bool() const { return m_old != nullptr; }

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

} // namespace

host::Capture PaintTree(HWND hwnd)
{
    host::Capture cap;
    RECT client{};
    if (!::GetClientRect(hwnd, &client) || client.right <= 0 || client.bottom <= 0)
        return cap;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = client.right;
    bi.bmiHeader.biHeight = -client.bottom; // top-down
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    HDC dc = ::CreateCompatibleDC(nullptr);
    DWORD* bits = nullptr;
    atl::UniqueBitmap bitmap(
        dc ? ::CreateDIBSection(dc, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0) : nullptr);
    SelectedBitmap selected(dc, bitmap.get()); // the DC goes with it, the bitmap after it
    if (!selected)
        return cap;
    const size_t count = static_cast<size_t>(client.right) * static_cast<size_t>(client.bottom);
    std::fill(bits, bits + count, 0x00FFFFFFu);
    if (!PvTest_Paint(hwnd, dc))
        return cap;
    ::GdiFlush();
    cap.width = client.right;
    cap.height = client.bottom;
    cap.pixels.assign(bits, bits + count);
    for (DWORD& pixel : cap.pixels)
        pixel &= 0x00FFFFFFu;
    return cap;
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

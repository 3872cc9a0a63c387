#pragma once
// Helpers for tests that drive the Pavilo.dll stand-in (linked, so loaded
// at start as the host loads it): framework objects made through its class
// factory, window XML fixtures, and a recording event sink.
#include "PaviloUI/PaviloUI.h"
#include "PaviloTest.h"
#include "WindowCapture.h"
#include "atl/BStr.h"
#include "atl/ComPtr.h"

#include <functional>
#include <string>
#include <vector>

namespace vntest {

// DllGetClassObject of the loaded Pavilo.dll, then CreateInstance.
HRESULT CreatePaviloObject(REFCLSID clsid, REFIID iid, void** out, IUnknown* outer = nullptr);
atl::ComPtr<PaviloUI::Isite_engine> CreateEngine();
atl::ComPtr<PaviloUI::Isite_loader> CreateLoader();

// Builds the window XML at path on hwnd; the root element in root.
HRESULT BuildOnWindow(const std::wstring& path, HWND hwnd, atl::ComPtr<PaviloUI::Isite_window>& window,
                      atl::ComPtr<PaviloUI::Isite>& root);

template <class I>
atl::ComPtr<I> Child(IUnknown* parent, int id, BOOL deep = TRUE)
{
    atl::ComPtr<PaviloUI::Isite_element> container = atl::ComPtr<IUnknown>(parent).As<PaviloUI::Isite_element>();
    atl::ComPtr<PaviloUI::Isite> child;
    if (container)
        container->GetChild(id, deep, child.Put());
    return child.template As<I>();
}

// The framework's own painting of hwnd's element tree (PvTest_Paint) into a
// bitmap of the client area's size, nothing taken from the screen; empty
// when it cannot paint.
host::Capture PaintTree(HWND hwnd);

// One recorded event.
struct SinkCall {
    UINT message;
    UINT wParam;
    UINT lParam;
    PvNode sender;
};

// A reference-counted sink of DIID_Isite_events that records its calls and
// may act during one (onEvent runs inside Invoke).
class RecordingSink : public IDispatch {
public:
    RecordingSink() = default;
    RecordingSink(const RecordingSink&) = delete;
    RecordingSink& operator=(const RecordingSink&) = delete;
    virtual ~RecordingSink() = default;

    STDMETHODIMP QueryInterface(REFIID riid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++m_ref); }
    STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(--m_ref); }
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID dispid, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                        UINT*) override;

    // Connects to element; the cookie is kept for Unadvise.
    HRESULT Advise(IUnknown* element);
    HRESULT Unadvise();

    std::vector<SinkCall> calls;
    std::function<void(RecordingSink&)> onEvent;
    LONG answer = 0;
    DWORD cookie = 0;
    atl::ComPtr<IUnknown> source;
    // References held by others (the stand-in's connections).
    int References() const { return m_ref; }

private:
    int m_ref = 0;
};

} // namespace vntest

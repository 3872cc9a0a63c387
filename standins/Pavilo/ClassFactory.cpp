// DllGetClassObject and the class factories of the four creatable classes.
#include "Classes.h"

#include "Node.h"
#include "Store.h"

namespace pv {

namespace {

using namespace PaviloUI;

enum class Class { Engine, Loader, Resource, Inner };

struct ClassInfo {
    const GUID* clsid;
    Class cls;
    const wchar_t* name;
};

const ClassInfo kClasses[] = {
    {&CLSID_site_engine, Class::Engine, L"engine"},
    {&CLSID_site_loader, Class::Loader, L"loader"},
    {&CLSID_site_resource, Class::Resource, L"resource"},
    {&CLSID_site_inner, Class::Inner, L"inner"},
};

HRESULT CreateInner(IUnknown* outer, REFIID riid, void** out)
{
    HRESULT injected;
    if (Injected(L"CreateInstance:inner", &injected)) {
        Log(L"CreateInstance inner: injected failure");
        return injected;
    }
    // Aggregated, the only interface a creator may ask for is IUnknown: the
    // non-delegating one that keeps the inner site alive.
    if (outer && !IsEqualIID(riid, IID_IUnknown))
        return CLASS_E_NOAGGREGATION;
    Node* inner = outer ? Node::CreateInner(outer) : Node::Create(Kind::Inner);
    if (outer && Injected(L"InnerTouchesOuter", nullptr)) {
        outer->AddRef();
        outer->Release();
    }
    HRESULT hr = outer ? S_OK : inner->QueryOwn(riid, out);
    if (outer) {
        *out = inner->NonDelegatingUnknown();
        inner->AddRef();
    }
    inner->Release();
    Log(L"CreateInstance inner%s", outer ? L" aggregated" : L"");
    return hr;
}

class Factory : public IClassFactory {
public:
    explicit Factory(Class cls) : m_cls(cls) {}
    STDMETHODIMP QueryInterface(REFIID riid, void** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IClassFactory))
            return E_NOINTERFACE;
        *out = static_cast<IClassFactory*>(this);
        return S_OK;
    }
    // Factories live for the process.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }

    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** out) override
    {
        NoteThread("IClassFactory");
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (m_cls == Class::Inner)
            return CreateInner(outer, riid, out);
        if (outer)
            return CLASS_E_NOAGGREGATION;
        IUnknown* object = nullptr;
        switch (m_cls) {
        case Class::Engine:
            object = NewEngine();
            break;
        case Class::Loader:
            object = NewLoader();
            break;
        case Class::Resource:
            object = NewResourceTable();
            break;
        case Class::Inner:
            break;
        }
        HRESULT hr = object->QueryInterface(riid, out);
        object->Release();
        return hr;
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

private:
    Class m_cls;
};

} // namespace

} // namespace pv

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID riid, void** out)
{
    using namespace pv;
    if (!out)
        return E_POINTER;
    *out = nullptr;
    NoteThread("DllGetClassObject");
    static Factory factories[] = {Factory(Class::Engine), Factory(Class::Loader), Factory(Class::Resource),
                                  Factory(Class::Inner)};
    for (size_t i = 0; i < ARRAYSIZE(kClasses); ++i) {
        if (!IsEqualCLSID(clsid, *kClasses[i].clsid))
            continue;
        HRESULT injected;
        if (Injected((std::wstring(L"ClassObject:") + kClasses[i].name).c_str(), &injected)) {
            Log(L"DllGetClassObject %s: injected failure", kClasses[i].name);
            return injected;
        }
        return factories[i].QueryInterface(riid, out);
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow()
{
    // Trees and their windows may outlive every reference the caller sees.
    return S_FALSE;
}

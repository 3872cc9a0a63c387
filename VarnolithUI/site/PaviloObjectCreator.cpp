/*
 * Creates framework objects by asking the DllGetClassObject of the loaded Pavilo.dll for a class
 * factory, which then makes the object. PaviloObjectCreator looks the entry up once, in its
 * constructor; one constructed before the module is loaded keeps a null entry and cannot create
 * anything later.
 */
#include "site/PaviloObjectCreator.h"

#include "atl/ComPtr.h"

namespace varnolith {

// With a non-null outer the object is aggregated, and iid must then be IID_IUnknown.
HRESULT CreateFromClassFactory(PaviloClassObjectEntry entry, REFCLSID clsid, REFIID iid, void** out,
                               IUnknown* outer)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!entry)
        return E_FAIL;
    atl::ComPtr<IClassFactory> factory;
    HRESULT hr = entry(clsid, IID_IClassFactory, factory.PutVoid());
    if (FAILED(hr))
        return hr;
    if (!factory)
        return E_NOINTERFACE;
    return factory->CreateInstance(outer, iid, out);
}

PaviloClassObjectEntry FindPaviloClassObjectEntry()
{
    // Takes no reference on the module, so the entry is valid only while the DLL stays loaded.
    HMODULE framework = ::GetModuleHandleW(L"Pavilo.dll");
    if (!framework)
        return nullptr;
    return reinterpret_cast<PaviloClassObjectEntry>(
        reinterpret_cast<void*>(::GetProcAddress(framework, "DllGetClassObject")));
}

PaviloObjectCreator::PaviloObjectCreator(void** target) : m_entry(FindPaviloClassObjectEntry()), m_target(target)
{
}

HRESULT PaviloObjectCreator::CreateLoader()
{
    return CreateInto(PaviloUI::CLSID_site_loader, __uuidof(PaviloUI::Isite_loader));
}

HRESULT PaviloObjectCreator::CreateResource()
{
    return CreateInto(PaviloUI::CLSID_site_resource, __uuidof(PaviloUI::Isite_resource));
}

HRESULT PaviloObjectCreator::CreateInto(REFCLSID clsid, REFIID iid)
{
    if (!m_target)
        return E_POINTER;
    // The slot must hold null or a COM interface pointer, because its content is released as
    // IUnknown. It is emptied before the Release, so code running during that call does not find
    // the old object there.
    if (auto* held = static_cast<IUnknown*>(*m_target)) {
        *m_target = nullptr;
        held->Release();
    }
    // When this fails the slot stays null: the old object is already gone.
    return CreateFromClassFactory(m_entry, clsid, iid, m_target, nullptr);
}

} // namespace varnolith

#pragma once
// Creating framework objects through the class factory of the framework
// copy the host process has loaded. Nothing here loads Pavilo.dll.
#include "PaviloUI/PaviloUI.h"

namespace varnolith {

using PaviloClassObjectEntry = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);

// E_FAIL without an entry point; the entry point's failure unchanged;
// E_NOINTERFACE when it gives no factory; else CreateInstance's result.
HRESULT CreateFromClassFactory(PaviloClassObjectEntry entry, REFCLSID clsid, REFIID iid, void** out,
                               IUnknown* outer);

// DllGetClassObject of the Pavilo.dll loaded in this process, or null when
// the module is not loaded or lacks the export.
PaviloClassObjectEntry FindPaviloClassObjectEntry();

// One creation into a target slot: the object it holds is released first.
class PaviloObjectCreator {
public:
    explicit PaviloObjectCreator(void** target);
    PaviloObjectCreator(const PaviloObjectCreator&) = delete;
    PaviloObjectCreator& operator=(const PaviloObjectCreator&) = delete;

    // CLSID_site_loader as Isite_loader, CLSID_site_resource as Isite_resource.
    HRESULT CreateLoader();
    HRESULT CreateResource();

private:
    HRESULT CreateInto(REFCLSID clsid, REFIID iid);

    PaviloClassObjectEntry m_entry;
    void** m_target;
};

} // namespace varnolith

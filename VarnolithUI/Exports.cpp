// The four exports. They are thin: find or create the object that owns the
// face and hand back one interface. No exception leaves them.
#define VARNOLITH_DEFINES_CREATEINTERFACE
#include "VarnolithExports.h"
#include "atl/NoThrow.h"
#include "exam/ExaminPluginFactory.h"
#include "exam/VarnolithAttackImpl.h"
#include "exam/VarnolithExaminHandler.h"
#include "page/VarnolithUIPage.h"
#include "popup/PopWndMgr.h"

extern "C" IVarnolithScanner* VN_API CreateVarnolithScanner()
{
    return varnolith::CreateVarnolithExaminHandler();
}

// A caller's REFIID arrives as a pointer: taken as one, so that a null
// identifier is refused before anything reads through it.
extern "C" HRESULT VN_API CreateInterface(const IID* iid, void** out)
{
    if (!out || !iid)
        return E_INVALIDARG;
    if (IsEqualIID(*iid, IID_IVarnolithPopWndMgr)) {
        // The caller ends up holding exactly the reference QueryInterface adds.
        atl::ComPtr<IVarnolithPopWndMgr> manager = varnolith::GetPopWndMgr();
        if (!manager)
            return E_OUTOFMEMORY;
        return manager->QueryInterface(*iid, out);
    }
    if (IsEqualIID(*iid, IID_IVarnolithAttack))
        return varnolith::CreateVarnolithAttack(*iid, out);
    return E_NOTIMPL;
}

extern "C" ITarnisExaminPluginFactory* VN_API CreatePluginFactory()
{
    return varnolith::CreateExaminPluginFactory();
}

extern "C" ISiteUIPage* VN_API CreateSiteUIPage(PaviloUI::Isite_engine* engine, IUnknown* hostElement,
                                                INT_PTR hostValue)
{
    if (!engine || !hostElement)
        return nullptr;
    ISiteUIPage* result = nullptr;
    atl::NoThrow([&] {
        // A page that lived before this call is the host's; a refusal here
        // ends only a page this call made.
        const bool existed = varnolith::FindVarnolithUIPage() != nullptr;
        varnolith::CVarnolithUIPage* page = varnolith::GetVarnolithUIPage();
        if (!page)
            return;
        if (!page->Create(engine, hostElement, hostValue)) {
            if (!existed)
                page->Destroy();
            return;
        }
        result = page;
    });
    return result;
}

/*
 * Creates the framework's inner site as an aggregate of the outer object and answers interface
 * queries from it; until FinalConstruct has succeeded, QueryInner finds nothing to ask.
 */
#include "site/CustomSite.h"

#include "site/PaviloObjectCreator.h"

namespace varnolith {

HRESULT CCustomSite::FinalConstruct()
{
    PaviloClassObjectEntry entry = FindPaviloClassObjectEntry();
    m_inner.Reset();
    // COM lets an aggregated object be created only as IID_IUnknown.
    return CreateFromClassFactory(entry, PaviloUI::CLSID_site_inner, IID_IUnknown, m_inner.PutVoid(),
                                  GetControllingUnknown());
}

HRESULT CCustomSite::QueryInner(REFIID riid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!m_inner)
        return E_NOINTERFACE;
    return m_inner->QueryInterface(riid, out);
}

} // namespace varnolith

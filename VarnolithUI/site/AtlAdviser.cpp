#include "site/AtlAdviser.h"

#include "atl/Advise.h"

namespace varnolith {

namespace {

atl::ComPtr<IUnknown> IdentityOf(IUnknown* element)
{
    atl::ComPtr<IUnknown> identity;
    if (element && FAILED(element->QueryInterface(IID_IUnknown, identity.PutVoid())))
        identity.Reset();
    return identity;
}

} // namespace

CAtlAdviser::~CAtlAdviser()
{
    UnadviseAll();
}

HRESULT CAtlAdviser::Advise(IUnknown* sink, IUnknown* source)
{
    atl::ComPtr<IUnknown> identity = IdentityOf(source);
    if (!sink || !identity)
        return E_INVALIDARG;
    DWORD cookie = 0;
    HRESULT hr = atl::AtlAdvise(source, sink, PaviloUI::DIID_Isite_events, &cookie);
    if (SUCCEEDED(hr))
        m_entries.push_back(AdviseEntry{identity, PaviloUI::DIID_Isite_events, cookie});
    return hr;
}

BOOL CAtlAdviser::Unadvise(IUnknown* source)
{
    atl::ComPtr<IUnknown> identity = IdentityOf(source);
    if (!identity)
        return FALSE;
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->source.Get() != identity.Get())
            continue;
        AdviseEntry gone = *it;
        m_entries.erase(it);
        return SUCCEEDED(atl::AtlUnadvise(gone.source.Get(), gone.iid, gone.cookie)) ? TRUE : FALSE;
    }
    return FALSE;
}

void CAtlAdviser::UnadviseAll()
{
    std::vector<AdviseEntry> entries;
    entries.swap(m_entries);
    for (const AdviseEntry& e : entries)
        atl::AtlUnadvise(e.source.Get(), e.iid, e.cookie);
}

} // namespace varnolith

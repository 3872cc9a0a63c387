#include "site/AtlAdviser.h"

#include "atl/Advise.h"

namespace varnolith {

CAtlAdviser::~CAtlAdviser()
{
    UnadviseAll();
}

HRESULT CAtlAdviser::Advise(IUnknown* sink, IUnknown* source)
{
    if (!sink || !source)
        return E_INVALIDARG;
    DWORD cookie = 0;
    HRESULT hr = atl::AtlAdvise(source, sink, PaviloUI::DIID_Isite_events, &cookie);
    if (SUCCEEDED(hr))
        m_entries.push_back(AdviseEntry{source, PaviloUI::DIID_Isite_events, cookie});
    return hr;
}

void CAtlAdviser::UnadviseAll()
{
    std::vector<AdviseEntry> entries;
    entries.swap(m_entries);
    for (const AdviseEntry& e : entries) {
        if (e.source)
            atl::AtlUnadvise(e.source, e.iid, e.cookie);
    }
}

} // namespace varnolith

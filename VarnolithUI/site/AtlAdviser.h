#pragma once
// The event-sink adviser: records the sink connections made on elements so
// that all of them can be undone at once.
#include "PaviloUI/PaviloUI.h"

#include <vector>

namespace varnolith {

struct AdviseEntry {
    IUnknown* source; // not referenced: the element outlives the record
    IID iid;          // always DIID_Isite_events
    DWORD cookie;
};

class CAtlAdviser {
public:
    CAtlAdviser() = default;
    CAtlAdviser(const CAtlAdviser&) = delete;
    CAtlAdviser& operator=(const CAtlAdviser&) = delete;
    virtual ~CAtlAdviser();

    // E_INVALIDARG for a null sink or source; otherwise AtlAdvise's result,
    // and the connection is recorded when it succeeds.
    HRESULT Advise(IUnknown* sink, IUnknown* source);
    // Undoes every recorded connection and empties the list.
    void UnadviseAll();

    const std::vector<AdviseEntry>& Entries() const { return m_entries; }

private:
    std::vector<AdviseEntry> m_entries;
};

} // namespace varnolith

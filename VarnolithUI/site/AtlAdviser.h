#pragma once
// The recorder of a window's sink connections: every connection made on an
// element is kept with its cookie, so that one can be undone by its element
// and all of them at once. The page, the dialog frame and the pop-up base
// each keep one.
#include "PaviloUI/PaviloUI.h"
#include "atl/ComPtr.h"

#include <vector>

namespace varnolith {

struct AdviseEntry {
    atl::ComPtr<IUnknown> source; // the element's COM identity
    IID iid;                      // always DIID_Isite_events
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
    // The cookie of the last recorded connection (0 without one).
    DWORD LastCookie() const { return m_entries.empty() ? 0 : m_entries.back().cookie; }
    // Undoes the first connection recorded on source (the same COM object);
    // FALSE when there is none or AtlUnadvise fails.
    BOOL Unadvise(IUnknown* source);
    // Undoes every recorded connection and empties the list.
    void UnadviseAll();

    const std::vector<AdviseEntry>& Entries() const { return m_entries; }

private:
    std::vector<AdviseEntry> m_entries;
};

} // namespace varnolith

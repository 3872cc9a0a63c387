#pragma once
// The owner of the framework inner site that a program-drawn element
// aggregates: the inner site gives the element its place, size and
// membership in the element tree.
#include "PaviloUI/PaviloUI.h"
#include "atl/ComPtr.h"

namespace varnolith {

class CCustomSite {
public:
    CCustomSite() = default;
    CCustomSite(const CCustomSite&) = delete;
    CCustomSite& operator=(const CCustomSite&) = delete;
    virtual ~CCustomSite() = default; // releases the inner site

    // Creates CLSID_site_inner through the loaded framework, aggregated by
    // GetControllingUnknown; runs inside the object's creation, whose
    // failure it is.
    HRESULT FinalConstruct();

    // The outer object the inner site delegates to.
    virtual IUnknown* GetControllingUnknown() = 0;

protected:
    // The inner site's non-delegating unknown; null before FinalConstruct.
    IUnknown* InnerSite() const { return m_inner.Get(); }
    // Answers riid from the inner site, reference taken through the outer.
    HRESULT QueryInner(REFIID riid, void** out);

private:
    atl::ComPtr<IUnknown> m_inner;
};

} // namespace varnolith

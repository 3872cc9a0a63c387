#pragma once
// A framework element that shows one Windows icon, drawn by the library.
// It aggregates a framework inner site (position, size, tree membership)
// and paints in the framework's draw callback. Every control has the
// element id 10000.
#include "atl/ComObject.h"
#include "core/util/IconCache.h"
#include "site/CustomSite.h"

namespace varnolith {

class CDrawIconCtrl final : public CCustomSite, public atl::ComObject<PaviloUI::Isite_outer> {
public:
    enum : int { kElementId = 10000 };

    // A new control at rect, inserted first into parent, which holds the
    // only reference; null when anything fails. The pointer is for setting
    // icon, size and stretch right away.
    static CDrawIconCtrl* CreateInSite(const RECT& rect, PaviloUI::Isite_panel* parent);

    // An icon of the process icon cache is held until the control goes or
    // shows another one, even when the cache is emptied meanwhile; any
    // other icon stays its giver's.
    void SetIcon(HICON icon);
    void SetSize(int cx, int cy)
    {
        m_cx = cx;
        m_cy = cy;
    }
    // TRUE: the icon fills the element's rectangle.
    void SetStretch(BOOL stretch) { m_stretch = stretch; }
    HICON GetIcon() const { return m_icon; }

    // Isite_outer: only OnDraw paints; the other callbacks answer 0.
    HRESULT STDMETHODCALLTYPE Notify3(DWORD, DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Notify4(DWORD, DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnDraw(HDC dc, int reserved) override;
    HRESULT STDMETHODCALLTYPE Notify6(DWORD, DWORD, DWORD, DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Notify7(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Notify8(DWORD, DWORD, DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Notify9(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Notify10() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Notify11(DWORD, DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Notify12(DWORD, DWORD) override { return S_OK; }

    IUnknown* GetControllingUnknown() override { return static_cast<PaviloUI::Isite_outer*>(this); }

private:
    CDrawIconCtrl() = default;
    ~CDrawIconCtrl() override = default;

    // Isite and Isite_control are the inner site's.
    HRESULT QueryAggregated(REFIID riid, void** out) override;

    HICON m_icon = nullptr;
    SharedIcon m_iconShare; // null for an icon the cache does not hold
    int m_cx = 0;
    int m_cy = 0;
    BOOL m_stretch = FALSE;
};

} // namespace varnolith

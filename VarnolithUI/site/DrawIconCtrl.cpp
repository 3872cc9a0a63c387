#include "site/DrawIconCtrl.h"

#include "atl/ComPtr.h"

#include <new>

namespace varnolith {

using namespace PaviloUI;
using atl::ComPtr;

CDrawIconCtrl* CDrawIconCtrl::CreateInSite(const RECT& rect, Isite_panel* parent)
{
    if (!parent)
        return nullptr;
    CDrawIconCtrl* raw = new (std::nothrow) CDrawIconCtrl();
    if (!raw)
        return nullptr;
    // Our own reference keeps the control alive while it creates and
    // aggregates its inner site: the inner site may AddRef and Release its
    // outer on the way.
    ComPtr<Isite_outer> self(raw);
    if (FAILED(raw->FinalConstruct()))
        return nullptr;
    ComPtr<Isite> site = self.As<Isite>();
    if (!site)
        return nullptr;
    site->SetId(kElementId);
    site->SetRect(&rect, 1);
    // Without a place in the tree nobody would hold the control.
    if (FAILED(parent->InsertChild(0, site.Get())))
        return nullptr;
    return raw;
}

void CDrawIconCtrl::SetIcon(HICON icon)
{
    m_icon = icon;
    m_iconShare = ShareCachedIcon(icon);
}

HRESULT CDrawIconCtrl::QueryAggregated(REFIID riid, void** out)
{
    if (IsEqualIID(riid, __uuidof(Isite)) || IsEqualIID(riid, __uuidof(Isite_control)))
        return QueryInner(riid, out);
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE CDrawIconCtrl::OnDraw(HDC dc, int)
{
    IUnknown* inner = InnerSite();
    if (!inner)
        return S_OK;
    ComPtr<Isite> site;
    RECT rect{};
    if (FAILED(inner->QueryInterface(__uuidof(Isite), site.PutVoid())) || !site || FAILED(site->GetRect(&rect)))
        return S_OK;
    if (!m_icon || !m_cx || !m_cy)
        return S_OK;
    int width = m_stretch ? rect.right - rect.left : m_cx;
    int height = m_stretch ? rect.bottom - rect.top : m_cy;
    ::DrawIconEx(dc, rect.left, rect.top, m_icon, width, height, 0, nullptr, DI_NORMAL);
    return S_OK;
}

} // namespace varnolith

#pragma once
// The process-wide pop-up manager: prepares the UI framework for windows
// outside the host's page, keeps one window object per pop-up type and
// hands each show request to it. It is created, found and cleared under
// one lock; its map has a lock of its own, never held while a window is
// shown, notified or sent a message.
#include "IVarnolithPopWndMgr.h"
#include "PaviloUI/PaviloProxy.h"
#include "PaviloUI/PaviloUI.h"
#include "atl/ComPtr.h"
#include "atl/CritSec.h"

#include <map>

namespace varnolith {

class CPopWndBase;

class CPopWndMgr final : public IVarnolithPopWndMgr {
public:
    CPopWndMgr() = default;
    CPopWndMgr(const CPopWndMgr&) = delete;
    CPopWndMgr& operator=(const CPopWndMgr&) = delete;

    STDMETHODIMP QueryInterface(REFIID riid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    HRESULT STDMETHODCALLTYPE Init(IUnknown* pUIEngine, LPCWSTR pszFrom) override;
    HRESULT STDMETHODCALLTYPE Uninit() override;
    HRESULT STDMETHODCALLTYPE ShowPopWnd(UINT nType, HWND hParent, int x, int y, int nUnused1, int nUnused2,
                                         __int64 llParam1, __int64 llParam2, BOOL bPopupStyle, BOOL bModal,
                                         BOOL bBringToTop, LPCWSTR pszTitle, int* pnResult) override;
    HRESULT STDMETHODCALLTYPE GetWndInfo(UINT nType, PopWndInfo* pInfo) override;
    HRESULT STDMETHODCALLTYPE Reserved(int, int) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE NotifyPopWnd(UINT nType, UINT nCode, int nParam, __int64 llValue) override;

    // The window object of the type, made and entered in the map when
    // there is none; null for a type without a window class.
    CPopWndBase* GetOrCreateWnd(int nType);
    // Erases the type's entry while it is still wnd.
    void RemoveWnd(int nType, CPopWndBase* wnd);
    // Posts WM_CLOSE to the open exit warning owned by owner, or else to
    // its detail window; windows of other owners stay.
    void CloseWarnExitOrDetailWnd(HWND owner);

private:
    friend atl::ComPtr<IVarnolithPopWndMgr> GetPopWndMgr();
    ~CPopWndMgr();

    bool LoadPaviloProxy();
    bool CreateUIEngine();
    HRESULT LoadThemeUi();
    HRESULT LoadThemeXml();

    LONG m_ref = 0;
    bool m_initialized = false;
    atl::ComPtr<PaviloUI::Isite_engine> m_uiEngine;
    IPaviloProxy* m_proxy = nullptr;            // never released
    ITarnisCustomizine* m_customizine = nullptr; // never released
    std::map<int, CPopWndBase*> m_windows;
    atl::CritSec m_mapLock;
};

// The manager with a reference added, made on first use; null without memory.
atl::ComPtr<IVarnolithPopWndMgr> GetPopWndMgr();
// The manager with a reference added, or null when there is none: the
// pop-ups never create it.
atl::ComPtr<IVarnolithPopWndMgr> GetExistingPopWndMgr();
// The same manager as its class, for the library's own calls that the
// interface does not carry; null when there is none.
atl::ComPtr<CPopWndMgr> GetExistingPopWndMgrObject();

} // namespace varnolith

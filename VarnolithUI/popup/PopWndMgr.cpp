#include "popup/PopWndMgr.h"

#include "atl/BStr.h"
#include "atl/NoThrow.h"
#include "core/suite/PaviloProxyBinding.h"
#include "core/suite/UsageStats.h"
#include "core/trust/TrustedLoad.h"
#include "core/util/ModuleExport.h"
#include "core/util/SuiteFolder.h"
#include "core/util/SuitePaths.h"
#include "popup/PopWndBase.h"
#include "popup/PopWndFactory.h"
#include "popup/SharedPopWnd.h"
#include "site/PaviloObjectCreator.h"
#include "site/SiteCalls.h"
#include "site/ThemePath.h"

#include <new>
#include <vector>

namespace varnolith {

using namespace PaviloUI;
using atl::ComPtr;

namespace {

// Guards the process-wide pointer: creation, lookup and the last Release.
atl::CritSec& ManagerLock()
{
    static atl::CritSec lock;
    return lock;
}
CPopWndMgr* g_popWndMgr = nullptr;

const wchar_t kThemeFolder[] = L"Config\\newui\\themes\\default\\";

} // namespace

ComPtr<IVarnolithPopWndMgr> GetPopWndMgr()
{
    atl::CritSecLock lock(ManagerLock());
    if (!g_popWndMgr)
        g_popWndMgr = new (std::nothrow) CPopWndMgr();
    return ComPtr<IVarnolithPopWndMgr>(g_popWndMgr);
}

ComPtr<IVarnolithPopWndMgr> GetExistingPopWndMgr()
{
    atl::CritSecLock lock(ManagerLock());
    return ComPtr<IVarnolithPopWndMgr>(g_popWndMgr);
}

ComPtr<CPopWndMgr> GetExistingPopWndMgrObject()
{
    atl::CritSecLock lock(ManagerLock());
    return ComPtr<CPopWndMgr>(g_popWndMgr);
}

CPopWndMgr::~CPopWndMgr()
{
    // Objects a notification made but nothing showed go with the manager;
    // an open window finishes itself when it closes.
    std::vector<CPopWndBase*> unshown;
    {
        atl::CritSecLock lock(m_mapLock);
        for (const auto& entry : m_windows)
            if (!entry.second->IsOpen())
                unshown.push_back(entry.second);
        m_windows.clear();
    }
    for (CPopWndBase* wnd : unshown)
        delete wnd;
}

STDMETHODIMP CPopWndMgr::QueryInterface(REFIID riid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IVarnolithPopWndMgr))
        return E_NOINTERFACE;
    *out = static_cast<IVarnolithPopWndMgr*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CPopWndMgr::AddRef()
{
    return static_cast<ULONG>(::InterlockedIncrement(&m_ref));
}

STDMETHODIMP_(ULONG) CPopWndMgr::Release()
{
    LONG left;
    {
        // Under the lock, so that GetPopWndMgr never hands out a manager
        // whose last reference is going.
        atl::CritSecLock lock(ManagerLock());
        left = ::InterlockedDecrement(&m_ref);
        if (left == 0 && g_popWndMgr == this)
            g_popWndMgr = nullptr;
    }
    if (left == 0)
        delete this;
    return static_cast<ULONG>(left);
}

HRESULT STDMETHODCALLTYPE CPopWndMgr::Init(IUnknown* pUIEngine, LPCWSTR pszFrom)
{
    return atl::NoThrowResult([&]() -> HRESULT {
        if (m_initialized)
            return S_OK;
        m_uiEngine.Reset();
        if (pUIEngine) {
            if (FAILED(pUIEngine->QueryInterface(__uuidof(Isite_engine), m_uiEngine.PutVoid())) || !m_uiEngine) {
                m_uiEngine.Reset();
                return POPWND_E_NO_ENGINE;
            }
        } else {
            if (!LoadPaviloProxy())
                return POPWND_E_NO_PROXY;
            wchar_t workDir[1024] = {};
            if (SUCCEEDED(m_proxy->GetWorkDir(workDir, ARRAYSIZE(workDir))) && workDir[0]) {
                workDir[ARRAYSIZE(workDir) - 1] = L'\0';
                ::SetCurrentDirectoryW(workDir);
            }
            if (!CreateUIEngine())
                return POPWND_E_NO_ENGINE;
        }
        HRESULT hr = LoadThemeUi();
        if (FAILED(hr))
            return hr;
        hr = LoadThemeXml();
        if (FAILED(hr))
            return hr;
        if (pszFrom)
            SetStatSource(pszFrom);
        m_initialized = true;
        return S_OK;
    });
}

bool CPopWndMgr::LoadPaviloProxy()
{
    if (m_proxy)
        return true;
    // The library stays loaded for the process, bound or not.
    atl::CString path = GetSuiteInstallFolder() + L"Utils\\PaviloProxy.dll";
    HMODULE module = LoadTrustedLibrary(path.c_str());
    IPaviloProxy* proxy = nullptr;
    if (!BindPaviloProxy(module, &proxy))
        return false;
    m_proxy = proxy;
    if (auto getCustomizine = GetExport<PFN_GetTarnisCustomizine>(module, "GetTarnisCustomizine")) {
        m_customizine = getCustomizine();
        if (m_customizine)
            m_customizine->Apply(0);
    }
    return true;
}

bool CPopWndMgr::CreateUIEngine()
{
    // The framework stays loaded for the process.
    atl::CString path = GetSuiteInstallFolder() + L"Pavilo.dll";
    HMODULE framework = LoadTrustedLibrary(path.c_str());
    if (!framework)
        return false;
    auto entry = GetExport<PaviloClassObjectEntry>(framework, "DllGetClassObject");
    HRESULT hr = CreateFromClassFactory(entry, CLSID_site_engine, __uuidof(Isite_engine), m_uiEngine.PutVoid(),
                                        nullptr);
    if (FAILED(hr) || !m_uiEngine) {
        m_uiEngine.Reset();
        return false;
    }
    return true;
}

HRESULT CPopWndMgr::LoadThemeUi()
{
    if (!m_uiEngine)
        return POPWND_E_THEME_UI;
    atl::CString path = GetSuiteInstallFolder() + kThemeFolder + L"Varnolith\\varnolith_theme.ui";
    if (!FileExists(path.c_str()))
        return S_OK;
    ComPtr<Isite_skin> skins;
    if (SUCCEEDED(m_uiEngine->GetSkin(skins.Put())) && skins)
        varnolith::LoadThemeUi(skins.As<Isite_theme>().Get(), path.c_str());
    return S_OK;
}

HRESULT CPopWndMgr::LoadThemeXml()
{
    atl::CString path = GetSuiteInstallFolder() + kThemeFolder + L"theme_varnolith.xml";
    if (!m_uiEngine || !IsThemeFileValid(path.c_str()))
        return POPWND_E_THEME_XML;
    ComPtr<Isite_skin> skins;
    if (SUCCEEDED(m_uiEngine->GetSkin(skins.Put())) && skins)
        varnolith::LoadThemeXml(skins.As<Isite_theme>().Get(), path.c_str());
    ComPtr<Isite_registry> registry;
    if (FAILED(m_uiEngine->GetRegistry(registry.Put())) || !registry)
        return S_OK;
    // The shared resources every window of the process may use.
    ComPtr<Isite_resource> shared;
    if (FAILED(PaviloObjectCreator(shared.PutVoid()).CreateResource()) || !shared)
        return S_OK;
    atl::BStr common((GetSuiteInstallFolder() + kThemeFolder + L"Common\\XML\\CommonResource.xml").c_str());
    if (SUCCEEDED(shared->Load(0, common.Get())))
        registry->Register(nullptr, shared.Get());
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CPopWndMgr::Uninit()
{
    if (m_initialized) {
        m_uiEngine.Reset();
        m_initialized = false;
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CPopWndMgr::ShowPopWnd(UINT nType, HWND hParent, int x, int y, int nUnused1,
                                                 int nUnused2, __int64 llParam1, __int64 llParam2,
                                                 BOOL bPopupStyle, BOOL bModal, BOOL bBringToTop,
                                                 LPCWSTR pszTitle, int* pnResult)
{
    return atl::NoThrowResult([&]() -> HRESULT {
        // Any process can write the shared section: only a live reminder
        // window of ours is raised.
        if (bBringToTop && nType == POPWND_MINI) {
            HWND open = GetSharedPopWnd();
            if (IsOurReminderWindow(open)) {
                ::BringWindowToTop(open);
                return S_OK;
            }
        }
        ComPtr<IVarnolithPopWndMgr> keep(this); // a modal run may outlast the caller's reference
        CPopWndBase* wnd = GetOrCreateWnd(static_cast<int>(nType));
        if (!wnd)
            return E_NOTIMPL;
        // One window per type: a second request raises the open one.
        if (wnd->IsOpen()) {
            wnd->Raise();
            return S_OK;
        }
        wnd->SetUIEngine(m_uiEngine.Get());
        wnd->SetParamsAndShow(bModal, hParent, x, y, nUnused1, nUnused2, bPopupStyle, llParam1, llParam2,
                              pszTitle, pnResult);
        // A modeless window finishes itself when it is destroyed, maybe
        // already inside the show: it is not touched again here.
        if (bModal)
            wnd->OnWndClosed();
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE CPopWndMgr::GetWndInfo(UINT nType, PopWndInfo* pInfo)
{
    if (!pInfo)
        return E_POINTER;
    if (nType == POPWND_MINI)
        pInfo->hWnd = GetSharedPopWnd();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CPopWndMgr::NotifyPopWnd(UINT nType, UINT nCode, int nParam, __int64 llValue)
{
    return atl::NoThrowResult([&]() -> HRESULT {
        if (nType < POPWND_MINI || nType > POPWND_WARNEXIT)
            return S_OK;
        if (CPopWndBase* wnd = GetOrCreateWnd(static_cast<int>(nType)))
            wnd->Notify(nCode, nParam, llValue);
        return S_OK;
    });
}

CPopWndBase* CPopWndMgr::GetOrCreateWnd(int nType)
{
    atl::CritSecLock lock(m_mapLock);
    auto it = m_windows.find(nType);
    if (it != m_windows.end())
        return it->second;
    CPopWndBase* wnd = CreatePopWndOfType(nType);
    if (wnd)
        m_windows[nType] = wnd;
    return wnd;
}

void CPopWndMgr::RemoveWnd(int nType, CPopWndBase* wnd)
{
    atl::CritSecLock lock(m_mapLock);
    auto it = m_windows.find(nType);
    if (it != m_windows.end() && it->second == wnd)
        m_windows.erase(it);
}

void CPopWndMgr::CloseWarnExitOrDetailWnd(HWND owner)
{
    HWND hwnd = nullptr;
    {
        atl::CritSecLock lock(m_mapLock);
        for (int type : {static_cast<int>(POPWND_WARNEXIT), static_cast<int>(POPWND_DETAIL)}) {
            auto it = m_windows.find(type);
            HWND open = it == m_windows.end() ? nullptr : it->second->m_hWnd;
            if (open && ::IsWindow(open) && ::GetWindow(open, GW_OWNER) == owner) {
                hwnd = open;
                break;
            }
        }
    }
    if (hwnd)
        ::PostMessageW(hwnd, WM_CLOSE, 0, 0);
}

} // namespace varnolith

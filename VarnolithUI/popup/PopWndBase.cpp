#include "popup/PopWndBase.h"

#include "atl/BStr.h"
#include "atl/NoThrow.h"
#include "core/util/SuiteFolder.h"
#include "popup/PopWndMgr.h"
#include "popup/SharedPopWnd.h"
#include "site/PaviloObjectCreator.h"
#include "site/SiteCalls.h"
#include "site/SiteLookup.h"
#include "site/SiteSkin.h"
#include "site/SiteTemplate.h"
#include "site/ThemePath.h"

namespace varnolith {

using namespace PaviloUI;
using atl::ComPtr;

namespace {

// Frame changes of the pop-up style: no caption, a system-menu frame.
enum : LONG_PTR {
    POPUP_REMOVED_STYLE = 0x00C00000,
    POPUP_ADDED_STYLE = 0x0000C000,
};

template <class I>
ComPtr<I> AsElement(IUnknown* element)
{
    return element ? ComPtr<IUnknown>(element).As<I>() : ComPtr<I>();
}

} // namespace

atl::CString PopWndThemePath(const wchar_t* xmlName)
{
    return GetSuiteInstallFolder() + L"Config\\newui\\themes\\default\\Varnolith\\" + xmlName;
}

CPopWndBase::CPopWndBase(UINT templateId) : atl::CDialogImpl<CPopWndBase>(templateId) {}

CPopWndBase::~CPopWndBase()
{
    UnadviseAll();
    ClearSharedPopWnd(m_sharedHwnd);
    m_container.Reset();
    m_resources.Reset();
    m_siteRoot.Reset();
    m_uiEngine.Reset();
}

void CPopWndBase::SetParamsAndShow(BOOL bModal, HWND hParent, int x, int y, int, int, BOOL bPopupStyle,
                                   __int64 llParam1, __int64 llParam2, LPCWSTR pszTitle, int* pnResult)
{
    CallScope scope(*this);
    m_modal = bModal != FALSE;
    if (pszTitle)
        m_title = pszTitle;
    m_parent = hParent;
    m_x = x;
    m_y = y;
    m_popupStyle = bPopupStyle != FALSE;
    m_llParam1 = llParam1;
    m_llParam2 = llParam2;
    if (pnResult)
        m_result = pnResult;
    m_showing = true;
    ShowWnd();
    m_showing = false;
}

BOOL CPopWndBase::ShowWnd()
{
    if (m_modal) {
        INT_PTR result = DoModal(m_parent);
        if (m_result)
            *m_result = static_cast<int>(result);
        return TRUE;
    }
    // Wine gives no handle when the dialog destroyed itself while it
    // initialised; the object is finished by the caller's scope then.
    HWND hwnd = Create(m_parent);
    if (!hwnd || !::IsWindow(hwnd) || hwnd != m_hWnd)
        return TRUE;
    if (m_initialized) {
        ::ShowWindow(hwnd, SW_HIDE);
        m_sharedHwnd = hwnd;
        SetSharedPopWnd(hwnd);
        ::ShowWindow(hwnd, SW_SHOW);
    } else {
        ::DestroyWindow(hwnd);
    }
    return TRUE;
}

void CPopWndBase::OnWndClosed()
{
    if (m_calls > 0) {
        m_finishPending = true;
        return;
    }
    ComPtr<IVarnolithPopWndMgr> manager = GetExistingPopWndMgr();
    if (manager)
        static_cast<CPopWndMgr*>(manager.Get())->RemoveWnd(GetWndType(), this);
    m_siteRoot.Reset();
    delete this;
}

void CPopWndBase::LeaveCall()
{
    if (--m_calls > 0 || !m_finishPending)
        return;
    m_finishPending = false;
    OnWndClosed();
}

void CPopWndBase::Notify(UINT nCode, int nParam, __int64 llValue)
{
    CallScope scope(*this);
    OnNotify(nCode, nParam, llValue);
}

bool CPopWndBase::IsOpen() const
{
    return m_showing || (m_hWnd && ::IsWindow(m_hWnd));
}

bool CPopWndBase::Raise()
{
    if (!m_hWnd || !::IsWindow(m_hWnd))
        return false;
    ::BringWindowToTop(m_hWnd);
    return true;
}

BOOL CPopWndBase::ProcessWindowMessage(HWND, UINT msg, WPARAM, LPARAM, LRESULT& result)
{
    switch (msg) {
    case WM_INITDIALOG:
        result = OnInitDialog();
        return TRUE;
    case WM_CLOSE:
        CloseWnd(IDCANCEL);
        result = 0;
        return TRUE;
    case WM_MOUSEWHEEL:
        OnMouseWheel();
        result = 1;
        return TRUE;
    default:
        return FALSE;
    }
}

LRESULT CPopWndBase::OnInitDialog()
{
    m_initialized = false;
    if (!PreInitWnd() || !CreateSite())
        return FALSE;
    if (m_container)
        AdviseCtrls();
    ApplyWndStyle(PopupStyle());
    if (!InitWnd())
        return FALSE;
    m_initialized = true;
    return TRUE;
}

void CPopWndBase::OnFinalMessage(HWND)
{
    if (!m_modal)
        OnWndClosed(); // deferred while a call into the object runs
}

BOOL CPopWndBase::CreateSite()
{
    atl::CString path = GetXmlPath();
    if (path.IsEmpty() || !IsThemeFileValid(path.c_str()))
        return FALSE;
    ComPtr<Isite_loader> loader;
    if (FAILED(PaviloObjectCreator(loader.PutVoid()).CreateLoader()) || !loader)
        return FALSE;
    atl::BStr file(path.c_str());
    if (FAILED(loader->CreateOnWindow(file.Get(), m_hWnd, 0, m_siteRoot.Put())) || !m_siteRoot)
        return FALSE;
    KeepGuardOutermost();
    ComPtr<Isite> root;
    if (SUCCEEDED(m_siteRoot->GetRootSite(root.Put())))
        m_container = root.As<Isite_list>();
    if (FAILED(PaviloObjectCreator(m_resources.PutVoid()).CreateResource()) || !m_resources)
        return FALSE;
    if (FAILED(m_resources->Load(0, file.Get()))) {
        m_resources.Reset();
        return FALSE;
    }
    return OnSiteCreated();
}

void CPopWndBase::ApplyWndStyle(BOOL bPopupStyle)
{
    ComPtr<IUnknown> skin = FindSkinObject(SKIN_KIND_WINDOW, bPopupStyle ? L"popupWindow" : L"default");
    if (!skin || !m_siteRoot)
        return;
    m_siteRoot->SetWindowSkin(skin.Get());
    if (!bPopupStyle)
        return;
    LONG_PTR style = ::GetWindowLongPtrW(m_hWnd, GWL_STYLE);
    LONG_PTR framed = (style & ~POPUP_REMOVED_STYLE) | POPUP_ADDED_STYLE;
    if (framed != style)
        ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, framed);
    if (m_title.IsEmpty())
        return;
    ::SetWindowTextW(m_hWnd, m_title.c_str());
    UINT id = 0;
    BOOL deep = FALSE;
    GetTitleCtrlId(&id, &deep);
    if (id)
        SetCtrlTextById(static_cast<int>(id), deep, m_title.c_str());
}

BOOL CPopWndBase::InitWnd()
{
    SIZE size{};
    if (GetWndSize(&size))
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, size.cx, size.cy,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
    POINT pos{};
    if (GetWndPos(&pos))
        ::SetWindowPos(m_hWnd, ::GetTopWindow(::GetDesktopWindow()), pos.x, pos.y, 0, 0,
                       SWP_NOSIZE | SWP_NOREDRAW);
    else
        CenterWindow(::GetParent(m_hWnd));
    return TRUE;
}

void CPopWndBase::CloseWnd(int nResult)
{
    if (m_modal) {
        EndDialog(nResult);
        return;
    }
    m_container.Reset();
    if (m_siteRoot)
        m_siteRoot->Detach();
    DestroyWindow(); // may finish the object when no call into it is running
}

// ---- connections --------------------------------------------------------

BOOL CPopWndBase::AdviseElement(IUnknown* element)
{
    return SUCCEEDED(m_connections.Advise(SinkUnknown(), element)) ? TRUE : FALSE;
}

BOOL CPopWndBase::UnadviseElement(IUnknown* element)
{
    return m_connections.Unadvise(element);
}

BOOL CPopWndBase::AdviseCtrl(int id)
{
    return AdviseElement(FindCtrl(id).Get());
}

BOOL CPopWndBase::UnadviseCtrl(int id)
{
    return UnadviseElement(FindCtrl(id).Get());
}

void CPopWndBase::UnadviseAll()
{
    m_connections.UnadviseAll();
}

// ---- element helpers ----------------------------------------------------

ComPtr<Isite> CPopWndBase::FindCtrl(int id)
{
    return GetChildSite(m_container.Get(), id, TRUE);
}

void CPopWndBase::ShowCtrl(BOOL show, int id)
{
    ShowElement(FindCtrl(id).Get(), show);
}

void CPopWndBase::SetCtrlDisabled(BOOL disable, int id)
{
    SetElementDisabled(FindCtrl(id).Get(), disable);
}

void CPopWndBase::SetCtrlTextById(int id, BOOL deep, const wchar_t* text)
{
    SetElementText(GetChildSite(m_container.Get(), id, deep).Get(), text);
}

atl::CString CPopWndBase::GetResString(const wchar_t* name)
{
    return GetResourceString(m_resources.Get(), name);
}

ComPtr<IUnknown> CPopWndBase::GetResImage(const wchar_t* name)
{
    return GetResourceImage(m_resources.Get(), name);
}

ComPtr<IUnknown> CPopWndBase::FindSkinObject(int kind, const wchar_t* name)
{
    ComPtr<IUnknown> skin;
    if (!GetSkinObjectOf(m_uiEngine.Get(), kind, name, skin))
        skin.Reset();
    return skin;
}

void CPopWndBase::SetElementTextStyle(IUnknown* element, const wchar_t* name)
{
    ApplyTextStyle(m_uiEngine.Get(), element, name);
}

HRESULT CPopWndBase::CreateElement(REFCLSID clsid, REFIID iid, const wchar_t* name, ComPtr<IUnknown>& out)
{
    out.Reset();
    if (!m_uiEngine)
        return E_POINTER;
    atl::BStr key(name);
    HRESULT hr = m_uiEngine->CreateSite(clsid, iid, key.Get(), out.PutVoid());
    if (SUCCEEDED(hr) && !out)
        hr = E_FAIL;
    if (FAILED(hr))
        out.Reset();
    return hr;
}

ComPtr<Isite_control> CPopWndBase::CloneTemplate(IUnknown* templ)
{
    ComPtr<Isite_control> clone;
    if (FAILED(CreateControlFromTemplate(m_uiEngine.Get(), templ, clone.Put())))
        clone.Reset();
    return clone;
}

ComPtr<Isite> GetChildCtrl(IUnknown* parent, int id)
{
    return GetChildSite(parent, id, FALSE);
}

void ModifyElementStyle(IUnknown* element, DWORD add, DWORD remove)
{
    if (ComPtr<Isite> site = AsElement<Isite>(element))
        site->ModifyStyle(add, remove);
}

void ModifyElementStyleEx(IUnknown* element, DWORD add, DWORD remove)
{
    if (ComPtr<Isite> site = AsElement<Isite>(element))
        site->ModifyStyleEx(add, remove);
}

void ShowElement(IUnknown* element, BOOL show)
{
    if (show)
        ModifyElementStyle(element, SITE_STYLE_VISIBLE, 0);
    else
        ModifyElementStyle(element, 0, SITE_STYLE_VISIBLE);
}

void SetElementDisabled(IUnknown* element, BOOL disable)
{
    ComPtr<Isite> site = AsElement<Isite>(element);
    if (!site)
        return;
    if (disable)
        site->ModifyStyle(SITE_STYLE_DISABLED, 0);
    else
        site->ModifyStyle(0, SITE_STYLE_DISABLED);
    site->Update(0);
}

void SetElementText(IUnknown* element, const wchar_t* text)
{
    ComPtr<Isite_text> site = AsElement<Isite_text>(element);
    if (!site)
        return;
    atl::BStr value(text);
    site->SetText(value.Get());
    site->Update(1);
}

void SetElementCheck(IUnknown* element, BOOL checked)
{
    if (ComPtr<Isite_button> button = AsElement<Isite_button>(element))
        button->SetCheck(checked);
}

RECT GetElementRect(IUnknown* element)
{
    RECT rect{};
    ComPtr<Isite> site = AsElement<Isite>(element);
    if (site && FAILED(site->GetRect(&rect)))
        rect = RECT{};
    return rect;
}

void MoveElement(IUnknown* element, int left, int top, int width, int height)
{
    ComPtr<Isite> site = AsElement<Isite>(element);
    RECT rect{};
    if (!site || FAILED(site->GetRect(&rect)))
        return;
    LONG w = width == KEEP_COORD ? rect.right - rect.left : width;
    LONG h = height == KEEP_COORD ? rect.bottom - rect.top : height;
    if (left != KEEP_COORD)
        rect.left = left;
    if (top != KEEP_COORD)
        rect.top = top;
    rect.right = rect.left + w;
    rect.bottom = rect.top + h;
    site->SetRect(&rect, 1);
    site->Update(0);
}

void AddListItem(Isite_list* list, IUnknown* item)
{
    ComPtr<Isite> row = AsElement<Isite>(item);
    if (list && row)
        list->AddItem(row.Get());
}

void AddListItemAndRelayout(Isite_list* list, IUnknown* item)
{
    ComPtr<Isite> row = AsElement<Isite>(item);
    if (!list || !row)
        return;
    list->AddItem(row.Get());
    list->Relayout();
}

void RemoveListItem(Isite_list* list, IUnknown* item)
{
    ComPtr<Isite> row = AsElement<Isite>(item);
    if (!list || !row)
        return;
    list->RemoveItem(row.Get());
    list->Relayout();
}

void SetListHeader(Isite_list* list, IUnknown* header)
{
    ComPtr<Isite> site = AsElement<Isite>(header);
    if (list && site)
        list->SetHeader(site.Get());
}

void SetListAttr(IUnknown* list)
{
    if (ComPtr<Isite_attr> attr = AsElement<Isite_attr>(list))
        attr->SetAttr(2, 1, 0, 0, 0);
}

} // namespace varnolith

#pragma once
// The base of the pop-up windows: a dialog over an empty template whose
// content the framework builds from one theme XML, run modally or
// modelessly by the pop-up manager and handed back to it when it is done.
// A pop-up class derives from CPopWndImpl<T> (the event sink and this base)
// and overrides the virtual operations it needs.
//
// Lifetime: the object is finished (removed from the manager's map and
// deleted) only after the outermost call into it has returned: dialog
// messages, framework events and the manager's show and notify calls all
// count, so a pop-up may close itself from its own click or during
// WM_INITDIALOG. Everything runs on the thread that shows the window.
#include "PaviloUI/PaviloUI.h"
#include "atl/CString.h"
#include "atl/ComPtr.h"
#include "atl/DialogImpl.h"
#include "atl/DispEventSimpleImpl.h"
#include "site/AtlAdviser.h"


namespace varnolith {

// MoveElement: keep this coordinate as it is.
enum : int { KEEP_COORD = -10000 };

// The theme folder of the pop-ups' window XML files, below the suite folder.
atl::CString PopWndThemePath(const wchar_t* xmlName);

class CPopWndBase : public atl::CDialogImpl<CPopWndBase> {
public:
    explicit CPopWndBase(UINT templateId);
    virtual ~CPopWndBase();
    CPopWndBase(const CPopWndBase&) = delete;
    CPopWndBase& operator=(const CPopWndBase&) = delete;

    // The manager's show request: stores the parameters and shows the
    // window. A modeless window may already be finished when this returns:
    // the caller must not touch the object afterwards unless bModal is set.
    void SetParamsAndShow(BOOL bModal, HWND hParent, int x, int y, int nUnused1, int nUnused2,
                          BOOL bPopupStyle, __int64 llParam1, __int64 llParam2, LPCWSTR pszTitle,
                          int* pnResult);
    // The engine the window's skins, styles and elements come from; the
    // window holds its own reference.
    void SetUIEngine(PaviloUI::Isite_engine* engine) { m_uiEngine = engine; }
    // Removed from the manager's map and deleted (deferred while a call
    // into the object is running).
    void OnWndClosed();
    // From IVarnolithPopWndMgr::NotifyPopWnd.
    void Notify(UINT nCode, int nParam, __int64 llValue);
    // TRUE while a show is running or the window exists.
    bool IsOpen() const;
    // Raises the open window; FALSE when there is none.
    bool Raise();

    // Virtual operations.
    virtual BOOL ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
    virtual void OnFinalMessage(HWND hwnd);
    virtual BOOL OnSiteCreated() { return TRUE; }
    virtual int GetWndType() const { return 0; }
    virtual BOOL ShowWnd();
    virtual BOOL PreInitWnd() { return TRUE; }
    virtual BOOL InitWnd();
    virtual void GetTitleCtrlId(UINT*, BOOL*) {}
    virtual atl::CString GetXmlPath() { return atl::CString(); }
    virtual BOOL AdviseCtrls() { return TRUE; }
    virtual BOOL GetWndSize(SIZE*) { return FALSE; }
    virtual BOOL GetWndPos(POINT*) { return FALSE; }
    virtual void CloseWnd(int nResult);
    virtual void OnNotify(UINT, int, __int64) {}
    virtual void OnMouseWheel() {}

    BOOL CreateSite();
    void ApplyWndStyle(BOOL bPopupStyle);

    // Element helpers over the control container; null, 0 or "" when the
    // container, the element or the engine is missing.
    atl::ComPtr<PaviloUI::Isite> FindCtrl(int id);
    void ShowCtrl(BOOL show, int id);
    void SetCtrlDisabled(BOOL disable, int id);
    // Connects the window's sink; every connection is recorded and undone
    // before the object goes.
    BOOL AdviseCtrl(int id);
    BOOL AdviseElement(IUnknown* element);
    BOOL UnadviseCtrl(int id);
    BOOL UnadviseElement(IUnknown* element);
    void SetCtrlTextById(int id, BOOL deep, const wchar_t* text);
    atl::CString GetResString(const wchar_t* name);
    atl::ComPtr<IUnknown> GetResImage(const wchar_t* name);
    atl::ComPtr<IUnknown> FindSkinObject(int kind, const wchar_t* name);
    void SetElementTextStyle(IUnknown* element, const wchar_t* name);
    HRESULT CreateElement(REFCLSID clsid, REFIID iid, const wchar_t* name, atl::ComPtr<IUnknown>& out);
    atl::ComPtr<PaviloUI::Isite_control> CloneTemplate(IUnknown* templ);

    PaviloUI::Isite_engine* UIEngine() const { return m_uiEngine.Get(); }
    PaviloUI::Isite_list* Container() const { return m_container.Get(); }
    PaviloUI::Isite_resource* Resources() const { return m_resources.Get(); }
    bool IsInitialized() const { return m_initialized; }
    HWND Parent() const { return m_parent; }
    POINT RequestedPos() const { return POINT{m_x, m_y}; }
    BOOL PopupStyle() const { return m_popupStyle ? TRUE : FALSE; }
    const atl::CString& Title() const { return m_title; }
    __int64 Param1() const { return m_llParam1; }
    __int64 Param2() const { return m_llParam2; }

protected:
    // The window's event sink, as the framework is handed it.
    virtual IUnknown* SinkUnknown() = 0;

    // Counts one call into the object; the last one to leave finishes a
    // window that was destroyed meanwhile.
    class CallScope {
    public:
        explicit CallScope(CPopWndBase& wnd) : m_wnd(wnd) { ++m_wnd.m_calls; }
        ~CallScope() { m_wnd.LeaveCall(); }
        CallScope(const CallScope&) = delete;
        CallScope& operator=(const CallScope&) = delete;

    private:
        CPopWndBase& m_wnd;
    };

private:
    LRESULT OnInitDialog();
    void LeaveCall();
    void UnadviseAll();

    atl::ComPtr<PaviloUI::Isite_window> m_siteRoot;
    atl::ComPtr<PaviloUI::Isite_list> m_container;
    atl::ComPtr<PaviloUI::Isite_engine> m_uiEngine;
    atl::ComPtr<PaviloUI::Isite_resource> m_resources;
    bool m_initialized = false;
    bool m_modal = false;
    bool m_popupStyle = false;
    HWND m_parent = nullptr;
    int m_x = 0;
    int m_y = 0;
    int* m_result = nullptr;
    atl::CString m_title;
    __int64 m_llParam1 = 0;
    __int64 m_llParam2 = 0;

    CAtlAdviser m_connections;
    HWND m_sharedHwnd = nullptr; // what this window wrote to the shared section
    int m_calls = 0;
    bool m_showing = false;
    bool m_finishPending = false;
};

// The event sink of a pop-up (source 1, DIID_Isite_events, dispatch id 1)
// and the base. T gives
//   LONG OnSiteEvent(UINT message, WPARAM wParam, LPARAM lParam, IDispatch* sender);
// which runs as one call into the object.
template <class T>
class CPopWndImpl : public atl::IDispEventSimpleImpl<1, T, &PaviloUI::DIID_Isite_events>, public CPopWndBase {
public:
    explicit CPopWndImpl(UINT templateId) : CPopWndBase(templateId) {}

    static const atl::SinkEntry<T>* GetSinkMap()
    {
        static const atl::SinkEntry<T> entries[] = {
            {1, &PaviloUI::DIID_Isite_events, PaviloUI::DISPID_SITE_EVENT, &CPopWndImpl::OnSiteEventEntry,
             &atl::kSiteEventInfo},
            {0, nullptr, 0, nullptr, nullptr},
        };
        return entries;
    }

    LONG STDMETHODCALLTYPE OnSiteEventEntry(UINT message, WPARAM wParam, LPARAM lParam, IDispatch* sender)
    {
        CallScope scope(*this);
        return static_cast<T*>(this)->OnSiteEvent(message, wParam, lParam, sender);
    }

protected:
    IUnknown* SinkUnknown() override
    {
        return atl::IDispEventSimpleImpl<1, T, &PaviloUI::DIID_Isite_events>::SinkUnknown();
    }
};

// Element helpers that need no window. Each takes its element argument as
// a reference of its own; a null element does nothing and gives null, 0 or
// an empty result.
atl::ComPtr<PaviloUI::Isite> GetChildCtrl(IUnknown* parent, int id);
void ShowElement(IUnknown* element, BOOL show);
void SetElementDisabled(IUnknown* element, BOOL disable);
void ModifyElementStyle(IUnknown* element, DWORD add, DWORD remove);
void ModifyElementStyleEx(IUnknown* element, DWORD add, DWORD remove);
void SetElementText(IUnknown* element, const wchar_t* text);
// A button's or check box's check state; nothing for another element.
void SetElementCheck(IUnknown* element, BOOL checked);
// KEEP_COORD keeps the current left, top, width or height.
void MoveElement(IUnknown* element, int left, int top, int width, int height);
RECT GetElementRect(IUnknown* element);
template <class I>
BOOL AttachInterface(IUnknown* from, atl::ComPtr<I>& to)
{
    to = from ? atl::ComPtr<IUnknown>(from).As<I>() : atl::ComPtr<I>();
    return to ? TRUE : FALSE;
}
void AddListItem(PaviloUI::Isite_list* list, IUnknown* item);
void AddListItemAndRelayout(PaviloUI::Isite_list* list, IUnknown* item);
void RemoveListItem(PaviloUI::Isite_list* list, IUnknown* item);
void SetListHeader(PaviloUI::Isite_list* list, IUnknown* header);
void SetListAttr(IUnknown* list);

} // namespace varnolith

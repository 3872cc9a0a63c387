#pragma once
// The frame every modal dialog of the cleanup page shares: an event sink
// (source 1, DIID_Isite_events, dispatch id 1) and a dialog over one of the
// empty templates, whose content the framework builds from the dialog's
// window XML. The dialog class T derives from CSiteDialogFrame<T> and gives
//   static const wchar_t* XmlName();  // a file of the dialogs' theme folder
//   static int ContainerId();         // direct child of the root; 0: none
// and may hide any of the hooks below (defaults in brackets):
//   const wchar_t* WindowText()   the window text ["Corvane"; null: none]
//   bool RegistersResources()     register the table for the window [true]
//   BOOL FetchControls()          typed elements; FALSE fails the build [TRUE]
//   void AdviseControls()         connect the clickable elements [none]
//   void FillContent()            after a successful build [nothing]
//   void OnClick(WORD id, IDispatch* sender)   a click [nothing]
//   INT_PTR CloseResult()         what WM_CLOSE ends with [IDCANCEL]
//   PaviloUI::Isite_list* WheelList()  the list WM_MOUSEWHEEL scrolls [none]
//   void OnTeardown()             at WM_DESTROY, before the frame's teardown
// The framework engine is the one the caller gives (SetUIEngine) or, without
// one, the main page's when there is a page; a dialog that registers no
// resources builds without any. Everything runs on the thread of the modal loop.
#include "PaviloUI/PaviloUI.h"
#include "atl/BStr.h"
#include "atl/CString.h"
#include "atl/ComPtr.h"
#include "atl/DialogImpl.h"
#include "atl/DispEventSimpleImpl.h"
#include "core/util/SuiteFolder.h"
#include "site/AtlAdviser.h"
#include "site/DialogEngine.h"
#include "site/OpenSiteDialogs.h"
#include "site/PaviloObjectCreator.h"
#include "site/SiteCalls.h"
#include "site/SiteLookup.h"
#include "site/ThemePath.h"


namespace varnolith {

// Window style changes of the frame: the caption goes (WS_CAPTION) and the
// low bits 0x0000C000 come, as the design gives them; they name no Win32
// window style (the system menu, WS_SYSMENU, is not added).
enum : DWORD {
    SITE_DIALOG_REMOVED_STYLE = 0x00C00000,
    SITE_DIALOG_ADDED_STYLE = 0x0000C000,
};

// The theme folder of the dialogs' window XML files, below the suite folder.
inline const wchar_t* const kDialogThemeFolder = L"Config\\newui\\themes\\default\\Varnolith\\";

template <class T>
class CSiteDialogFrame : public atl::IDispEventSimpleImpl<1, T, &PaviloUI::DIID_Isite_events>,
                         public atl::CDialogImpl<T> {
public:
    explicit CSiteDialogFrame(UINT templateId) : atl::CDialogImpl<T>(templateId) {}
    ~CSiteDialogFrame() { TeardownSite(); }

    static const atl::SinkEntry<T>* GetSinkMap()
    {
        static const atl::SinkEntry<T> entries[] = {
            {1, &PaviloUI::DIID_Isite_events, PaviloUI::DISPID_SITE_EVENT, &CSiteDialogFrame::OnSiteEvent,
             &atl::kSiteEventInfo},
            {0, nullptr, 0, nullptr, nullptr},
        };
        return entries;
    }

    // Only clicks (WM_COMMAND, high word 0) reach OnClick; the answer is 0.
    LONG STDMETHODCALLTYPE OnSiteEvent(UINT message, WPARAM wParam, LPARAM, IDispatch* sender)
    {
        if (message == WM_COMMAND && HIWORD(wParam) == 0)
            Self()->OnClick(LOWORD(wParam), sender);
        return 0;
    }

    BOOL ProcessWindowMessage(HWND, UINT msg, WPARAM, LPARAM, LRESULT& result)
    {
        switch (msg) {
        case WM_INITDIALOG:
            result = OnInitDialog();
            return TRUE;
        case WM_DESTROY:
            ForgetOpenSiteDialog(this->m_hWnd);
            Self()->OnTeardown();
            TeardownSite();
            result = 0;
            return TRUE;
        case WM_CLOSE:
            this->EndDialog(Self()->CloseResult());
            result = 0;
            return TRUE;
        case WM_MOUSEWHEEL:
            if (PaviloUI::Isite_list* list = Self()->WheelList()) {
                list->OnMouseWheel();
                result = 1;
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
        }
    }

    // Hooks (see the top of this file).
    const wchar_t* WindowText() const { return L"Corvane"; }
    bool RegistersResources() const { return true; }
    BOOL FetchControls() { return TRUE; }
    void AdviseControls() {}
    void FillContent() {}
    void OnClick(WORD, IDispatch*) {}
    INT_PTR CloseResult() const { return IDCANCEL; }
    PaviloUI::Isite_list* WheelList() const { return nullptr; }
    void OnTeardown() {}

    bool IsBuilt() const { return m_built; }

    // The engine the dialog builds with, held until the dialog goes; null
    // leaves it to the main page's.
    void SetUIEngine(PaviloUI::Isite_engine* engine) { m_uiEngine = engine; }

protected:
    // Connects the dialog's sink to element and keeps the cookie in the
    // element's user data too; teardown undoes it.
    BOOL AdviseElement(IUnknown* element)
    {
        atl::ComPtr<PaviloUI::Isite> site = element ? atl::ComPtr<IUnknown>(element).As<PaviloUI::Isite>()
                                                    : atl::ComPtr<PaviloUI::Isite>();
        if (!site || FAILED(m_advised.Advise(this->SinkUnknown(), site.Get())))
            return FALSE;
        site->SetUserData(m_advised.LastCookie());
        return TRUE;
    }

    // Disconnects element; nothing for an element this dialog did not connect.
    BOOL UnadviseElement(IUnknown* element) { return m_advised.Unadvise(element); }

    PaviloUI::Isite_engine* UIEngine() const
    {
        if (m_uiEngine)
            return m_uiEngine.Get();
        return DefaultDialogEngine();
    }

    atl::ComPtr<PaviloUI::Isite_window> m_window;
    atl::ComPtr<PaviloUI::Isite> m_root;
    atl::ComPtr<PaviloUI::Isite_resource> m_resources;
    atl::ComPtr<PaviloUI::Isite_panel> m_container;

private:
    T* Self() { return static_cast<T*>(this); }

    LRESULT OnInitDialog()
    {
        HWND hwnd = this->m_hWnd;
        NoteOpenSiteDialog(hwnd);
        LONG_PTR style = ::GetWindowLongPtrW(hwnd, GWL_STYLE);
        ::SetWindowLongPtrW(hwnd, GWL_STYLE, (style & ~static_cast<LONG_PTR>(SITE_DIALOG_REMOVED_STYLE)) |
                                                 SITE_DIALOG_ADDED_STYLE);
        if (const wchar_t* text = Self()->WindowText())
            ::SetWindowTextW(hwnd, text);
        m_built = BuildSite();
        if (!m_built)
            return FALSE; // stays without content until it is closed
        Self()->FillContent();
        this->CenterWindow();
        return TRUE;
    }

    bool BuildSite()
    {
        PaviloUI::Isite_engine* engine = Self()->RegistersResources() ? UIEngine() : nullptr;
        if (!engine && Self()->RegistersResources())
            return false;
        atl::CString path = GetSuiteInstallFolder() + kDialogThemeFolder + T::XmlName();
        if (!IsThemeFileValid(path.c_str()))
            return false;
        atl::ComPtr<PaviloUI::Isite_loader> loader;
        if (FAILED(PaviloObjectCreator(loader.PutVoid()).CreateLoader()) || !loader)
            return false;
        atl::BStr file(path.c_str());
        if (FAILED(loader->CreateOnWindow(file.Get(), this->m_hWnd, 0, m_window.Put())) || !m_window)
            return false;
        this->KeepGuardOutermost();
        if (FAILED(m_window->GetRootSite(m_root.Put())) || !m_root)
            return false;
        if (T::ContainerId() != 0) {
            m_container = GetChildPanel(m_root.Get(), T::ContainerId(), FALSE);
            if (!m_container)
                return false;
        }
        if (FAILED(PaviloObjectCreator(m_resources.PutVoid()).CreateResource()) || !m_resources)
            return false;
        if (FAILED(m_resources->Load(0, file.Get()))) {
            m_resources.Reset();
            return false;
        }
        if (Self()->RegistersResources())
            RegisterResources(engine);
        if (!Self()->FetchControls())
            return false;
        Self()->AdviseControls();
        return true;
    }

    void RegisterResources(PaviloUI::Isite_engine* engine)
    {
        atl::ComPtr<PaviloUI::Isite_registry> registry;
        if (FAILED(engine->GetRegistry(registry.Put())) || !registry)
            return;
        if (FAILED(registry->Register(this->m_hWnd, m_resources.Get())))
            return;
        // Unregistered later through the same registry with the same handle,
        // even when the window is gone by then.
        m_registry = registry;
        m_registeredHwnd = this->m_hWnd;
    }

    // Undoes the connections, releases the framework objects, unregisters
    // the table. Safe to run more than once.
    void TeardownSite()
    {
        m_advised.UnadviseAll();
        m_container.Reset();
        m_root.Reset();
        m_window.Reset();
        m_resources.Reset();
        if (m_registry) {
            m_registry->Unregister(m_registeredHwnd);
            m_registry.Reset();
            m_registeredHwnd = nullptr;
        }
    }

    CAtlAdviser m_advised;
    atl::ComPtr<PaviloUI::Isite_engine> m_uiEngine;
    atl::ComPtr<PaviloUI::Isite_registry> m_registry;
    HWND m_registeredHwnd = nullptr;
    bool m_built = false;
};

} // namespace varnolith

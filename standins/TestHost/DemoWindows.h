#pragma once
// The library's windows as the suite shows them: the cleanup page in a host
// window of its own (CreateSiteUIPage), and the reminder window through the
// pop-up manager (CreateInterface). "VarnolithHost.exe page" and
// "VarnolithHost.exe reminder" keep them up for a person; the tour scripts them.
#include "Framework.h"

#include "IVarnolithPopWndMgr.h"
#include "ISiteUIPage.h"

#include <functional>
#include <map>
#include <string>

namespace host {

// The framework's ready hook for the windows the library builds: records
// the last window of each window XML (file name, any case) and runs the
// script given for it, on the window's thread.
class ReadyWatch {
public:
    explicit ReadyWatch(const Framework& framework);
    ~ReadyWatch();
    ReadyWatch(const ReadyWatch&) = delete;
    ReadyWatch& operator=(const ReadyWatch&) = delete;

    void OnReady(const std::wstring& xmlName, std::function<void(HWND)> fn);
    void Clear(const std::wstring& xmlName);
    // The last window of xmlName that became ready, while it is a window.
    HWND Last(const std::wstring& xmlName) const;

private:
    static void __stdcall Ready(HWND hwnd, const wchar_t* xmlPath, void* context);

    const Framework& m_framework;
    std::map<std::wstring, std::function<void(HWND)>> m_scripts;
    std::map<std::wstring, HWND> m_last;
};

// The page's host: a top-level window the size the page's window file gives,
// a host element on it, the framework's engine and the page.
class PageWindow {
public:
    PageWindow(const Framework& framework, HMODULE library);
    ~PageWindow();
    PageWindow(const PageWindow&) = delete;
    PageWindow& operator=(const PageWindow&) = delete;

    // FALSE with the reason in error.
    bool Create(std::wstring& error);
    HWND Window() const { return m_hwnd; }
    // The page's root element (the host element's first child).
    PvNode PageRoot() const;
    // Asks the page whether it may go (it asks the person while the engine
    // works), then destroys it and the window; FALSE when it stays.
    bool Close();

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    void DestroyPage();

    const Framework& m_framework;
    HMODULE m_library;
    HWND m_hwnd = nullptr;
    atl::ComPtr<PaviloUI::Isite_window> m_site;
    atl::ComPtr<PaviloUI::Isite> m_root;
    atl::ComPtr<PaviloUI::Isite> m_hostElement;
    atl::ComPtr<PaviloUI::Isite_engine> m_engine;
    ISiteUIPage* m_page = nullptr;
};

// The pop-up manager with the framework's engine, as a suite component
// holds it; Uninit when it goes.
class PopupManager {
public:
    PopupManager(const Framework& framework, HMODULE library);
    ~PopupManager();
    PopupManager(const PopupManager&) = delete;
    PopupManager& operator=(const PopupManager&) = delete;

    bool Init(std::wstring& error);
    IVarnolithPopWndMgr* Get() const { return m_manager.Get(); }
    // ShowPopWnd of the modeless reminder window at its default place.
    bool ShowReminder(std::wstring& error);

private:
    const Framework& m_framework;
    HMODULE m_library;
    atl::ComPtr<PaviloUI::Isite_engine> m_engine;
    atl::ComPtr<IVarnolithPopWndMgr> m_manager;
    bool m_initialised = false;
};

// Dispatches messages until done() holds or ms have passed; done()'s last answer.
bool PumpUntil(const std::function<bool()>& done, DWORD ms);

// "page" and "reminder": the window until a person closes it. 0 when it was
// shown and closed, 2 when it cannot be built.
int RunPage(const Framework& framework, HMODULE library);
int RunReminder(const Framework& framework, HMODULE library);

} // namespace host

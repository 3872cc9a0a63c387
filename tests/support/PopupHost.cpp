/*
 * Loads the library, creates the pop-up manager and answers pop-ups by script. The framework's
 * ready hook calls Ready, which counts the window, remembers it and runs the script filed under
 * its lower-case file name. ShowModal blocks in the pop-up's own loop, and a timer dispatched by
 * that loop runs Watchdog, which reaches the host through g_host.
 */
#include "PopupHost.h"

#include "PaviloTest.h"

namespace vntest {

namespace {

PopupHost* g_host = nullptr; // the host whose watchdog runs

std::wstring FileNameOf(const std::wstring& path)
{
    size_t slash = path.find_last_of(L"\\/");
    // Paths and bare names meet in one key: C:\x\ConfirmWindow.xml and confirmwindow.xml both give
    // confirmwindow.xml.
    return Lower(slash == std::wstring::npos ? path : path.substr(slash + 1));
}

} // namespace

PopupHost::PopupHost(const std::wstring& libraryPath) : m_library(libraryPath)
{
    m_createInterface = m_library.Export<PFN_CreateInterface>("CreateInterface");
    PvTest_SetReadyHook(&PopupHost::Ready, this);
}

PopupHost::~PopupHost()
{
    // The hook holds a raw pointer to this object, so it must be cleared before the object goes.
    PvTest_SetReadyHook(nullptr, nullptr);
}

atl::ComPtr<IVarnolithPopWndMgr> PopupHost::CreateManager(HRESULT* hr)
{
    atl::ComPtr<IVarnolithPopWndMgr> manager;
    HRESULT result = m_createInterface ? m_createInterface(IID_IVarnolithPopWndMgr, manager.PutVoid()) : E_FAIL;
    if (hr)
        *hr = result;
    return manager;
}

void PopupHost::OnReady(const std::wstring& xmlName, std::function<void(HWND)> fn)
{
    m_scripts[Lower(xmlName)] = std::move(fn);
}

int PopupHost::ReadyCount(const std::wstring& xmlName) const
{
    auto it = m_readyCount.find(Lower(xmlName));
    return it == m_readyCount.end() ? 0 : it->second;
}

HWND PopupHost::LastReady(const std::wstring& xmlName) const
{
    auto it = m_lastReady.find(Lower(xmlName));
    return it == m_lastReady.end() ? nullptr : it->second;
}

void __stdcall PopupHost::Ready(HWND hwnd, const wchar_t* xmlPath, void* context)
{
    auto* self = static_cast<PopupHost*>(context);
    std::wstring name = FileNameOf(xmlPath ? xmlPath : L"");
    ++self->m_readyCount[name];
    self->m_lastReady[name] = hwnd;
    auto it = self->m_scripts.find(name);
    if (it != self->m_scripts.end() && it->second) {
        std::function<void(HWND)> fn = it->second; // the script may replace itself
        fn(hwnd);
    }
}

void CALLBACK PopupHost::Watchdog(HWND, UINT, UINT_PTR, DWORD)
{
    if (!g_host)
        return;
    g_host->m_timedOut = true;
    // WM_CLOSE goes to the last ready window of each XML name if it still exists, and again at
    // each further tick until ShowModal kills the timer.
    for (const auto& last : g_host->m_lastReady)
        if (::IsWindow(last.second))
            ::PostMessageW(last.second, WM_CLOSE, 0, 0);
}

HRESULT PopupHost::ShowModal(IVarnolithPopWndMgr* manager, UINT type, __int64 llParam1, BOOL popupStyle,
                             const wchar_t* title, int* result, DWORD ms, __int64 llParam2, HWND parent)
{
    m_timedOut = false;
    g_host = this;
    // With no window the system picks the timer id, so the returned value is the one to kill.
    UINT_PTR timer = ::SetTimer(nullptr, 0, ms, &PopupHost::Watchdog);
    HRESULT hr = manager->ShowPopWnd(type, parent, 0, 0, 0, 0, llParam1, llParam2, popupStyle, TRUE, FALSE, title,
                                     result);
    ::KillTimer(nullptr, timer);
    g_host = nullptr;
    return hr;
}

} // namespace vntest

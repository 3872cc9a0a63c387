#pragma once
// The pop-up host of the tests: the library loaded from a suite folder as a
// suite component loads it, the pop-up manager from CreateInterface, and
// scripts that answer the pop-ups when their windows are ready (the
// framework stand-in's ready hook, keyed by the window XML's file name).
// Everything runs on the test's thread; modal pop-ups run their loop inside
// ShowPopWnd, so a watchdog closes a pop-up a script failed to end.
#include "IVarnolithPopWndMgr.h"
#include "SuiteTest.h"
#include "atl/ComPtr.h"

#include <functional>
#include <map>
#include <string>

namespace vntest {

class PopupHost {
public:
    explicit PopupHost(const std::wstring& libraryPath = LibraryPath());
    ~PopupHost();
    PopupHost(const PopupHost&) = delete;
    PopupHost& operator=(const PopupHost&) = delete;

    bool Ok() const { return m_library && m_createInterface; }
    const LoadedModule& Library() const { return m_library; }

    // One CreateInterface call for the manager; its HRESULT in *hr.
    atl::ComPtr<IVarnolithPopWndMgr> CreateManager(HRESULT* hr = nullptr);

    // fn runs when a window built from xmlName (file name, any case) is ready.
    void OnReady(const std::wstring& xmlName, std::function<void(HWND)> fn);
    void ClearScripts() { m_scripts.clear(); }
    // How many windows of xmlName became ready, and the last of them.
    int ReadyCount(const std::wstring& xmlName) const;
    HWND LastReady(const std::wstring& xmlName) const;

    // A modal show the watchdog ends (WM_CLOSE to the last ready window)
    // after ms; timedOut tells whether it had to.
    HRESULT ShowModal(IVarnolithPopWndMgr* manager, UINT type, __int64 llParam1, BOOL popupStyle,
                      const wchar_t* title, int* result, DWORD ms = 20000, __int64 llParam2 = 0,
                      HWND parent = nullptr);
    bool TimedOut() const { return m_timedOut; }

private:
    static void __stdcall Ready(HWND hwnd, const wchar_t* xmlPath, void* context);
    static void CALLBACK Watchdog(HWND, UINT, UINT_PTR, DWORD);

    LoadedModule m_library;
    PFN_CreateInterface m_createInterface = nullptr;
    std::map<std::wstring, std::function<void(HWND)>> m_scripts;
    std::map<std::wstring, int> m_readyCount;
    std::map<std::wstring, HWND> m_lastReady;
    bool m_timedOut = false;
};

} // namespace vntest

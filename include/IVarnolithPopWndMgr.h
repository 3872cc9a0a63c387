#pragma once
// The pop-up manager that CreateInterface hands out for
// IID_IVarnolithPopWndMgr: suite components open the library's stand-alone
// pop-up windows through it. One manager per process; every operation runs
// on the caller's thread, and the windows belong to the thread that shows
// them.
#include "VarnolithExports.h" // IID_IVarnolithPopWndMgr

#include <stddef.h>

// Pop-up types (there is no type 4).
enum POPWND_TYPE : UINT {
    POPWND_MINI      = 1, // the bottom-right reminder window, modeless
    POPWND_DETAIL    = 2, // software detail, modal
    POPWND_DELETED   = 3, // cleanup history, modal
    POPWND_CONFIRM   = 5, // confirmation, modal
    POPWND_WARNEXIT  = 6, // exit warning, modal
    POPWND_CLEANFAIL = 7, // failed removals, modal
};

// Results a modal pop-up writes to the caller's int: IDOK 1, IDCANCEL 2,
// 0 from the detail window's close button, -1 when the dialog could not be
// made, and:
enum : int { POPWND_RESULT_IGNORE = 0x1001 };

// The one notification code in use (to POPWND_CONFIRM).
enum : UINT { POPWND_NOTIFY_COMPACT = 2000 };

// Init's failures.
enum : HRESULT {
    POPWND_E_NO_ENGINE   = static_cast<HRESULT>(0x80004006), // no framework engine
    POPWND_E_THEME_UI    = static_cast<HRESULT>(0x80004007), // compiled-theme step without engine
    POPWND_E_THEME_XML   = static_cast<HRESULT>(0x80004008), // XML-theme step
    POPWND_E_NO_PROXY    = static_cast<HRESULT>(0x80004009), // the framework's proxy cannot be bound
};

// Owned by the caller of GetWndInfo; only hWnd is written.
struct PopWndInfo {
    BYTE callerData[8];
    HWND hWnd; // offset 8
};
static_assert(offsetof(PopWndInfo, hWnd) == 8, "hWnd sits at offset 8");

struct IVarnolithPopWndMgr : IUnknown {
    // pUIEngine: the host's framework engine, or null to have the manager
    // load the framework itself. pszFrom (may be null) becomes the
    // statistics source. S_OK, or one of POPWND_E_*.
    virtual HRESULT STDMETHODCALLTYPE Init(IUnknown* pUIEngine, LPCWSTR pszFrom) = 0;
    virtual HRESULT STDMETHODCALLTYPE Uninit() = 0;
    // x, y: a screen position for the reminder window; llParam1/2: what the
    // type needs; bBringToTop: raise an open reminder window instead.
    // pnResult (may be null) receives a modal window's result. S_OK, or
    // E_NOTIMPL for a type without a window.
    virtual HRESULT STDMETHODCALLTYPE ShowPopWnd(UINT nType, HWND hParent, int x, int y, int nUnused1,
                                                 int nUnused2, __int64 llParam1, __int64 llParam2,
                                                 BOOL bPopupStyle, BOOL bModal, BOOL bBringToTop,
                                                 LPCWSTR pszTitle, int* pnResult) = 0;
    // POPWND_MINI: the handle of the last modeless pop-up of any process.
    virtual HRESULT STDMETHODCALLTYPE GetWndInfo(UINT nType, PopWndInfo* pInfo) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved(int a, int b) = 0; // S_OK
    virtual HRESULT STDMETHODCALLTYPE NotifyPopWnd(UINT nType, UINT nCode, int nParam, __int64 llValue) = 0;
};

__CRT_UUID_DECL(IVarnolithPopWndMgr, 0x63883EEF, 0x6BB4, 0x4BE4, 0x8A, 0x1F, 0x40, 0x77, 0x4F, 0x72, 0x8C, 0xD7)

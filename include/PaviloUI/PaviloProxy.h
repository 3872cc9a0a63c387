#pragma once
// The UI framework's proxy library PaviloProxy.dll (Utils\ of the suite) as
// the library calls it. Its objects are plain abstract classes without
// reference counting; the library never frees them.
//
// Operation positions are exact (position 0 is the first entry of the
// operation table). The position of IPaviloMsgBox::Show is not published by
// the suite; this header puts it first.
#include "VarnolithAbi.h"

// The proxy object of GetPaviloProxy.
struct IPaviloProxy {
    VN_RESERVED_SLOT(0)
    VN_RESERVED_SLOT(1)
    VN_RESERVED_SLOT(2)
    VN_RESERVED_SLOT(3)
    virtual HRESULT VN_METHOD Init(IUnknown* uiEngine) = 0; // 4
    VN_RESERVED_SLOT(5)
    VN_RESERVED_SLOT(6)
    VN_RESERVED_SLOT(7)
    // Fills buffer (size characters) with the framework's work folder.
    virtual HRESULT VN_METHOD GetWorkDir(wchar_t* buffer, int size) = 0; // 8
    virtual struct IPaviloMsgBox* VN_METHOD GetMsgBox() = 0;           // 9
};

// The suite's message box. The result is the id of the button pressed
// (IDOK, IDCANCEL, ...); the flags are those of MessageBox.
struct IPaviloMsgBox {
    virtual int VN_METHOD Show(HWND owner, LPCWSTR text, LPCWSTR caption, UINT flags, int reserved1,
                               int reserved2, int reserved3) = 0; // 0
};

// The customisation object of GetTarnisCustomizine; the pop-up manager calls
// its fourth operation once with 0.
struct ITarnisCustomizine {
    VN_RESERVED_SLOT(0)
    VN_RESERVED_SLOT(1)
    VN_RESERVED_SLOT(2)
    virtual HRESULT VN_METHOD Apply(int value) = 0; // 3
};

// Exports of PaviloProxy.dll, bound by name. GetMiniUICompatible and
// GetChangeSkinManager return objects the library only tests for null.
typedef IPaviloProxy*(VN_API* PFN_GetPaviloProxy)();
typedef void*(VN_API* PFN_GetMiniUICompatible)();
typedef void*(VN_API* PFN_GetChangeSkinManager)();
typedef ITarnisCustomizine*(VN_API* PFN_GetTarnisCustomizine)();

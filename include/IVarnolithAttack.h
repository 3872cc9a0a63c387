#pragma once
// The software-list service that CreateInterface hands out for
// IID_IVarnolithAttack: other suite processes have programs marked or
// cleaned by key, without any window. One caller at a time.
#include "VarnolithExports.h" // IID_IVarnolithAttack

enum : HRESULT {
    VARNOLITH_E_REFUSED      = static_cast<HRESULT>(0x80004006), // Init: the calling program is not trusted;
                                                                 // requests: the engine failed
    VARNOLITH_E_NO_ENGINE    = static_cast<HRESULT>(0x80004007), // Init: the engine cannot be loaded
};

struct IVarnolithAttack : IUnknown {
    // source: the caller's statistics source (null keeps the one held).
    virtual HRESULT STDMETHODCALLTYPE Init(const wchar_t* source) = 0;
    virtual HRESULT STDMETHODCALLTYPE Uninit() = 0;
    virtual HRESULT STDMETHODCALLTYPE MarkKeys(const wchar_t** keys, int count) = 0;
    virtual HRESULT STDMETHODCALLTYPE CleanKeys(const wchar_t** keys, int count) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved1(DWORD a, DWORD b) = 0;                          // S_OK
    virtual HRESULT STDMETHODCALLTYPE Reserved2(DWORD a, DWORD b) = 0;                          // S_OK
    virtual HRESULT STDMETHODCALLTYPE Reserved3(DWORD a, DWORD b, DWORD c, DWORD d, DWORD e) = 0; // 0
};

__CRT_UUID_DECL(IVarnolithAttack, 0xAA3C9C00, 0xC061, 0x4AF7, 0xAF, 0x0F, 0xA6, 0x34, 0xDC, 0x9F, 0x23, 0xA7)

#pragma once
// The four exports of Varnolith.dll (ordinals 1 to 4) and the identifiers
// CreateInterface accepts.
#include "VarnolithAbi.h"

namespace PaviloUI { struct Isite_engine; }
struct ISiteUIPage;
struct IVarnolithScanner;
struct ITarnisExaminPluginFactory;

inline constexpr GUID IID_IVarnolithPopWndMgr =
    {0x63883EEF, 0x6BB4, 0x4BE4, {0x8A, 0x1F, 0x40, 0x77, 0x4F, 0x72, 0x8C, 0xD7}};
inline constexpr GUID IID_IVarnolithAttack =
    {0xAA3C9C00, 0xC061, 0x4AF7, {0xAF, 0x0F, 0xA6, 0x34, 0xDC, 0x9F, 0x23, 0xA7}};

enum : WORD {
    VARNOLITH_ORDINAL_CreateVarnolithScanner = 1,
    VARNOLITH_ORDINAL_CreateInterface        = 2,
    VARNOLITH_ORDINAL_CreatePluginFactory    = 3,
    VARNOLITH_ORDINAL_CreateSiteUIPage       = 4,
};

extern "C" {
IVarnolithScanner* VN_API CreateVarnolithScanner();
// The library defines it taking the identifier by pointer (the same ABI),
// so that a null identifier is answered rather than read.
#ifndef VARNOLITH_DEFINES_CREATEINTERFACE
HRESULT VN_API CreateInterface(REFIID iid, void** out);
#endif
ITarnisExaminPluginFactory* VN_API CreatePluginFactory();
ISiteUIPage* VN_API CreateSiteUIPage(PaviloUI::Isite_engine* engine, IUnknown* hostElement,
                                     INT_PTR hostValue);
}

typedef IVarnolithScanner*(VN_API* PFN_CreateVarnolithScanner)();
typedef HRESULT(VN_API* PFN_CreateInterface)(REFIID iid, void** out);
typedef ITarnisExaminPluginFactory*(VN_API* PFN_CreatePluginFactory)();
typedef ISiteUIPage*(VN_API* PFN_CreateSiteUIPage)(PaviloUI::Isite_engine* engine,
                                                  IUnknown* hostElement, INT_PTR hostValue);

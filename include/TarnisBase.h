#pragma once
// TarnisBase.dll, the suite's base library, as the library calls it: the file
// rating entry of its export table and the file-information object.
#include "TarnisExportTable.h"

enum : int { TARNISBASE_FN_TRUSTLEVEL = 11 };

// Trust levels a rating writes. Only TARNIS_TRUST_REFUSED has a meaning here.
enum : int {
    TARNIS_TRUST_NONE    = -1, // before a rating
    TARNIS_TRUST_SIGNED  = 1,
    TARNIS_TRUST_REFUSED = 3,
    TARNIS_TRUST_KNOWN   = 4,
};

// Table entry 11: writes the file's level; FALSE when it cannot rate it.
typedef BOOL(VN_API* PFN_TarnisTrustLevel)(const wchar_t* path, int* level);

// Made by CreateObject. Operations the library never calls keep their slots.
struct ITarnisFileInfo : IUnknown {
    virtual BOOL STDMETHODCALLTYPE Open(const wchar_t* path, int flags) = 0; // 3
    VN_RESERVED_SLOT(4)
    VN_RESERVED_SLOT(5)
    VN_RESERVED_SLOT(6)
    VN_RESERVED_SLOT(7)
    VN_RESERVED_SLOT(8)
    VN_RESERVED_SLOT(9)
    VN_RESERVED_SLOT(10)
    VN_RESERVED_SLOT(11)
    VN_RESERVED_SLOT(12)
    VN_RESERVED_SLOT(13)
    VN_RESERVED_SLOT(14)
    VN_RESERVED_SLOT(15)
    VN_RESERVED_SLOT(16)
    VN_RESERVED_SLOT(17)
    VN_RESERVED_SLOT(18)
    VN_RESERVED_SLOT(19)
    VN_RESERVED_SLOT(20)
    virtual BOOL STDMETHODCALLTYPE GetProperty(int id, DWORD* value) = 0; // 21
};

VN_DEFINE_IID(ITarnisFileInfo, IID_ITarnisFileInfo,
              0x6066F80A, 0x4B6D, 0x4D49, 0xB5, 0xDC, 0xDB, 0x9D, 0x1D, 0xD0, 0x72, 0x53)

// Properties the rating falls back on, with the bits tested in each.
enum : int {
    TARNIS_FILEPROP_REFUSAL   = 3, // bits 8-11 == 3: refused
    TARNIS_FILEPROP_SIGNATURE = 4, // bits 12-15 == 2 or 3: level 1
    TARNIS_FILEPROP_KNOWN     = 5, // bits 16-19 == 3: level 4
};

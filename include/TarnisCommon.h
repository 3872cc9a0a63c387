#pragma once
// TarnisCommon.dll as the library calls it. Its objects are plain abstract
// classes that nobody counts or releases; positions are exact.
#include "VarnolithAbi.h"

struct ITarnisCommonInfo {
    VN_RESERVED_SLOT(0)
    VN_RESERVED_SLOT(1)
    // Fills buffer with at most size characters, 0 included.
    virtual void VN_METHOD GetMachineId(wchar_t* buffer, int size) = 0; // 2
    VN_RESERVED_SLOT(3)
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
    // Asks the suite to restart the machine; the result is not used.
    virtual HRESULT VN_METHOD RequestRestart() = 0; // 14
};

struct ITarnisCommon {
    virtual ITarnisCommonInfo* VN_METHOD GetInfo() = 0; // 0
};

// Exports, bound by name. Only GetTarnisCommonInstance is called; the other
// four are resolved and kept.
typedef ITarnisCommon*(VN_API* PFN_GetTarnisCommonInstance)();
typedef void*(VN_API* PFN_TarnisCommonExport)();

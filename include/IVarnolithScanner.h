#pragma once
// The scanner that CreateVarnolithScanner hands out: counts the rogue,
// bundle-installed, plug-in and rarely used software without a window.
// A plain abstract class (no IUnknown); Release destroys it.
#include "VarnolithAbi.h"
#include <oaidl.h>

// Called when a scan is over, with the number of rarely used programs: on
// the thread that made the scanner (normal mode), on the engine's thread
// (health-check mode).
typedef void(VN_API* ScanCompleteCallback)(int rarelyUsedCount);

// Kinds of IVarnolithScanner::GetInfo. Kind 4 sets the value's data word to
// 2 and leaves its type alone.
enum : int {
    SCANINFO_TOTAL_SIZE  = 1, // VT_BSTR, bytes in decimal; the caller frees it
    SCANINFO_FOUND_COUNT = 2, // VT_INT: rogue + bundle-installed + plug-in + rarely used
    SCANINFO_KEYS        = 5, // VT_BSTR, every counted key followed by "|"; the caller frees it
};

struct IVarnolithScanner {
    // Starts a scan (exam: the health-check examination, which writes *result
    // when it is over). 1 when the engine cannot be loaded, else 0. In normal
    // mode the caller's thread must pump messages until the callback comes.
    virtual int VN_METHOD Start(int* result, BOOL exam) = 0;
    virtual int VN_METHOD StopExamine() = 0;
    virtual HRESULT VN_METHOD GetInfo(int kind, VARIANT* value) = 0;
    // op must be ENG_OP_SCAN (100), else E_NOTIMPL.
    virtual HRESULT VN_METHOD Stop(int op, int reserved) = 0;
    // A null callback removes it.
    virtual HRESULT VN_METHOD SetCallback(ScanCompleteCallback callback) = 0;
    // Stops the engine, lets it go and destroys the scanner.
    virtual int VN_METHOD Release() = 0;
};

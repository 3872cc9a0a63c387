#pragma once
// The cleanup engine VarnolithEng.dll as the library calls it.
// Export: HRESULT VN_API CreateInterface(REFIID iid, void** out).
#include "VarnolithAbi.h"
#include <oaidl.h>

// ---- commands, modes, controls, events, errors ---------------------------
enum : int {
    ENG_CMD_SCAN  = 0x168, // p1, p2: 0
    ENG_CMD_CLEAN = 0x169, // p1: address of a key-text array, p2: count
    ENG_CMD_MARK  = 0x16A, // p1: address of a key-text array, p2: count
};

enum : int {
    ENG_MODE_ASYNC = 1, // returns at once, events follow on engine threads
    ENG_MODE_SYNC  = 2, // returns after its events
};

enum : int {
    ENG_CTRL_SET_DEFAULT = 1, // p1: key text, p2: class code text; S_OK when done
    ENG_CTRL_STATS       = 2, // p1: statistics text, p2: 0
    ENG_CTRL_HOMEPAGE    = 3, // p1: flag, p2: address text; or 0, 0
};

enum : int {
    ENG_OP_SCAN         = 100, // OnBegin/OnEnd of a scan; OnSoftItem: found
    ENG_OP_CLEAN        = 101, // OnBegin/OnEnd of a clean
    ENG_OP_ITEM_REMOVED = 102, // OnEnd: key text in p1's low half
    ENG_OP_ITEM_DONE    = 103, // OnSoftItem: one program's clean is over
};

enum : int {
    ENG_ERR_CONFIG_DAMAGED = 1,
    ENG_ERR_BAPI_INIT      = 2,
    ENG_ERR_CONF_INIT      = 3,
    ENG_ERR_DATA_INIT      = 4,
};

// Program kind and clean outcome of an item.
enum : int {
    SOFTKIND_NORMAL      = 1,
    SOFTKIND_UNSUPPORTED = 2,
};
enum : int {
    SOFTSTATE_FAIL_FIRST = 3,
    SOFTSTATE_FAIL_LAST  = 19,
};

// Item properties read through IVarnolithSoftItem::GetProperty.
enum SOFTPROP : int {
    SOFTPROP_URL              = 1,
    SOFTPROP_CLASS_ID         = 2,
    SOFTPROP_CLASS_NAME       = 3,
    SOFTPROP_CLASS_ORDER      = 4,
    SOFTPROP_IS_DEFAULT       = 5,
    SOFTPROP_CAN_BE_DEFAULT   = 6,
    SOFTPROP_BUNDLED          = 7,
    SOFTPROP_ROGUE            = 8,
    SOFTPROP_INSTALLED        = 9,
    SOFTPROP_HOMEPAGE_CHANGED = 10,
    SOFTPROP_REVISION         = 11,
    SOFTPROP_USAGE_RULE       = 14,
    SOFTPROP_NEEDS_REBOOT     = 15,
    SOFTPROP_KEEPABLE         = 16,
    SOFTPROP_PROMOTED         = 17,
    SOFTPROP_DETAIL_TEXT      = 18,
    SOFTPROP_SOURCE           = 20,
    SOFTPROP_EXAM_ITEM        = 21,
};

// ---- interfaces ------------------------------------------------------------
struct IVarnolithSoftItem;

// Implemented by the library; the engine calls it from Init to Uninit, on
// any of its threads.
struct IVarnolithEngCallback : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE OnBegin(int op, INT64 p1, INT64 p2) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnSoftItem(int op, IVarnolithSoftItem* item) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnEnd(int op, INT64 p1, INT64 p2) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnStatusText(int op, const wchar_t* text) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnError(int op, int code, INT64 p) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnNotify(UINT a, UINT b, UINT c) = 0; // answers 0
};

// One installed program, owned by the engine. Texts stay valid while the
// item lives; times are seconds since 1970, 0 for none.
struct IVarnolithSoftItem : IUnknown {
    virtual const wchar_t* STDMETHODCALLTYPE GetKey() = 0;  // decimal text
    virtual const wchar_t* STDMETHODCALLTYPE GetName() = 0;
    virtual INT64 STDMETHODCALLTYPE GetSize() = 0;
    virtual INT64 STDMETHODCALLTYPE GetInstallTime() = 0;
    virtual INT64 STDMETHODCALLTYPE GetLastUseTime() = 0;
    VN_RESERVED_SLOT(8)
    virtual const wchar_t* STDMETHODCALLTYPE GetIconPath() = 0; // "path,index"
    virtual const wchar_t* STDMETHODCALLTYPE GetLocation() = 0;
    VN_RESERVED_SLOT(11)
    VN_RESERVED_SLOT(12)
    VN_RESERVED_SLOT(13)
    virtual int STDMETHODCALLTYPE GetKind() = 0;          // SOFTKIND_*
    virtual INT64 STDMETHODCALLTYPE GetFreedSize() = 0;   // bytes the removal freed
    virtual int STDMETHODCALLTYPE GetCleanState() = 0;    // 3..19: failed
    virtual int STDMETHODCALLTYPE GetFollowUpCount() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFollowUp(int index, int* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE RunFollowUp(INT64 value) = 0;
    virtual HRESULT STDMETHODCALLTYPE EndFollowUp(INT64 value) = 0;
    VN_RESERVED_SLOT(21)
    VN_RESERVED_SLOT(22)
    virtual HRESULT STDMETHODCALLTYPE GetProperty(int id, VARIANT* value) = 0;
};

struct IVarnolithEngine : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Init(IVarnolithEngCallback* callback) = 0;
    virtual HRESULT STDMETHODCALLTYPE Uninit() = 0;
    virtual HRESULT STDMETHODCALLTYPE Execute(int command, INT64 p1, INT64 p2, int mode) = 0;
    virtual HRESULT STDMETHODCALLTYPE ExecuteEx(INT64 p1, INT64 p2, int mode) = 0;
    virtual HRESULT STDMETHODCALLTYPE Stop() = 0;
    virtual HRESULT STDMETHODCALLTYPE StopScan() = 0;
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
    virtual HRESULT STDMETHODCALLTYPE Control(int kind, INT64 p1, INT64 p2) = 0;
};

struct IVarnolithExamEngine : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Init(IVarnolithEngCallback* callback) = 0;
    VN_RESERVED_SLOT(4)
    // p1: address of an int that turns non-zero when the examination is done.
    virtual HRESULT STDMETHODCALLTYPE Examine(INT64 doneFlag, INT64 p2) = 0;
    virtual HRESULT STDMETHODCALLTYPE StopExamine() = 0;
};

struct IVarnolithPluginEngine : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Init(IVarnolithEngCallback* callback) = 0;
    virtual HRESULT STDMETHODCALLTYPE Uninit() = 0;
    // p1: address of an int that turns non-zero when the examination is done.
    virtual HRESULT STDMETHODCALLTYPE Examine(INT64 doneFlag, INT64 p2) = 0;
    virtual HRESULT STDMETHODCALLTYPE CleanList(INT64 keys, INT64 count) = 0;
    virtual HRESULT STDMETHODCALLTYPE Stop() = 0;
};

VN_DEFINE_IID(IVarnolithEngine, IID_IVarnolithEngine,
              0x70706FB8, 0xC744, 0x446A, 0x96, 0x4D, 0x03, 0x9D, 0x9A, 0xAD, 0xDC, 0xE8)
VN_DEFINE_IID(IVarnolithExamEngine, IID_IVarnolithExamEngine,
              0xAA075677, 0xB008, 0x4840, 0x83, 0x63, 0x7C, 0x5F, 0x90, 0x61, 0xD7, 0x52)
VN_DEFINE_IID(IVarnolithPluginEngine, IID_IVarnolithPluginEngine,
              0xE5DBAA9A, 0x4870, 0x4053, 0xBD, 0x57, 0x76, 0x2F, 0x16, 0xDC, 0xE7, 0xC2)
VN_DEFINE_IID(IVarnolithEngCallback, IID_IVarnolithEngCallback,
              0x768AF21A, 0x69AC, 0x4684, 0xAD, 0xB2, 0xAC, 0x7B, 0xB7, 0x52, 0x2C, 0x77)
// The item's own identifier: the library never asks for it, the engine
// answers QueryInterface with it.
VN_DEFINE_IID(IVarnolithSoftItem, IID_IVarnolithSoftItem,
              0x67273FF8, 0x36AD, 0x4EAA, 0xB0, 0x8D, 0xFC, 0xA8, 0xBB, 0x8F, 0xBD, 0x36)

// The engine's export.
typedef HRESULT(VN_API* PFN_VarnolithEngCreateInterface)(REFIID iid, void** out);

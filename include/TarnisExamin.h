#pragma once
// The suite's health check and its plug-ins: CreatePluginFactory hands out
// a factory, the factory makes plug-ins, and the host exchanges fixed-size
// records with them. Plain abstract classes (no IUnknown) with __stdcall
// methods; each table ends with the destructor slot (VN_DESTRUCTOR), which
// frees the object as Release does.
#include "VarnolithAbi.h"

#include <cstddef>

enum : int {
    EXAM_PLUGIN_ID     = 111, // ITarnisExaminPlugin::GetId
    EXAM_ITEM_ID       = 101, // the id of the plug-in's one check item
    EXAM_ACTION_IGNORE = 16,  // the action offered in a sub-record
    EXAM_RECORD_KIND   = 888, // written at offset 12 of every record
    EXAM_WORK_LEFT     = 432462, // status of the check item while findings remain
};

enum : int {
    EXAM_TEXT_CHARS   = 128, // characters of Name, DescSafe, DetailSafe, Type
    EXAM_ACTION_CHARS = 32,  // characters of ActionSafe
};

#pragma pack(push, 4)
// One result record, 2748 bytes, zero-filled before use; texts are UTF-16
// with a terminating 0. Fields the host gives no meaning here keep their
// offsets.
struct ExaminItemInfo {
    DWORD cbSize;             // 2748
    DWORD unused4;
    int id;                   // EXAM_ITEM_ID, or a sub-record's program key
    int kind;                 // EXAM_RECORD_KIND
    int state16;              // 0
    wchar_t unused20[256];
    wchar_t Name[256];
    wchar_t DescSafe[256];
    wchar_t DetailSafe[256];
    wchar_t Type[256];
    wchar_t ActionSafe[66];
    int isSubItem;            // 0 check item, 1 sub-record
    int Score;
    int Progress;
    int status;               // EXAM_WORK_LEFT in the check item when work is left; 1 in a sub-record
    int SafeLevel;
    DWORD unused2732;
    int actions;              // EXAM_ACTION_IGNORE in a sub-record, 0 in the check item
    int field2740;            // 0
    DWORD unused2744;
};
#pragma pack(pop)

static_assert(sizeof(ExaminItemInfo) == 2748, "ExaminItemInfo size");
static_assert(offsetof(ExaminItemInfo, id) == 8 && offsetof(ExaminItemInfo, kind) == 12 &&
                  offsetof(ExaminItemInfo, state16) == 16,
              "ExaminItemInfo header");
static_assert(offsetof(ExaminItemInfo, Name) == 532 && offsetof(ExaminItemInfo, DescSafe) == 1044 &&
                  offsetof(ExaminItemInfo, DetailSafe) == 1556 && offsetof(ExaminItemInfo, Type) == 2068 &&
                  offsetof(ExaminItemInfo, ActionSafe) == 2580,
              "ExaminItemInfo texts");
static_assert(offsetof(ExaminItemInfo, isSubItem) == 2712 && offsetof(ExaminItemInfo, Score) == 2716 &&
                  offsetof(ExaminItemInfo, Progress) == 2720 && offsetof(ExaminItemInfo, status) == 2724 &&
                  offsetof(ExaminItemInfo, SafeLevel) == 2728 && offsetof(ExaminItemInfo, actions) == 2736 &&
                  offsetof(ExaminItemInfo, field2740) == 2740,
              "ExaminItemInfo tail");

struct ITarnisExaminPlugin {
    virtual int VN_METHOD GetId() = 0;
    // Unloads the plug-in's engine and destroys the plug-in.
    virtual void VN_METHOD Release() = 0;
    virtual HRESULT VN_METHOD Init(const wchar_t* configPath) = 0;
    virtual void VN_METHOD SetHostValue(int value) = 0;
    virtual int VN_METHOD Cancel() = 0;
    virtual int VN_METHOD GetItemCount() = 0;
    virtual int VN_METHOD Reserved1(int a, int b) = 0; // 0
    virtual int VN_METHOD GetSubItemCount(const ExaminItemInfo* item) = 0;
    virtual int VN_METHOD GetSubItem(const ExaminItemInfo* item, int index, ExaminItemInfo* out) = 0;
    virtual HRESULT VN_METHOD Examine(int index, int reserved, ExaminItemInfo* out) = 0;
    virtual int VN_METHOD OpenTool(int a, int b, int c) = 0;
    virtual int VN_METHOD Fix(BOOL selected, const ExaminItemInfo* item, int reserved, int action) = 0;
    virtual int VN_METHOD Reserved2() = 0; // 1
    virtual void VN_DESTRUCTOR Destroy(unsigned int flags) = 0;
};

struct ITarnisExaminPluginFactory {
    virtual int VN_METHOD GetVersion() = 0; // 1
    virtual int VN_METHOD Reserved1(int a) = 0; // 0
    // Destroys the factory; plug-ins it made live on.
    virtual void VN_METHOD Release() = 0;
    virtual int VN_METHOD GetPluginCount() = 0; // 1
    virtual HRESULT VN_METHOD CreatePlugin(int index, ITarnisExaminPlugin** out) = 0;
    virtual void VN_DESTRUCTOR Destroy(unsigned int flags) = 0;
};

#pragma once
// Error records shared by every module of a process that carries the error
// unit. Modules find one another's store by address, so these layouts are
// binary and must never change (32-bit, little-endian).
#include <windows.h>

#include <cstddef>

enum THREADERRORTYPE : LONG {
    ERRTYPE_NON = 0, // no error
    ERRTYPE_SYS = 1, // a Windows error code with its system text
    ERRTYPE_CRT = 2, // a C runtime errno with its runtime text
    ERRTYPE_APP = 3, // an application code with the caller's text
    ERRTYPE_EXP = 4, // reserved
    ERRTYPE_MEM = 5, // no record could be reached (returned, never stored)
};

enum : size_t {
    THREADERROR_NAME_CHARS = 32,  // module and source file, 0 included
    THREADERROR_TEXT_CHARS = 256, // text, 0 included
    THREADERROR_LINE_CHARS = 384, // formatted line, 0 included
};

struct ThreadErrorRecord {
    LONG truncated; // 1 when a text did not fit
    LONG code;      // Windows error, errno or application code
    THREADERRORTYPE kind;
    wchar_t module[THREADERROR_NAME_CHARS];
    wchar_t sourceFile[THREADERROR_NAME_CHARS];
    LONG line;
    wchar_t text[THREADERROR_TEXT_CHARS];
    SYSTEMTIME time; // UTC
};

// One per thread that ever asked for its record, on the process heap.
struct ThreadErrorNode {
    DWORD threadId;
    DWORD reserved;
    ThreadErrorRecord record;
    wchar_t work[THREADERROR_LINE_CHARS];
    ThreadErrorNode* next;
    ThreadErrorNode* prev;
};

// One per process, on the process heap, made by the first module attaching.
struct ThreadErrorStore {
    HANDLE mutex;          // the named creation mutex, kept open by the store
    DWORD tlsSlot;         // TLS_OUT_OF_INDEXES when none
    ThreadErrorNode head;  // links only; circular, doubly linked
    ThreadErrorNode* walk; // next node to look at during a sweep
    LONG users;            // modules attached
};

static_assert(sizeof(void*) == 4, "the error store layout is the 32-bit one");
static_assert(sizeof(ThreadErrorRecord) == 672, "ThreadErrorRecord layout");
static_assert(offsetof(ThreadErrorRecord, module) == 12 && offsetof(ThreadErrorRecord, sourceFile) == 76
                  && offsetof(ThreadErrorRecord, line) == 140 && offsetof(ThreadErrorRecord, text) == 144
                  && offsetof(ThreadErrorRecord, time) == 656,
              "ThreadErrorRecord layout");
static_assert(sizeof(ThreadErrorNode) == 1456 && offsetof(ThreadErrorNode, record) == 8
                  && offsetof(ThreadErrorNode, work) == 680 && offsetof(ThreadErrorNode, next) == 1448,
              "ThreadErrorNode layout");
static_assert(sizeof(ThreadErrorStore) == 1472 && offsetof(ThreadErrorStore, head) == 8
                  && offsetof(ThreadErrorStore, walk) == 1464 && offsetof(ThreadErrorStore, users) == 1468,
              "ThreadErrorStore layout");

// Records ERROR_NOT_ENOUGH_MEMORY as a system error and throws ERRTYPE_SYS.
// Callers catch the THREADERRORTYPE and report failure.
[[noreturn]] void ThrowOutOfMemory();

#pragma once
// The suite's own signatures embedded in its executables and libraries:
// found, verified with the build's public keys, and judged.
#include <windows.h>

enum : int {
    SIGNVERDICT_NONE = 0,    // no signature of the suite (or a container that cannot be checked)
    SIGNVERDICT_BAD = 1,     // found and did not verify
    SIGNVERDICT_EXPIRED = 2, // a container that verified but whose expiry has passed
    SIGNVERDICT_VALID = 3,
};

enum : int {
    SIGNKIND_CONTAINER_1 = 0,
    SIGNKIND_CONTAINER_2 = 1,
    SIGNKIND_CONTAINER_3 = 2,
    SIGNKIND_RESOURCE = 3,
    SIGNKIND_TRAILER = 4,
};

enum : DWORD {
    SIGNSTATUS_READ = 0,         // a signature was found and read
    SIGNSTATUS_NONE = 1,         // nothing found, or the file could not be opened
    SIGNSTATUS_SMALL_BUFFER = 2, // size holds the size needed
    SIGNSTATUS_NO_BUFFER = 3,
};

enum : DWORD { SIGNATURE_DEFAULT_BUFFER = 8192 };

struct SignatureInfo {
    DWORD status;
    int kind;                // meaningful when the verdict is not 0
    const wchar_t* texts[4]; // container attributes 4 to 7, in the buffer
    ULONGLONG value;         // container attribute 8
    ULONGLONG expiry;        // container attribute 9: FILETIME, UTC; 0 when absent
    DWORD size;              // bytes read into the buffer, or the size needed
    BYTE* buffer;            // supplied by the caller
    DWORD bufferSize;        // supplied by the caller
    DWORD reserved;
};
static_assert(sizeof(SignatureInfo) == 56, "SignatureInfo layout");

// TRUE when the check ran to a verdict; FALSE when it could not run (the
// thread's error record says why). info and verdict may be null; without a
// verdict a container is only found and read, not verified.
BOOL CheckFileSignature(const wchar_t* path, SignatureInfo* info, int* verdict);

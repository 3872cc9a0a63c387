#pragma once
// The container signature: a certificate-table entry of type 0xF000 that
// holds a signature record and attribute records.
#include <windows.h>

enum : WORD {
    SIGNCONTAINER_CERT_TYPE = 0xF000,
    SIGNCONTAINER_REVISION = 0x0100,
};

enum : int {
    SIGNCONTAINER_ATTR_TEXT_FIRST = 4, // 4 to 7: wide texts
    SIGNCONTAINER_ATTR_TEXT_LAST = 7,
    SIGNCONTAINER_ATTR_VALUE = 8,
    SIGNCONTAINER_ATTR_EXPIRY = 9, // FILETIME, UTC
};

struct SignContainer {
    WORD kind; // 1, 2 or 3
    const BYTE* signature;
    DWORD signatureLength;
    const BYTE* attributes; // the attribute records area, digested after the file
    DWORD attributesLength;
    const wchar_t* texts[4]; // attributes 4 to 7, null when absent
    ULONGLONG value;         // attribute 8
    ULONGLONG expiry;        // attribute 9, 0 when absent
};

// Parses the entry read into entry (bytesRead bytes); a failure is recorded
// in the thread's error record and leaves the container unusable.
bool ParseSignContainer(const BYTE* entry, DWORD bytesRead, SignContainer* container);

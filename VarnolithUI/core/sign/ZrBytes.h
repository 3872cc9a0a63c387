#pragma once
// Little-endian fields read from bytes of a file, at any alignment.
#include <windows.h>

#include <cstring>

inline WORD ReadWord(const BYTE* p)
{
    WORD v;
    memcpy(&v, p, sizeof(v));
    return v;
}

inline DWORD ReadDword(const BYTE* p)
{
    DWORD v;
    memcpy(&v, p, sizeof(v));
    return v;
}

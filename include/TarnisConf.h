#pragma once
// TarnisConf.dll, the suite's configuration library, as the health check
// calls it: its CreateObject export makes a reader of one configuration file.
#include "TarnisExportTable.h"

// Made by CreateObject with IID_ITarnisConfReader. Operations the library
// never calls keep their slots.
struct ITarnisConfReader : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Open(const wchar_t* path) = 0;
    VN_RESERVED_SLOT(4)
    VN_RESERVED_SLOT(5)
    // Copies the value (or def when the key is missing) into buffer, cut to
    // length - 1 characters and always terminated.
    virtual HRESULT STDMETHODCALLTYPE GetString(const wchar_t* section, const wchar_t* key, const wchar_t* def,
                                                wchar_t* buffer, int length) = 0;
    // The value as a decimal number, or def when the key is missing.
    virtual int STDMETHODCALLTYPE GetInt(const wchar_t* section, const wchar_t* key, int def) = 0;
};

VN_DEFINE_IID(ITarnisConfReader, IID_ITarnisConfReader,
              0x2FB362F0, 0x9D46, 0x46AD, 0xA2, 0xEE, 0xF3, 0x2E, 0x96, 0xEB, 0xD0, 0x9B)

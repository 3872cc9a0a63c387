#pragma once
// What every stand-in of the suite shares: its behaviour comes from one small
// INI file that the test writes (VARNOLITH_STANDIN_CONFIG, one section per
// stand-in), and every call appends one line to the log file that the test
// reads (VARNOLITH_STANDIN_LOG). Without the variables a stand-in behaves by
// its defaults and logs nothing.
#include "TarnisExportTable.h"

#include <windows.h>

#include <string>

namespace standin {

// One UTF-8 line "<text>\n", appended in one write so processes may share a log.
void Log(const wchar_t* fmt, ...);

// For a stand-in DllMain: "<name> loaded" on process attach, "<name> freed"
// on detach, so a test sees every load and free of the module.
void LogModuleEvent(const wchar_t* name, DWORD reason);

// A setting of the config file; def when the file or the key is missing.
std::wstring Setting(const wchar_t* section, const wchar_t* key, const wchar_t* def = L"");
bool HasSetting(const wchar_t* section, const wchar_t* key);
// Numbers are decimal or 0x-hex.
long SettingInt(const wchar_t* section, const wchar_t* key, long def);

// The common part of a suite library's InitLibs, settings of its section:
// InitLibs=<n> is the result (0: success), Count=<n> the count written
// (default 256). Logs the call as "<section> InitLibs count=<in> -> <result>".
// TRUE when the caller should fill its entries, with the capacity the
// caller offered in *capacity.
bool BeginInitLibs(const wchar_t* section, TarnisExportTable* table, int* result, LONG* capacity);

// The text after the last backslash.
std::wstring FileNameOf(const wchar_t* path);

} // namespace standin

#pragma once
// What the demo host's commands share: where it lives, and its output.
#include <windows.h>

#include <string>

namespace host {

// The host's own folder (the suite folder), with a trailing backslash.
std::wstring ExeFolder();
// printf-style output as UTF-8, so Chinese names survive a pipe.
void Print(const wchar_t* fmt, ...);
// Where a person finds path on the machine that runs Wine (its Linux path),
// or path itself where there is no such machine.
std::wstring PathToShow(const std::wstring& path);
// A size in binary units: "1.4 GB", "312.5 MB", "880 Bytes".
std::wstring HumanSize(ULONGLONG bytes);

} // namespace host

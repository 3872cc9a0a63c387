#pragma once
// The append-only call log: one line per call or event, UTF-8, fields
// separated by tabs:
//   module <TAB> thread id <TAB> object <TAB> call [<TAB> name=value]...
// Values have backslash, tab, CR and LF escaped as \\ \t \r \n. The file is
// named by VARNOLITH_ENG_LOG; without it nothing is written.
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace eng {

using LogArgs = std::vector<std::pair<std::wstring, std::wstring>>;

void LogCall(const std::wstring& object, const wchar_t* call, const LogArgs& args = {});

std::wstring HexText(unsigned long value);   // "0x80004005"
std::wstring TextOrNull(const wchar_t* text); // "(null)" for a null text

} // namespace eng

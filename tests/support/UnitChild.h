#pragma once
// A unit-test child case that runs the library's code inside a suite of its
// own: the parent copies this executable and the real library into a
// PrivateSuite and passes options that PrepareUnitChild applies in the
// child before the case runs.
#include <string>
#include <vector>

namespace vntest {

// "--library=<path>": the module at path (a copy of Varnolith.dll) becomes
// the library's own module, so its folder is "the library's folder".
std::wstring LibraryArg(const std::wstring& libraryPath);
// "--preload=<path>": loaded before the case runs, as a host may have done.
std::wstring PreloadArg(const std::wstring& path);

// Applies and removes the options above from args; FALSE when one failed.
bool PrepareUnitChild(std::vector<std::wstring>& args);

// Appends "child: <line>" to the stand-in log (VARNOLITH_STANDIN_LOG), so
// the parent can read what the child did, in order with the stand-ins.
void ChildLog(const std::string& line);

} // namespace vntest

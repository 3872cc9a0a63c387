#pragma once
// "APPDATA" of a test process pointed at a temporary folder of its own
// before the library first builds its settings paths (it keeps them for
// the process), so the settings files a test reads and writes are its own.
//
//   // once, at namespace scope in the test file:
//   ::testing::Environment* const g_appData = vntest::AddAppDataEnvironment();
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vntest {

::testing::Environment* AddAppDataEnvironment();

// <the folder>\Corvane\Clean\ with a trailing backslash (made on demand by
// the library, or by WriteIgnoreList).
std::wstring AppDataCleanFolder();
// <the folder>\Corvane\Clean\Varnolith.ini
std::wstring VarnolithIniPath();

// Varnolith.ini's ignore list ("ignoresoft" / "id"), written through the
// profile functions; null removes it.
void WriteIgnoreList(const wchar_t* keys);
// The stored ignore list read back whole; "(none)" when there is none.
std::wstring ReadIgnoreList();

// <the folder>\Corvane\Clean\CleanLog.ini, and its section names in order.
std::wstring CleanLogPath();
std::vector<std::wstring> CleanLogSections();

} // namespace vntest

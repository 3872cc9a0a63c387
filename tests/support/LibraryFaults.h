#pragma once
// Access violations raised inside the library, seen first-chance: Wine (as
// 64-bit Windows for 32-bit processes) swallows an exception raised in a
// window procedure the system called back, so a crash there would
// otherwise leave a green test behind.
#include <string>
#include <vector>

namespace vntest {

// The exit code of a child case during which one was recorded.
const int kLibraryFaultExit = 0xAF;

// Installs the vectored handler that records them (once per process).
void WatchLibraryFaults();
// The faults recorded since the last call, each described ("access violation
// at Varnolith.dll+0x1234 (0x6a001234) in Function, reading 0xfeeefeee");
// the record is emptied.
std::vector<std::string> TakeLibraryFaults();
// The gtest listener that fails the test during which one was recorded;
// one recorded outside any test is printed, and then this answers true.
void FailTestsOnLibraryFaults();
bool LibraryFaultsOutsideTests();

} // namespace vntest

#pragma once
// The time spent inside the profile functions, however the library's code
// calls them: this executable's import slots of GetPrivateProfileStringW
// and WritePrivateProfileStringW are pointed at wrappers that time each call.
namespace profileclock {

// FALSE when a slot was not found (nothing is then timed).
bool Install();
void Reset();
// Milliseconds inside the profile functions since the last Reset.
double Milliseconds();

} // namespace profileclock

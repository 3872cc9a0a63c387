#pragma once
// Starting one of the suite's programs: only through the trust gate.
#include <windows.h>

namespace varnolith {

// ShellExecuteW(owner, "open", path, parameters, no folder, show) when the
// program is trusted, and its result; a refused program that exists is a
// damaged suite (the process ends after the message); a missing one gives 0.
HINSTANCE ShellExecuteTrusted(const wchar_t* path, HWND owner, const wchar_t* parameters, int show);

} // namespace varnolith

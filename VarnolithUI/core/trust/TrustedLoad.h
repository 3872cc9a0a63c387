#pragma once
// What most callers do with the trust gate's answer: a refused file that
// exists is a damaged suite, and the process ends after a message.
#include <windows.h>

namespace varnolith {

// The suite's name, the caption of the damaged-file message.
extern const wchar_t* const kSuiteName;

// TRUE when the file is trusted; a refused file that exists never returns
// (ReportDamagedFile); FALSE when the file does not exist.
bool RequireTrustedFile(const wchar_t* path);

// The library loaded by its path when trusted, the file held unchanged from
// the rating to the load; null when it does not exist, cannot be held so or
// cannot be loaded. A refused file that exists never returns.
HMODULE LoadTrustedLibrary(const wchar_t* path);

} // namespace varnolith

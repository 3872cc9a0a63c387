#pragma once
// The feedback package of the detail window: a screenshot of the window and
// the suite's scan cache (with the machine id) packed for the suite's
// feedback tool, which is then started with them. User-interface thread;
// the work is synchronous.
#include "atl/CString.h"

#include <windows.h>

namespace varnolith {

// The tool's command line for the screenshot and the archive (either may be
// empty: not made), every value quoted for CommandLineToArgvW. FALSE when a
// value holds a double quote: nothing is sent then.
bool BuildFeedbackCommandLine(const wchar_t* screenshot, const wchar_t* archive, atl::CString& commandLine);

// Makes <app data>\Corvane\Varnolith\Temp\feedback.png from the window's
// client area and ScanCache.zip from <common app data>\corvane\ScanCache
// (with mid.txt, MakeScanCacheArchive), then starts
// <suite>\Utils\TarnisFeedback.exe through the trust gate when it exists.
// Every step runs even when an earlier one failed; a failed screenshot or
// archive is sent as an empty value. A refused tool that exists ends the
// process through the damaged-file report.
void SendSoftFeedback(HWND window);

} // namespace varnolith

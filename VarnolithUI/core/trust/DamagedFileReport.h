#pragma once
// The end of a process that found a suite file damaged.
#include "atl/CString.h"

namespace varnolith {

// The message that names the damaged file.
atl::CString FormatDamagedFileText(const wchar_t* path, const wchar_t* caption);
// Where Yes in that message leads: the setup, or the beta setup for a beta
// suite.
atl::CString GetSetupDownloadUrl(bool beta);

// Shows the message (Yes offers the latest setup), then ends the process
// through the runtime's exit with code 0, so static destructors run.
[[noreturn]] void ReportDamagedFile(const wchar_t* path, const wchar_t* caption);

} // namespace varnolith

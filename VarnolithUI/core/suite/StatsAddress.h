#pragma once
// The report address of one usage event, as the statistics library takes
// it. Every value is percent-encoded (UTF-8); the separators between the
// query keys and between listed keys are the address's own.
#include "atl/CString.h"

#include <vector>

namespace varnolith {

extern const wchar_t* const STATS_SOFT_ID; // "20131119", the value of "soft"

// https://<statistics host>/safe/instcomp.htm?soft=..&status=..&src=..&m=..
// followed by "&from=" and each key with a "|" after it, when keys are given.
atl::CString BuildStatsAddress(const wchar_t* source, const wchar_t* status, const wchar_t* machineId,
                               const std::vector<atl::CString>* fromKeys);

} // namespace varnolith

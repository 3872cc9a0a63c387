#pragma once
// Disk sizes as the windows show them, in binary units (1 KB = 1024 bytes).
#include "atl/CString.h"

namespace varnolith {

// "%d TB", "%d GB" (whole units), "%3.1f MB", "%3.1f KB" or "%d Bytes".
atl::CString FormatFileSize(ULONGLONG bytes);
// The same rows as a number text and a unit text ("TB", ..., "Bytes").
void FormatFileSizeParts(ULONGLONG bytes, atl::CString& number, atl::CString& unit);
// The reminder window's form: the same rows with no blank before the unit
// ("1.5KB", "0Bytes"); a negative size reads as 0.
atl::CString FormatMiniSizeText(INT64 bytes);

} // namespace varnolith

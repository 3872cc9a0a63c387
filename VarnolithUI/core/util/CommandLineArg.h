#pragma once
// Values put on a program's command line so that CommandLineToArgvW gives
// each one back whole, whatever blanks a user's folder names hold.
#include "atl/CString.h"

namespace varnolith {

// The value between double quotes, with the backslashes before the closing
// quote doubled. FALSE, with nothing written, for a null value or one that
// holds a double quote: it could end the quoting and add switches.
bool QuoteArgValue(const wchar_t* value, atl::CString& quoted);

} // namespace varnolith

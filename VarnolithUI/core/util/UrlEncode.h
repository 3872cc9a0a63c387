#pragma once
// Texts placed into web addresses.
#include "atl/CString.h"

namespace varnolith {

// The text as UTF-8 with every byte but the unreserved characters
// (A-Z a-z 0-9 - . _ ~) written as "%" and two upper-case hex digits, so
// that nothing in it can end a value or start another query key.
atl::CString PercentEncodeUtf8(const wchar_t* text);

} // namespace varnolith

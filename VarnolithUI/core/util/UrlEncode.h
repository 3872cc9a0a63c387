#pragma once
// Texts placed into web addresses.
#include "atl/CString.h"

namespace varnolith {

// The text as UTF-8 with every byte but the unreserved characters
// (A-Z a-z 0-9 - . _ ~) written as "%" and two upper-case hex digits, so
// that nothing in it can end a value or start another query key.
atl::CString PercentEncodeUtf8(const wchar_t* text);

// The text as UTF-8 with every byte, letters and digits too, written as "%"
// and two lower-case hex digits: the query of the reinstall web search.
// A text that gives no UTF-8 (the empty one) comes back unchanged.
atl::CString UrlEscapeUtf8(const wchar_t* text);

} // namespace varnolith

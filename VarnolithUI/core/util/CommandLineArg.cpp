#include "core/util/CommandLineArg.h"

namespace varnolith {

bool QuoteArgValue(const wchar_t* value, atl::CString& quoted)
{
    if (!value)
        return false;
    atl::CString text(L"\"");
    int backslashes = 0;
    for (const wchar_t* p = value; *p; ++p) {
        if (*p == L'"')
            return false;
        backslashes = *p == L'\\' ? backslashes + 1 : 0;
        text += *p;
    }
    // Backslashes are literal unless a quote follows them.
    for (int i = 0; i < backslashes; ++i)
        text += L'\\';
    text += L'"';
    quoted = text;
    return true;
}

} // namespace varnolith

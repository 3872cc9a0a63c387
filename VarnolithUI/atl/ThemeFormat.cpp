#include "atl/ThemeFormat.h"

namespace atl {

CString FormatThemeString(const wchar_t* pattern, std::initializer_list<ThemeArg> args)
{
    if (!pattern)
        return CString();
    CString filled;
    const ThemeArg* next = args.begin();
    for (const wchar_t* p = pattern; *p; ++p) {
        if (*p != L'%') {
            filled += *p;
            continue;
        }
        const wchar_t conversion = *++p;
        if (conversion == L'%') {
            filled += L'%';
            continue;
        }
        if (next == args.end())
            return CString(pattern);
        if (conversion == L'd' && !next->IsText())
            filled += std::to_wstring(next->Number());
        else if (conversion == L's' && next->IsText())
            filled += next->Text();
        else
            return CString(pattern); // also a '%' that ends the string
        ++next;
    }
    if (next != args.end())
        return CString(pattern);
    return filled;
}

} // namespace atl

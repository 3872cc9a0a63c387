#pragma once
// Theme strings that take values. Theme files are nobody's signed code, so
// their text is never handed to printf: a string is filled only when its
// conversions are exactly the ones its caller expects, and shown as it
// stands otherwise.
#include "atl/CString.h"

#include <initializer_list>

namespace atl {

// One value for a theme string: a number (%d) or a text (%s).
class ThemeArg {
public:
    ThemeArg(int number) : m_isText(false), m_number(number) {}
    ThemeArg(const wchar_t* text) : m_isText(true), m_text(text ? text : L"") {}
    ThemeArg(const CString& text) : ThemeArg(text.c_str()) {}

    bool IsText() const { return m_isText; }
    int Number() const { return m_number; }
    const wchar_t* Text() const { return m_text; }

private:
    bool m_isText;
    int m_number = 0;
    const wchar_t* m_text = L"";
};

// pattern filled with args when its conversions, in order, are exactly one
// %d per number and one %s per text ("%%" is a percent sign); otherwise
// pattern unchanged. Null gives the empty text.
CString FormatThemeString(const wchar_t* pattern, std::initializer_list<ThemeArg> args);

} // namespace atl

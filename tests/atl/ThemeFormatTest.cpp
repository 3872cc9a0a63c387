// Theme strings filled only when their conversions are the expected ones.
#include "SuiteTest.h"

#include "atl/ThemeFormat.h"

#include <gtest/gtest.h>

using atl::FormatThemeString;

// A pattern is filled when its conversions agree with the values in number, kind and order;
// otherwise it comes back as it stands, so no conversion reads a value that was not given. "%d %d"
// with the single value 1 stays "%d %d". Doubled percent signs shrink to one in a filled pattern,
// and a null pattern gives an empty string.
TEST(ThemeFormat, FillsOnlyTheExpectedConversions)
{
    struct Case {
        const char* name;
        const wchar_t* pattern;
        // A braced value list has no type a table could store, so each row wraps its call in a
        // lambda without captures, which converts to this plain pointer.
        atl::CString (*fill)(const wchar_t*);
        // For a refused pattern this repeats the pattern itself, which tells a refusal from a
        // partly filled text.
        const wchar_t* shown;
    } cases[] = {
        {"one text", L"发现%s可清理", [](const wchar_t* p) { return FormatThemeString(p, {L"5.0MB"}); },
         L"发现5.0MB可清理"},
        {"the result line", L"清理%d款，用时%d秒，节省%s",
         [](const wchar_t* p) { return FormatThemeString(p, {2, 14, L"3GB"}); }, L"清理2款，用时14秒，节省3GB"},
        {"one number with percent signs", L"%%完成 %d 个 100%%",
         [](const wchar_t* p) { return FormatThemeString(p, {-7}); }, L"%完成 -7 个 100%"},
        {"a text where a number goes", L"%s 个", [](const wchar_t* p) { return FormatThemeString(p, {3}); },
         L"%s 个"},
        {"a number where a text goes", L"%d", [](const wchar_t* p) { return FormatThemeString(p, {L"x"}); }, L"%d"},
        {"one conversion too many", L"%d %d", [](const wchar_t* p) { return FormatThemeString(p, {1}); },
         L"%d %d"},
        {"one conversion too few", L"%d %s", [](const wchar_t* p) { return FormatThemeString(p, {1, 2, L"a"}); },
         L"%d %s"},
        {"the result line out of order", L"%s %d %d",
         [](const wchar_t* p) { return FormatThemeString(p, {1, 2, L"a"}); }, L"%s %d %d"},
        {"no conversion at all", L"完成", [](const wchar_t* p) { return FormatThemeString(p, {1}); }, L"完成"},
        {"widths and flags", L"%5d", [](const wchar_t* p) { return FormatThemeString(p, {1}); }, L"%5d"},
        {"a pointer conversion", L"%n%d", [](const wchar_t* p) { return FormatThemeString(p, {1}); }, L"%n%d"},
        {"a narrow text", L"%S", [](const wchar_t* p) { return FormatThemeString(p, {L"a"}); }, L"%S"},
        {"a percent sign at the end", L"%d%", [](const wchar_t* p) { return FormatThemeString(p, {1}); }, L"%d%"},
        {"a lone percent sign", L"%", [](const wchar_t* p) { return FormatThemeString(p, {}); }, L"%"},
        {"nothing expected, only percent signs", L"100%%", [](const wchar_t* p) { return FormatThemeString(p, {}); },
         L"100%"},
        {"an empty string", L"", [](const wchar_t* p) { return FormatThemeString(p, {1}); }, L""},
        {"a null string", nullptr, [](const wchar_t* p) { return FormatThemeString(p, {1}); }, L""},
        {"a null text value", L"[%s]", [](const wchar_t* p) { return FormatThemeString(p, {static_cast<const wchar_t*>(nullptr)}); },
         L"[]"},
        {"a value that looks like a conversion stays a value", L"%s",
         [](const wchar_t* p) { return FormatThemeString(p, {L"%d%s%n"}); }, L"%d%s%n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row is formatted here and not while the table is built, so a failure inside it falls
        // under the row's trace.
        EXPECT_EQ(atl::CString(c.shown), c.fill(c.pattern));
    }
}

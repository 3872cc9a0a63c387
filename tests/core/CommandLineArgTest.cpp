// Values quoted for a program's command line come back whole from
// CommandLineToArgvW; a value with a double quote is refused.
#include "core/suite/SoftFeedback.h"
#include "core/util/CommandLineArg.h"

#include "SuiteTest.h"

#include <gtest/gtest.h>

#include <shellapi.h>

#include <string>
#include <vector>

namespace {

std::vector<std::wstring> Split(const std::wstring& commandLine)
{
    int argc = 0;
    LPWSTR* argv = ::CommandLineToArgvW((L"tool.exe " + commandLine).c_str(), &argc);
    std::vector<std::wstring> args;
    for (int i = 1; argv && i < argc; ++i)
        args.push_back(argv[i]);
    if (argv)
        ::LocalFree(argv);
    return args;
}

} // namespace

TEST(QuoteArgValue, GivesEveryValueBackWhole)
{
    const wchar_t* values[] = {
        L"C:\\Users\\A User\\AppData\\feedback.png", L"", L"C:\\folder\\", L"C:\\two\\\\", L"a\tb",
        L"Varnolith反馈：\n", L"/file=x /image=y", L"\\\\server\\share\\a b",
    };
    for (const wchar_t* value : values) {
        SCOPED_TRACE(vntest::Narrow(value));
        atl::CString quoted;
        ASSERT_TRUE(varnolith::QuoteArgValue(value, quoted));
        EXPECT_EQ(Split(L"/v=" + quoted), std::vector<std::wstring>{L"/v=" + std::wstring(value)});
    }
}

TEST(QuoteArgValue, RefusesADoubleQuoteAndNull)
{
    for (const wchar_t* value : {L"a\"b", L"\"", L"C:\\x\" /evil=1 \"", static_cast<const wchar_t*>(nullptr)}) {
        SCOPED_TRACE(value ? vntest::Narrow(value) : "null");
        atl::CString quoted(L"kept");
        EXPECT_FALSE(varnolith::QuoteArgValue(value, quoted));
        EXPECT_EQ(quoted, atl::CString(L"kept"));
    }
}

TEST(FeedbackCommandLine, HoldsFourWholeValuesAndEmptyOnesStayEmpty)
{
    atl::CString line;
    ASSERT_TRUE(varnolith::BuildFeedbackCommandLine(L"C:\\A B\\feedback.png", L"", line));
    EXPECT_EQ(Split(line), (std::vector<std::wstring>{L"/catlog=TarnisSuggestion", L"/desc=Varnolith反馈：\n",
                                                      L"/image=C:\\A B\\feedback.png", L"/file="}));
    atl::CString refused(L"kept");
    EXPECT_FALSE(varnolith::BuildFeedbackCommandLine(L"C:\\x\" /catlog=other", L"", refused));
    EXPECT_EQ(refused, atl::CString(L"kept"));
}

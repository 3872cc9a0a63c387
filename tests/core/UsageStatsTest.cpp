// Usage statistics: the report address byte for byte as the statistics
// library stand-in logged it, values percent-encoded and the separators
// the address's own; the process's source; the pause; a refused, missing
// or incomplete statistics library.
#include "ChildProcess.h"
#include "LibrarySuite.h"
#include "StandinEnv.h"
#include "SuiteTest.h"
#include "UnitChild.h"
#include "UnitModule.h"

#include "VarnolithSettings.h"
#include "core/suite/StatsAddress.h"
#include "core/suite/UsageStats.h"
#include "core/util/UrlEncode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vntest;
using atl::CString;

namespace {

std::string Prefix()
{
    return "Tallyrex ProcessStats https://" + Narrow(VARNOLITH_STATS_HOST) + "/safe/instcomp.htm?soft=20131119";
}

} // namespace

TEST(UsageStats, ValuesArePercentEncodedAsUtf8)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* encoded;
    } cases[] = {
        {L"", L""},
        {L"AZaz09-._~", L"AZaz09-._~"},
        {L" &=|?#%+/", L"%20%26%3D%7C%3F%23%25%2B%2F"},
        {L"合作", L"%E5%90%88%E4%BD%9C"},
        {L"é\U0001F600", L"%C3%A9%F0%9F%98%80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.text));
        EXPECT_EQ(varnolith::PercentEncodeUtf8(c.text), CString(c.encoded));
    }
    EXPECT_EQ(varnolith::PercentEncodeUtf8(nullptr), CString());

    const std::vector<CString> keys = {L"101", L"2|2", L""};
    EXPECT_EQ(varnolith::BuildStatsAddress(L"a&b", L"18", L"m=1", &keys),
              CString(L"https://") + VARNOLITH_STATS_HOST +
                  L"/safe/instcomp.htm?soft=20131119&status=18&src=a%26b&m=m%3D1&from=101|2%7C2||");
    EXPECT_EQ(varnolith::BuildStatsAddress(nullptr, nullptr, nullptr, nullptr),
              CString(L"https://") + VARNOLITH_STATS_HOST + L"/safe/instcomp.htm?soft=20131119&status=&src=&m=");
}

// The library beside the real suite folder's stand-ins: one process, one
// statistics library, loaded at the first report.
TEST(UsageStats, ReportsCarryTheSourceTheMachineIdAndTheKeys)
{
    ASSERT_TRUE(UseLibraryModule());
    StandinEnv standins;
    standins.Apply();
    standins.Set(L"TarnisCommon", L"MachineId", L"PC 7&8");
    varnolith::ProcessStatsCache* cache = varnolith::GetProcessStatsCache();
    using varnolith::ReportStats;

    EXPECT_TRUE(ReportStats(nullptr, cache, varnolith::STATS_MINI_SHOWN, nullptr, 0));
    ASSERT_NE(cache->load(), nullptr);
    varnolith::SetStatSource(L"varnolith");
    const std::vector<CString> keys = {L"101", L"202"};
    EXPECT_TRUE(ReportStats(nullptr, cache, varnolith::STATS_MINI_CLEAN, &keys, 0));
    EXPECT_TRUE(ReportStats(L"", cache, varnolith::STATS_SERVICE_MARK, &keys, 0));
    const std::vector<CString> odd = {L"1&x=2", L"键"};
    EXPECT_TRUE(ReportStats(L"伙伴 tool", cache, varnolith::STATS_SERVICE_CLEAN, &odd, 0));
    varnolith::SetStatSource(nullptr);

    const std::string m = "&m=PC%207%268";
    EXPECT_EQ(standins.LogLines("Tallyrex ProcessStats"),
              (std::vector<std::string>{
                  Prefix() + "&status=17&src=" + m,
                  Prefix() + "&status=18&src=varnolith" + m + "&from=101|202|",
                  Prefix() + "&status=31&src=" + m + "&from=101|202|",
                  Prefix() + "&status=32&src=%E4%BC%99%E4%BC%B4%20tool" + m + "&from=1%26x%3D2|%E9%94%AE|",
              }));
    EXPECT_EQ(standins.LogLines("Tallyrex loaded").size(), 1u);

    // The close report returns only after its pause. Measured on the
    // performance counter: the tick count can lag behind on a busy machine.
    LARGE_INTEGER frequency{}, start{}, end{};
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&start);
    EXPECT_TRUE(ReportStats(nullptr, cache, varnolith::STATS_MINI_CLOSE, nullptr, varnolith::kStatsCloseDelayMs));
    ::QueryPerformanceCounter(&end);
    EXPECT_GE((end.QuadPart - start.QuadPart) * 1000 / frequency.QuadPart, varnolith::kStatsCloseDelayMs - 1);
    EXPECT_EQ(standins.LogLines("Tallyrex ProcessStats").size(), 5u);
    EXPECT_FALSE(ReportStats(nullptr, nullptr, varnolith::STATS_MINI_SHOWN, nullptr, 0));
}

// Child: the steps in order: "report" sends status 17 and logs its result;
// "trust=<level>" rates Tallyrex.dll so from now on.
VN_CHILD_CASE(Reports)
{
    std::vector<std::wstring> steps = args;
    if (!PrepareUnitChild(steps))
        return 3;
    wchar_t config[MAX_PATH] = {};
    ::GetEnvironmentVariableW(L"VARNOLITH_STANDIN_CONFIG", config, ARRAYSIZE(config));
    for (const std::wstring& step : steps) {
        if (step == L"report") {
            const BOOL sent = varnolith::ReportStats(nullptr, varnolith::GetProcessStatsCache(),
                                                     varnolith::STATS_MINI_SHOWN, nullptr, 0);
            ChildLog("report -> " + std::to_string(sent));
        } else if (step.compare(0, 6, L"trust=") == 0) {
            ::WritePrivateProfileStringW(L"TarnisBase.Levels", L"Tallyrex.dll", step.substr(6).c_str(), config);
        }
    }
    return 0;
}

class StatsLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(suite.Ok());
    }
    std::vector<std::string> Run(const std::vector<std::wstring>& steps)
    {
        DWORD code = 0xFFFF;
        EXPECT_TRUE(suite.RunCase(L"Reports", steps, standins.Vars(), &code)) << "no message may wait for an answer";
        EXPECT_EQ(code, 0u);
        return standins.LogLines("child: ");
    }

    StandinEnv standins;
    LibrarySuite suite{L"stats", LibrarySuite::Host::Running};
};

TEST_F(StatsLibrary, ARefusedLibraryIsNotLoadedAndIsTriedAgain)
{
    ASSERT_TRUE(suite.AddFromSuite(L"Varnolith\\Tallyrex.dll"));
    standins.Set(L"TarnisBase.Levels", L"Tallyrex.dll", L"3");
    EXPECT_EQ(Run({L"report", L"report", L"trust=1", L"report", L"report"}),
              (std::vector<std::string>{"child: report -> 0", "child: report -> 0", "child: report -> 1",
                                        "child: report -> 1"}));
    EXPECT_EQ(standins.LogLines("Tallyrex loaded").size(), 1u);
    EXPECT_EQ(standins.LogLines("Tallyrex ProcessStats").size(), 2u);
}

TEST_F(StatsLibrary, AMissingLibraryShowsNothing)
{
    EXPECT_EQ(Run({L"report", L"report"}),
              (std::vector<std::string>{"child: report -> 0", "child: report -> 0"}));
}

TEST_F(StatsLibrary, WithoutProcessStatsNothingIsSentAndTheLibraryStays)
{
    ASSERT_TRUE(suite.CopyIn(VariantPath(L"Tallyrex.noexport", L"Tallyrex.dll"), L"Varnolith\\Tallyrex.dll"));
    EXPECT_EQ(Run({L"report", L"report"}),
              (std::vector<std::string>{"child: report -> 1", "child: report -> 1"}));
    EXPECT_EQ(standins.LogLines("Tallyrex loaded").size(), 1u);
    EXPECT_TRUE(standins.LogLines("Tallyrex ProcessStats").empty());
}

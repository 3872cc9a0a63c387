// The demo host's scan, the README's main job: run as the suite's folder
// lays it out, and with a suite file missing or damaged, where it must end
// with a clear message and a failure code instead of hanging.
#include "ChildProcess.h"
#include "PrivateSuite.h"
#include "StandinEnv.h"
#include "SuiteTest.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <string>

using namespace vntest;

namespace {

struct HostRun {
    DWORD exitCode = 0xFFFF;
    std::string output;
};

HostRun RunHost(const std::wstring& suiteDir, const EnvVars& extra = {}, const wchar_t* command = L"scan")
{
    TempFolder folder;
    const std::wstring outputFile = folder.Path() + L"host.txt";
    EnvVars env = {{L"VARNOLITH_ENG_CATALOG", L""}, {L"VARNOLITH_ENG_LOG", L""}};
    env.insert(env.end(), extra.begin(), extra.end());
    ChildProcess child;
    child.SetOutputFile(outputFile);
    HostRun run;
    EXPECT_TRUE(child.Start(suiteDir + L"VarnolithHost.exe", command, env)) << child.StartError();
    EXPECT_TRUE(child.Wait(90000, &run.exitCode)) << "the host must never hang";
    // The console's text mode writes CR LF.
    for (char c : ReadFileText(outputFile)) {
        if (c != '\r')
            run.output += c;
    }
    return run;
}

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// A suite folder of the demo's files; the test leaves out or changes one.
class BrokenSuite : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(suite.AddFromSuite(L"VarnolithHost.exe"));
        ASSERT_TRUE(suite.AddFromSuite(L"TarnisBase.dll"));
        ASSERT_FALSE(suite.AddLibrary().empty());
        ASSERT_TRUE(suite.AddFromSuite(L"Varnolith\\VarnolithEng.catalog"));
    }
    PrivateSuite suite{L"demo"};
    StandinEnv standins;
};

} // namespace

TEST(DemoHost, ScansTheSampleCatalogueThroughTheScanner)
{
    const HostRun run = RunHost(SuiteDir());
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_TRUE(Has(run.output, "scan complete: the callback reports 25 rarely used programs\n")) << run.output;
    EXPECT_TRUE(Has(run.output, "  rogue                 4\n")) << run.output;
    EXPECT_TRUE(Has(run.output, "  bundle-installed      4\n")) << run.output;
    EXPECT_TRUE(Has(run.output, "  plug-in               3\n")) << run.output;
    EXPECT_TRUE(Has(run.output, "  rarely used          25\n")) << run.output;
    EXPECT_TRUE(Has(run.output, "  total                36 programs, 1.4 GB (1483525315 bytes")) << run.output;
    EXPECT_TRUE(Has(run.output, u8"  rogue                 弹窗精灵 (100101)\n")) << run.output;
    EXPECT_TRUE(Has(run.output, u8"  rarely used           极光浏览器 (105037)\n")) << run.output;
}

TEST(DemoHost, RunsTheHealthCheckAndFixesItsFindings)
{
    const HostRun run = RunHost(SuiteDir(), {}, L"exam");
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_TRUE(Has(run.output, u8"check item [101] 软件体检\n")) << run.output;
    EXPECT_TRUE(Has(run.output, "findings: 6\n")) << run.output;
    EXPECT_TRUE(Has(run.output, u8"  [100101] 弹窗精灵\n      description: 弹窗精灵\n")) << run.output;
    EXPECT_TRUE(Has(run.output, "ignored: ")) << run.output;
    // Five fixed: five marks and one report that names them.
    size_t marks = 0;
    for (size_t at = 0; (at = run.output.find(" = 1\n", at)) != std::string::npos; ++at)
        ++marks;
    EXPECT_EQ(marks, 5u) << run.output;
    EXPECT_TRUE(Has(run.output, "&status=30&")) << run.output;
    EXPECT_TRUE(Has(run.output, "examined again: 0 findings left")) << run.output;
    EXPECT_TRUE(Has(run.output, "nothing left to fix: Corvane started /funname=varnolith\n")) << run.output;
}

TEST_F(BrokenSuite, AMissingEngineIsNamed)
{
    const HostRun run = RunHost(suite.Dir());
    EXPECT_EQ(run.exitCode, 3u);
    EXPECT_TRUE(Has(run.output, "error: cannot find the cleanup engine " +
                                    Narrow(suite.Path(L"Varnolith\\VarnolithEng.dll"))))
        << run.output;
}

TEST_F(BrokenSuite, ADamagedEngineEndsWithTheLibrarysMessage)
{
    ASSERT_TRUE(suite.AddFromSuite(L"Varnolith\\VarnolithEng.dll"));
    standins.Set(L"TarnisBase.Levels", L"VarnolithEng.dll", L"3");
    const HostRun run = RunHost(suite.Dir(), standins.Vars());
    EXPECT_EQ(run.exitCode, 3u);
    EXPECT_TRUE(Has(run.output, "error: the library stopped with a message (Corvane)")) << run.output;
    EXPECT_TRUE(Has(run.output, u8"被破坏的文件：" + Narrow(suite.Path(L"Varnolith\\VarnolithEng.dll"))))
        << run.output;
}

TEST_F(BrokenSuite, ADamagedConfigurationLibraryEndsTheHealthCheckWithTheLibrarysMessage)
{
    ASSERT_TRUE(suite.AddFromSuite(L"Varnolith\\VarnolithEng.dll"));
    ASSERT_TRUE(suite.AddFromSuite(L"TarnisConf.dll"));
    ASSERT_TRUE(suite.AddFromSuite(L"Config\\VarnolithExam.conf"));
    standins.Set(L"TarnisBase.Levels", L"TarnisConf.dll", L"3");
    const HostRun run = RunHost(suite.Dir(), standins.Vars(), L"exam");
    EXPECT_EQ(run.exitCode, 3u);
    EXPECT_TRUE(Has(run.output, "error: the library stopped with a message (Corvane)")) << run.output;
    EXPECT_TRUE(Has(run.output, u8"被破坏的文件：" + Narrow(suite.Path(L"TarnisConf.dll")))) << run.output;
}

TEST_F(BrokenSuite, AMissingLibraryIsNamed)
{
    ASSERT_TRUE(::DeleteFileW(suite.Path(L"Varnolith\\Varnolith.dll").c_str()));
    const HostRun run = RunHost(suite.Dir());
    EXPECT_EQ(run.exitCode, 2u);
    EXPECT_TRUE(Has(run.output, "error: cannot load " + Narrow(suite.Path(L"Varnolith\\Varnolith.dll"))))
        << run.output;
}

// The suite's machine id from its common library: found in the suite folder
// or beside the host, kept once read, asked again while it is empty. The
// binding is once per process, so each case runs in a child.
#include "ChildProcess.h"
#include "LibrarySuite.h"
#include "PrivateSuite.h"
#include "StandinEnv.h"
#include "SuiteTest.h"
#include "UnitChild.h"

#include "core/suite/MachineId.h"

#include <gtest/gtest.h>

namespace {

// Child: "id" logs GetMachineId; "copy=<from>|<to>" copies a file between
// two steps.
VN_CHILD_CASE(MachineId)
{
    std::vector<std::wstring> rest = args;
    if (!vntest::PrepareUnitChild(rest))
        return 3;
    for (const std::wstring& step : rest) {
        if (step == L"id") {
            vntest::ChildLog("id [" + vntest::Narrow(varnolith::GetMachineId().c_str()) + "]");
        } else if (step.compare(0, 5, L"copy=") == 0) {
            size_t bar = step.find(L'|');
            if (bar == std::wstring::npos || !::CopyFileW(step.substr(5, bar - 5).c_str(), step.substr(bar + 1).c_str(), FALSE))
                return 4;
        }
    }
    return 0;
}

// The library in <suite>\Varnolith, the host in a folder of its own; the
// base library, loaded by the host, rates every file trusted.
class MachineId : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(suite.Ok());
    }

    std::vector<std::string> Run(const std::vector<std::wstring>& steps)
    {
        DWORD code = 0xFFFF;
        EXPECT_TRUE(suite.RunCase(L"MachineId", steps, standins.Vars(), &code));
        EXPECT_EQ(0u, code);
        return standins.LogLines("child: ");
    }

    vntest::LibrarySuite suite{L"machineid", vntest::LibrarySuite::Host::OwnFolder};
    vntest::PrivateSuite& hostFolder = suite.HostFolder();
    vntest::StandinEnv standins;
};

} // namespace

TEST_F(MachineId, ReadOnceFromTheSuiteFolder)
{
    ASSERT_TRUE(suite.AddFromSuite(L"TarnisCommon.dll"));
    standins.Set(L"TarnisCommon", L"MachineId", L"MID-1234");
    EXPECT_EQ((std::vector<std::string>{"child: id [MID-1234]", "child: id [MID-1234]"}), Run({L"id", L"id"}));
    EXPECT_EQ((std::vector<std::string>{"TarnisCommon GetMachineId size=519 -> MID-1234"}),
              standins.LogLines("TarnisCommon GetMachineId"));
}

TEST_F(MachineId, BesideTheHostWhenTheSuiteFolderHasNone)
{
    ASSERT_TRUE(hostFolder.AddFromSuite(L"TarnisCommon.dll"));
    standins.Set(L"TarnisCommon", L"MachineId", L"HOST-ID");
    EXPECT_EQ((std::vector<std::string>{"child: id [HOST-ID]"}), Run({L"id"}));
}

TEST_F(MachineId, EmptyWithoutTheLibraryAndAskedAgain)
{
    const std::wstring built = vntest::SuiteDir() + L"TarnisCommon.dll";
    EXPECT_EQ((std::vector<std::string>{"child: id []", "child: id []", "child: id [STANDIN-MACHINE-ID]"}),
              Run({L"id", L"id", L"copy=" + built + L"|" + suite.Path(L"TarnisCommon.dll"), L"id"}));
}

TEST_F(MachineId, EmptyWhileTheLibraryGivesNoObject)
{
    ASSERT_TRUE(suite.AddFromSuite(L"TarnisCommon.dll"));
    struct Case {
        const char* name;
        const wchar_t* key;
        size_t infoCalls;
    } cases[] = {
        {"no common object", L"NullInstance", 0},
        {"no information object", L"NullInfo", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        standins.Reset();
        standins.Set(L"TarnisCommon", c.key, L"1");
        EXPECT_EQ((std::vector<std::string>{"child: id []", "child: id []"}), Run({L"id", L"id"}));
        EXPECT_EQ(c.infoCalls, standins.LogLines("TarnisCommon GetInfo").size());
        EXPECT_TRUE(standins.LogLines("TarnisCommon GetMachineId").empty());
    }
}

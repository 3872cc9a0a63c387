// The software-list service as other suite processes use it: made by
// CreateInterface of the real library for IID_IVarnolithAttack, working
// through the engine stand-in, reporting to the statistics stand-in.
#include "AppDataEnv.h"
#include "EngineStandin.h"
#include "StandinEnv.h"
#include "StatsReports.h"
#include "SuiteTest.h"
#include "TestEnv.h"

#include "IVarnolithAttack.h"
#include "VarnolithEng.h"
#include "VarnolithExports.h"
#include "atl/ComPtr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vntest;

namespace {

::testing::Environment* const g_appData = AddAppDataEnvironment();

const char kCatalog[] = u8R"(
[soft 301]
name = 甲软件
rogue = 1
followups = 0, 7
[soft 302]
name = Beta
bundled = 1
promoted = 1
[soft 303]
name = Gamma
followups = 4
)";

class SoftwareListService : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_lib) << "cannot load " << Narrow(LibraryPath());
        m_create = m_lib.Export<PFN_CreateInterface>("CreateInterface");
        ASSERT_NE(m_create, nullptr);
        m_standins.Apply();
    }

    atl::ComPtr<IVarnolithAttack> Make()
    {
        atl::ComPtr<IVarnolithAttack> service;
        EXPECT_EQ(m_create(IID_IVarnolithAttack, service.PutVoid()), S_OK);
        return service;
    }

    LoadedModule m_lib{LibraryPath()};
    PFN_CreateInterface m_create = nullptr;
    StandinEnv m_standins;
};

} // namespace

TEST_F(SoftwareListService, EachCallMakesANewObjectWithOneReference)
{
    IVarnolithAttack* first = nullptr;
    IVarnolithAttack* second = nullptr;
    ASSERT_EQ(m_create(IID_IVarnolithAttack, reinterpret_cast<void**>(&first)), S_OK);
    ASSERT_EQ(m_create(IID_IVarnolithAttack, reinterpret_cast<void**>(&second)), S_OK);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    IUnknown* unknown = nullptr;
    EXPECT_EQ(first->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    EXPECT_EQ(unknown, static_cast<IUnknown*>(first));
    void* other = reinterpret_cast<void*>(1);
    EXPECT_EQ(first->QueryInterface(IID_IVarnolithEngine, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(unknown->Release(), 1u);
    EXPECT_EQ(first->Release(), 0u);
    EXPECT_EQ(second->Release(), 0u);
}

TEST_F(SoftwareListService, RequestsBeforeInitFailAndSendNothing)
{
    EngineScenario scenario(kCatalog);
    atl::ComPtr<IVarnolithAttack> service = Make();
    ASSERT_TRUE(service);
    const wchar_t* keys[] = {L"301"};
    EXPECT_EQ(service->MarkKeys(keys, 1), E_FAIL);
    EXPECT_EQ(service->CleanKeys(keys, 1), E_FAIL);
    EXPECT_EQ(service->Uninit(), S_OK);
    EXPECT_EQ(service->Reserved1(1, 2), S_OK);
    EXPECT_EQ(service->Reserved2(1, 2), S_OK);
    EXPECT_EQ(service->Reserved3(1, 2, 3, 4, 5), 0);
    EXPECT_TRUE(scenario.Calls(L"CreateInterface").empty());
    EXPECT_TRUE(m_standins.LogLines("Tallyrex ProcessStats").empty());
}

TEST_F(SoftwareListService, RefusesAnUntrustedHostAndAMissingEngine)
{
    {
        EngineScenario scenario(kCatalog);
        m_standins.Set(L"TarnisBase.Levels", L"SoftwareListServiceTest.exe", L"3");
        atl::ComPtr<IVarnolithAttack> service = Make();
        EXPECT_EQ(service->Init(L"tool"), static_cast<HRESULT>(0x80004006));
        EXPECT_TRUE(scenario.Calls(L"CreateInterface").empty()) << "no engine for a refused host";
        const wchar_t* keys[] = {L"301"};
        EXPECT_EQ(service->CleanKeys(keys, 1), E_FAIL);
    }
    m_standins.Reset();
    {
        EngineScenario scenario("[engine]\ncreate_fail = main\n");
        atl::ComPtr<IVarnolithAttack> service = Make();
        EXPECT_EQ(service->Init(L"tool"), static_cast<HRESULT>(0x80004007));
    }
    EXPECT_TRUE(m_standins.LogLines("Tallyrex ProcessStats").empty());
}

TEST_F(SoftwareListService, MarksTheCallersKeysAfterOneScan)
{
    EngineScenario scenario(kCatalog);
    atl::ComPtr<IVarnolithAttack> service = Make();
    ASSERT_EQ(service->Init(L"伙伴"), S_OK);
    EXPECT_EQ(service->Init(L"later"), S_OK) << "initialised already: the first source stays";
    const wchar_t* keys[] = {L"301", nullptr, L"999"};
    EXPECT_EQ(service->MarkKeys(keys, 3), S_OK);
    EXPECT_EQ(service->MarkKeys(keys, 1), S_OK);
    EXPECT_EQ(service->MarkKeys(keys, 0), E_INVALIDARG);
    EXPECT_EQ(service->MarkKeys(nullptr, 2), E_INVALIDARG);

    const auto executes = scenario.Calls(L"Execute");
    ASSERT_EQ(executes.size(), 3u);
    EXPECT_EQ(executes[0].Arg(L"cmd"), L"0x00000168") << "one scan before the first request";
    EXPECT_EQ(executes[1].Arg(L"cmd"), L"0x0000016A");
    EXPECT_EQ(executes[1].Arg(L"keys"), L"301|(null)|999");
    EXPECT_EQ(executes[1].Arg(L"mode"), L"2");
    EXPECT_EQ(executes[2].Arg(L"keys"), L"301");
    const std::vector<StatsReport> reports = ReadStatsReports(m_standins);
    ASSERT_EQ(reports.size(), 2u) << "refused requests send nothing";
    EXPECT_EQ(reports[0].status, "31");
    EXPECT_EQ(reports[0].src, "%E4%BC%99%E4%BC%B4");
    EXPECT_EQ(reports[0].from, "301||999|");
    EXPECT_EQ(reports[1].from, "301|");
}

TEST_F(SoftwareListService, CleansTheKeysAndRunsTheFollowUpsOfWhatWasFound)
{
    EngineScenario scenario(kCatalog);
    atl::ComPtr<IVarnolithAttack> service = Make();
    ASSERT_EQ(service->Init(nullptr), S_OK);
    const wchar_t* keys[] = {L"301", L"404", L"302"};
    EXPECT_EQ(service->CleanKeys(keys, 3), S_OK);

    const auto executes = scenario.Calls(L"Execute");
    ASSERT_EQ(executes.size(), 2u);
    EXPECT_EQ(executes[0].Arg(L"cmd"), L"0x00000168");
    EXPECT_EQ(executes[1].Arg(L"cmd"), L"0x00000169");
    EXPECT_EQ(executes[1].Arg(L"keys"), L"301|404|302") << "unknown keys go to the engine all the same";
    // 301's follow-ups are 0 and 7: only 7 runs, then the end step once.
    const auto runs = scenario.Calls(L"RunFollowUp");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].object, L"item:301");
    EXPECT_EQ(runs[0].Arg(L"value"), L"7");
    const auto ends = scenario.Calls(L"EndFollowUp");
    ASSERT_EQ(ends.size(), 1u) << "302 has no follow-up, 404 was not found, 303 was not cleaned";
    EXPECT_EQ(ends[0].object, L"item:301");
    EXPECT_EQ(ends[0].Arg(L"value"), L"0");
    const std::vector<StatsReport> reports = ReadStatsReports(m_standins);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].status, "32");
    EXPECT_EQ(reports[0].src, "") << "no source given";
    EXPECT_EQ(reports[0].from, "301|404|302|");
}

TEST_F(SoftwareListService, AnEmptyCleanStillAsksTheEngineAndAFailedOneIsReported)
{
    EngineScenario scenario("[engine]\nclean_result = E_FAIL\n[soft 301]\nfollowups = 7\n");
    atl::ComPtr<IVarnolithAttack> service = Make();
    ASSERT_EQ(service->Init(L"tool"), S_OK);
    const wchar_t* keys[] = {L"301"};
    EXPECT_EQ(service->CleanKeys(nullptr, 0), static_cast<HRESULT>(0x80004006));
    EXPECT_EQ(service->CleanKeys(keys, -3), static_cast<HRESULT>(0x80004006));
    EXPECT_EQ(service->CleanKeys(nullptr, 1), E_INVALIDARG);
    EXPECT_EQ(service->CleanKeys(keys, 1), static_cast<HRESULT>(0x80004006));
    const auto executes = scenario.Calls(L"Execute");
    ASSERT_EQ(executes.size(), 4u);
    EXPECT_EQ(executes[1].Arg(L"count"), L"0");
    EXPECT_EQ(executes[2].Arg(L"count"), L"-3");
    const std::vector<StatsReport> reports = ReadStatsReports(m_standins);
    ASSERT_EQ(reports.size(), 3u) << "sent whatever the engine answered";
    EXPECT_EQ(reports[0].status, "32");
    EXPECT_EQ(reports[0].from, "");
    EXPECT_EQ(reports[1].from, "");
    EXPECT_EQ(reports[2].from, "301|");
    // The engine refused the clean; the program found is still followed up.
    EXPECT_EQ(scenario.Calls(L"RunFollowUp").size(), 1u);
}

TEST_F(SoftwareListService, AnotherInitScansAgain)
{
    EngineScenario scenario(kCatalog);
    atl::ComPtr<IVarnolithAttack> service = Make();
    ASSERT_EQ(service->Init(L"tool"), S_OK);
    const wchar_t* keys[] = {L"303"};
    EXPECT_EQ(service->CleanKeys(keys, 1), S_OK);
    EXPECT_EQ(service->Uninit(), S_OK);
    EXPECT_EQ(service->CleanKeys(keys, 1), E_FAIL);
    ASSERT_EQ(service->Init(L"tool"), S_OK);
    EXPECT_EQ(service->CleanKeys(keys, 1), S_OK);
    const auto executes = scenario.Calls(L"Execute");
    ASSERT_EQ(executes.size(), 4u);
    EXPECT_EQ(executes[2].Arg(L"cmd"), L"0x00000168") << "the new engine scans before it cleans";
    EXPECT_EQ(scenario.Calls(L"RunFollowUp").size(), 2u) << "the program is found again and followed up";
    EXPECT_EQ(scenario.Calls(L"Uninit").size(), 1u);
}

// The scanner as the suite uses it: made by CreateVarnolithScanner of the
// real library, driven by the engine stand-in, its results read through
// GetInfo after the completion callback.
#include "AppDataEnv.h"
#include "ChildProcess.h"
#include "EngineStandin.h"
#include "MessagePump.h"
#include "NewSuiteInstall.h"
#include "SuiteTest.h"
#include "TestEnv.h"

#include "IVarnolithScanner.h"
#include "VarnolithEng.h"
#include "VarnolithExports.h"
#include "atl/UniqueHandle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

using namespace vntest;

namespace {

::testing::Environment* const g_appData = AddAppDataEnvironment();

// What the completion callbacks of this process reported.
struct Completion {
    std::atomic<int> calls{0};
    std::atomic<int> rarelyUsed{-1};
    std::atomic<DWORD> thread{0};
    IVarnolithScanner* releaseInside = nullptr; // released by the callback
};
Completion g_done;

void VN_API OnScanComplete(int rarelyUsed)
{
    g_done.rarelyUsed = rarelyUsed;
    g_done.thread = ::GetCurrentThreadId();
    if (IVarnolithScanner* scanner = g_done.releaseInside) {
        g_done.releaseInside = nullptr;
        scanner->Release();
    }
    ++g_done.calls;
}

struct Info {
    std::wstring size;
    int count = -1;
    std::wstring keys;
};

std::wstring TextInfo(IVarnolithScanner* scanner, int kind)
{
    VARIANT v;
    ::VariantInit(&v);
    EXPECT_EQ(scanner->GetInfo(kind, &v), S_OK);
    EXPECT_EQ(v.vt, VT_BSTR);
    std::wstring text = v.vt == VT_BSTR && v.bstrVal ? v.bstrVal : L"";
    ::VariantClear(&v);
    return text;
}

Info ReadInfo(IVarnolithScanner* scanner)
{
    Info info;
    info.size = TextInfo(scanner, SCANINFO_TOTAL_SIZE);
    VARIANT v;
    ::VariantInit(&v);
    EXPECT_EQ(scanner->GetInfo(SCANINFO_FOUND_COUNT, &v), S_OK);
    EXPECT_EQ(v.vt, VT_INT);
    info.count = v.intVal;
    info.keys = TextInfo(scanner, SCANINFO_KEYS);
    return info;
}

std::vector<std::wstring> SplitKeys(const std::wstring& keys)
{
    std::vector<std::wstring> out;
    size_t start = 0;
    for (size_t bar; (bar = keys.find(L'|', start)) != std::wstring::npos; start = bar + 1)
        out.push_back(keys.substr(start, bar - start));
    EXPECT_EQ(start, keys.size()) << "every key is followed by a bar";
    return out;
}

class Scanner : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_lib) << "cannot load " << Narrow(LibraryPath());
        m_create = m_lib.Export<PFN_CreateVarnolithScanner>("CreateVarnolithScanner");
        ASSERT_NE(m_create, nullptr);
        WriteIgnoreList(nullptr);
        g_done.calls = 0;
        g_done.rarelyUsed = -1;
        g_done.thread = 0;
        g_done.releaseInside = nullptr;
    }
    void TearDown() override
    {
        for (IVarnolithScanner* s : m_scanners)
            s->Release();
    }

    IVarnolithScanner* Make()
    {
        IVarnolithScanner* scanner = m_create();
        EXPECT_NE(scanner, nullptr);
        if (scanner) {
            scanner->SetCallback(&OnScanComplete);
            m_scanners.push_back(scanner);
        }
        return scanner;
    }
    // A scanner the test releases itself.
    void Forget(IVarnolithScanner* scanner)
    {
        m_scanners.erase(std::remove(m_scanners.begin(), m_scanners.end(), scanner), m_scanners.end());
    }
    static bool WaitForCallbacks(int calls, DWORD ms = 15000)
    {
        return PumpUntil([calls] { return g_done.calls >= calls; }, ms);
    }
    // One normal scan to its end.
    Info Scan(IVarnolithScanner* scanner)
    {
        const int before = g_done.calls;
        EXPECT_EQ(scanner->Start(nullptr, FALSE), 0);
        EXPECT_TRUE(WaitForCallbacks(before + 1));
        return ReadInfo(scanner);
    }

    ScopedThreadLocale m_locale; // the suite's systems are Chinese
    LoadedModule m_lib{LibraryPath()};
    PFN_CreateVarnolithScanner m_create = nullptr;
    std::vector<IVarnolithScanner*> m_scanners;
};

} // namespace

TEST_F(Scanner, AnswersBeforeAnyScanAndRefusesWhatItDoesNotKnow)
{
    IVarnolithScanner* scanner = Make();
    ASSERT_NE(scanner, nullptr);
    const Info info = ReadInfo(scanner);
    EXPECT_EQ(info.size, L"0");
    EXPECT_EQ(info.count, 0);
    EXPECT_EQ(info.keys, L"");

    // Kind 4 writes 2 into the data word and leaves the type alone.
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = 77;
    EXPECT_EQ(scanner->GetInfo(4, &v), S_OK);
    EXPECT_EQ(v.vt, VT_I4);
    EXPECT_EQ(v.lVal, 2);
    for (int kind : {0, 3, 6, -1}) {
        SCOPED_TRACE(kind);
        v.vt = VT_I4;
        v.lVal = 77;
        EXPECT_EQ(scanner->GetInfo(kind, &v), E_NOTIMPL);
        EXPECT_EQ(v.vt, VT_I4);
        EXPECT_EQ(v.lVal, 77);
    }
    EXPECT_EQ(scanner->GetInfo(SCANINFO_FOUND_COUNT, nullptr), E_POINTER);
    EXPECT_EQ(scanner->Stop(ENG_OP_CLEAN, 0), E_NOTIMPL);
    EXPECT_EQ(scanner->Stop(ENG_OP_SCAN, 0), S_OK);
    EXPECT_EQ(scanner->StopExamine(), 0);
    EXPECT_EQ(scanner->SetCallback(nullptr), S_OK);
}

TEST_F(Scanner, SampleCatalogue)
{
    // No catalogue named: the engine takes the sample beside itself.
    ScopedEnv noCatalog(L"VARNOLITH_ENG_CATALOG", L"");
    ::SetEnvironmentVariableW(L"VARNOLITH_ENG_CATALOG", nullptr);
    IVarnolithScanner* scanner = Make();
    ASSERT_NE(scanner, nullptr);
    const Info info = Scan(scanner);
    EXPECT_EQ(g_done.rarelyUsed, 25);
    EXPECT_EQ(g_done.thread, ::GetCurrentThreadId()) << "normal mode calls back on the scanner's thread";
    EXPECT_EQ(info.count, 4 + 4 + 3 + 25); // rogue, bundle-installed, plug-in, rarely used
    EXPECT_EQ(info.size, L"1483525315");
    std::vector<std::wstring> keys = SplitKeys(info.keys);
    // Kind by kind: the rogue programs first, then the promotions, the plug-ins.
    ASSERT_GE(keys.size(), 11u);
    std::vector<std::wstring> rogue(keys.begin(), keys.begin() + 4);
    std::sort(rogue.begin(), rogue.end());
    EXPECT_EQ(rogue, (std::vector<std::wstring>{L"100101", L"100102", L"100103", L"100104"}));
    std::vector<std::wstring> bundled(keys.begin() + 4, keys.begin() + 8);
    std::sort(bundled.begin(), bundled.end());
    EXPECT_EQ(bundled, (std::vector<std::wstring>{L"100201", L"100202", L"100203", L"102026"}));
    // Health-check findings count their key and size once more.
    std::sort(keys.begin(), keys.end());
    const std::vector<std::wstring> expected = {
        L"100101", L"100101", L"100102", L"100103", L"100103", L"100104", L"100201", L"100201", L"100202",
        L"100203", L"100203", L"100204", L"100301", L"100301", L"100302", L"100303", L"100502", L"100601",
        L"100802", L"101202", L"101502", L"101702", L"102001", L"102002", L"102003", L"102005", L"102008",
        L"102009", L"102010", L"102011", L"102013", L"102014", L"102016", L"102018", L"102019", L"102020",
        L"102021", L"102021", L"102022", L"102024", L"102026", L"105037"};
    EXPECT_EQ(keys, expected);
}

TEST_F(Scanner, CountsByTheRules)
{
    struct Case {
        const char* name;
        const char* catalog;
        const wchar_t* ignore;
        int count;
        int rarelyUsed;
        const wchar_t* size;
        const wchar_t* keys;
    } cases[] = {
        {"each program in one kind: rogue before promotion before plug-in; Chinese names first",
         u8R"(
[soft 1]
name = Alpha
rogue = 1
class_id = 22
size = 100
[soft 2]
name = 乙软件
rogue = 1
bundled = 1
promoted = 1
size = 200
[soft 3]
name = Gamma
bundled = 1
promoted = 1
size = 400
[soft 4]
name = Delta
bundled = 1
install_days = 100
size = 800
[soft 5]
name = Epsilon
class_id = 22
size = 1600
)",
         nullptr, 5, 1, L"3100", L"2|1|3|5|4|"},
        {"a health-check finding adds its size and key, no count", u8R"(
[soft 1]
name = Alpha
exam_item = 1
install_days = 1
size = 10
[soft 2]
name = Beta
exam_item = 1
rogue = 1
size = 20
)",
         nullptr, 1, 0, L"50", L"2|2|1|"},
        {"alone in its class and keepable: kept, not counted", u8R"(
[soft 1]
name = Alpha
class_id = 7
install_days = 100
size = 10
[soft 2]
name = Beta
class_id = 8
install_days = 100
keepable = 0
size = 20
)",
         nullptr, 1, 1, L"20", L"2|"},
        {"two rarely used in a class: the first in class order is kept", u8R"(
[soft 1]
name = Alpha
class_id = 7
class_order = 2
install_days = 100
size = 10
[soft 2]
name = Beta
class_id = 7
class_order = 1
install_days = 200
size = 20
)",
         nullptr, 1, 1, L"10", L"1|"},
        {"class codes compare ignoring case; without orders the later use goes first", u8R"(
[soft 1]
name = Alpha
class_id = ab
install_days = 100
last_use_days = 50
size = 10
[soft 2]
name = Beta
class_id = AB
install_days = 100
last_use_days = 60
size = 20
)",
         nullptr, 1, 1, L"20", L"2|"},
        {"a class with an often used program keeps none", u8R"(
[soft 1]
name = Alpha
class_id = 7
install_days = 100
last_use_days = 1
[soft 2]
name = Beta
class_id = 7
install_days = 100
size = 20
[soft 3]
name = Gamma
class_id = 7
install_days = 100
size = 40
)",
         nullptr, 2, 2, L"60", L"3|2|"},
        {"an ignored program is not counted and its class keeps none", u8R"(
[soft 1]
name = Alpha
class_id = 7
install_days = 100
size = 10
[soft 2]
name = Beta
class_id = 7
install_days = 100
size = 20
[soft 3]
name = Gamma
rogue = 1
size = 40
)",
         L"1;3;", 1, 1, L"20", L"2|"},
        {"a program with an empty key is never ignored: the empty piece after the last ; matches nothing", u8R"(
[soft ""]
name = Alpha
rogue = 1
size = 10
[soft 3]
name = Gamma
rogue = 1
size = 40
)",
         L"3;", 1, 0, L"10", L"|"},
        {"unsupported programs are not counted", u8R"(
[soft 1]
name = Alpha
kind = 2
rogue = 1
size = 10
[soft 2]
name = Beta
kind = 2
install_days = 100
[soft 3]
name = Gamma
rogue = 1
size = 5
)",
         nullptr, 1, 0, L"5", L"3|"},
        {"sometimes and often used programs are not counted", u8R"(
[soft 1]
name = Alpha
install_days = 100
last_use_days = 20
[soft 2]
name = Beta
install_days = 100
last_use_days = 1
[soft 3]
name = Gamma
install_days = -2
)",
         nullptr, 0, 0, L"0", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineScenario scenario(c.catalog);
        WriteIgnoreList(c.ignore);
        IVarnolithScanner* scanner = Make();
        ASSERT_NE(scanner, nullptr);
        const Info info = Scan(scanner);
        EXPECT_EQ(info.count, c.count);
        EXPECT_EQ(g_done.rarelyUsed, c.rarelyUsed);
        EXPECT_EQ(info.size, c.size);
        EXPECT_EQ(info.keys, c.keys);
        const auto executes = scenario.Calls(L"Execute");
        ASSERT_EQ(executes.size(), 1u);
        EXPECT_EQ(executes[0].Arg(L"cmd"), L"0x00000168");
        EXPECT_EQ(executes[0].Arg(L"mode"), L"1");
    }
}

namespace {

// Twenty rogue programs, each event after a pause: a scan long enough to
// be interrupted.
std::string SlowCatalog()
{
    std::string text = "[engine]\nevent_delay_ms = 15\n";
    for (int i = 1; i <= 20; ++i)
        text += "[soft " + std::to_string(100 + i) + "]\nrogue = 1\nsize = 1\n";
    return text;
}

size_t ItemEvents(const EngineScenario& scenario)
{
    return scenario.Calls(L"OnSoftItem").size();
}

} // namespace

TEST_F(Scanner, ASecondStartCountsTheSecondScanAlone)
{
    EngineScenario scenario(SlowCatalog());
    IVarnolithScanner* scanner = Make();
    ASSERT_NE(scanner, nullptr);
    ASSERT_EQ(scanner->Start(nullptr, FALSE), 0);
    ASSERT_TRUE(PumpUntil([&] { return ItemEvents(scenario) >= 5; }));
    ASSERT_EQ(scanner->Start(nullptr, FALSE), 0);
    ASSERT_TRUE(WaitForCallbacks(1));
    // The first scan was stopped before the second began: a late event of
    // it was posted before this sentinel, and shows by the time it is out.
    ASSERT_TRUE(PumpPastSentinel());
    EXPECT_EQ(g_done.calls, 1);
    const Info info = ReadInfo(scanner);
    EXPECT_EQ(info.count, 20);
    EXPECT_EQ(info.size, L"20");
    EXPECT_EQ(SplitKeys(info.keys).size(), 20u);
    EXPECT_EQ(scenario.Calls(L"StopScan").size(), 1u);
}

TEST_F(Scanner, AnEngineThatFailsToLoadIsTriedAgain)
{
    IVarnolithScanner* scanner = Make();
    ASSERT_NE(scanner, nullptr);
    {
        EngineScenario broken("[engine]\ncreate_fail = main\n[soft 1]\nrogue = 1\n");
        EXPECT_EQ(scanner->Start(nullptr, FALSE), 1);
        EXPECT_EQ(broken.Calls(L"CreateInterface").size(), 1u);
    }
    {
        EngineScenario refused("[engine]\ninit_result = E_FAIL\n[soft 1]\nrogue = 1\n");
        EXPECT_EQ(scanner->Start(nullptr, FALSE), 1);
    }
    ASSERT_TRUE(PumpPastSentinel());
    EXPECT_EQ(g_done.calls, 0);

    EngineScenario working("[soft 1]\nrogue = 1\nsize = 7\n[soft 2]\nrogue = 1\nsize = 8\n");
    const Info info = Scan(scanner);
    EXPECT_EQ(info.count, 2);
    EXPECT_EQ(info.size, L"15");
    EXPECT_EQ(working.Calls(L"CreateInterface").size(), 1u);

    // The examination engine fails on its own; the last counts stay.
    {
        EngineScenario brokenExam("[engine]\ncreate_fail = exam\n[soft 1]\nrogue = 1\n");
        int result = 5;
        EXPECT_EQ(scanner->Start(&result, TRUE), 1);
        EXPECT_EQ(result, 5) << "nothing is written when the engine cannot be had";
    }
    EXPECT_EQ(ReadInfo(scanner).count, 2);
}

TEST_F(Scanner, ExamModeCallsBackOnTheEngineThreadAndSetsTheResult)
{
    EngineScenario scenario("[engine]\nexam_done = 3\n[soft 1]\nrogue = 1\nsize = 4\n[soft 2]\nexam_item = 1\n"
                            "install_days = 1\nsize = 6\n");
    IVarnolithScanner* scanner = Make();
    ASSERT_NE(scanner, nullptr);
    volatile int result = 9;
    ASSERT_EQ(scanner->Start(const_cast<int*>(&result), TRUE), 0);
    ASSERT_TRUE(PumpUntil([&] { return result == 3; }));
    ASSERT_TRUE(WaitForCallbacks(1));
    EXPECT_NE(g_done.thread, ::GetCurrentThreadId());
    EXPECT_EQ(g_done.rarelyUsed, 0);
    const Info info = ReadInfo(scanner);
    EXPECT_EQ(info.count, 1);
    EXPECT_EQ(info.size, L"10");
    EXPECT_EQ(info.keys, L"1|2|");
    const auto examines = scenario.Calls(L"Examine");
    ASSERT_EQ(examines.size(), 1u);
    EXPECT_EQ(examines[0].Arg(L"flag"), L"set");

    // Without a result pointer it still examines and counts.
    ASSERT_EQ(scanner->Start(nullptr, TRUE), 0);
    ASSERT_TRUE(WaitForCallbacks(2));
    EXPECT_EQ(ReadInfo(scanner).count, 1);
}

TEST_F(Scanner, ReleasedInsideItsCallback)
{
    EngineScenario scenario("[soft 1]\nrogue = 1\n");
    IVarnolithScanner* scanner = Make();
    ASSERT_NE(scanner, nullptr);
    Forget(scanner);
    g_done.releaseInside = scanner;
    ASSERT_EQ(scanner->Start(nullptr, FALSE), 0);
    ASSERT_TRUE(WaitForCallbacks(1));
    EXPECT_TRUE(PumpUntil([&] { return !scenario.Calls(L"Uninit").empty(); }));
    EXPECT_EQ(scenario.Calls(L"Uninit").size(), 1u);
}

TEST_F(Scanner, ReleasedOrStoppedMidScanCallsBackNoMore)
{
    EngineScenario scenario(SlowCatalog());
    IVarnolithScanner* stopped = Make();
    ASSERT_NE(stopped, nullptr);
    ASSERT_EQ(stopped->Start(nullptr, FALSE), 0);
    ASSERT_TRUE(PumpUntil([&] { return ItemEvents(scenario) >= 3; }));
    EXPECT_EQ(stopped->Stop(ENG_OP_SCAN, 0), S_OK);
    EXPECT_EQ(scenario.Calls(L"StopScan").size(), 1u);

    IVarnolithScanner* released = Make();
    ASSERT_NE(released, nullptr);
    Forget(released);
    ASSERT_EQ(released->Start(nullptr, FALSE), 0);
    const size_t before = ItemEvents(scenario);
    ASSERT_TRUE(PumpUntil([&] { return ItemEvents(scenario) >= before + 3; }));
    released->Release();
    EXPECT_EQ(scenario.Calls(L"Uninit").size(), 1u);
    // Uninit joined the engine's workers: all they posted is before this.
    ASSERT_TRUE(PumpPastSentinel());
    EXPECT_EQ(g_done.calls, 0);
}

// Child: the suite's uninstall key made just now, in a view of
// HKEY_LOCAL_MACHINE of this process's own, then one scan through the
// export; the exit code is the rarely used count the callback reported.
VN_CHILD_CASE(ScanWithNewSuite)
{
    NewSuiteInstall newSuite;
    if (!newSuite.Ok())
        return 100;
    int code = 101;
    {
        LoadedModule lib(LibraryPath());
        auto create = lib.Export<PFN_CreateVarnolithScanner>("CreateVarnolithScanner");
        IVarnolithScanner* scanner = create ? create() : nullptr;
        if (scanner) {
            scanner->SetCallback(&OnScanComplete);
            if (scanner->Start(nullptr, FALSE) == 0 && PumpUntil([] { return g_done.calls > 0; }))
                code = g_done.rarelyUsed;
            scanner->Release();
        }
    }
    return code;
}

TEST_F(Scanner, WhileTheSuiteIsNewRarelyUsedProgramsAreNotCounted)
{
    EngineScenario scenario(u8R"(
[soft 1]
name = A
class_id = 7
keepable = 0
install_days = 100
[soft 2]
name = B
class_id = 8
keepable = 0
usage_rule = 5|0
install_days = 100
[soft 3]
name = C
install_days = 100
)");
    ChildProcess child;
    ASSERT_TRUE(child.StartCase(SelfPath(), L"ScanWithNewSuite"));
    DWORD code = 0;
    ASSERT_TRUE(child.Wait(30000, &code));
    // A lifts to sometimes used; B's rule ("|0") never lifts; C has no class,
    // so nothing is decided for it beyond its grade.
    EXPECT_EQ(code, 2u);
}

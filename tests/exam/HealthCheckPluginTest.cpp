// The health-check plug-in as the suite's health check drives it: a factory
// from CreatePluginFactory of the real library, the configuration read
// through the TarnisConf.dll stand-in, examinations by the private engine
// copy, fixes that end in the engine's clean, the registry marks and the
// statistics, and the suite program started when nothing is left.
#include "AppDataEnv.h"
#include "ChildProcess.h"
#include "EngineStandin.h"
#include "HostMainWindow.h"
#include "PrivateSuite.h"
#include "StandinEnv.h"
#include "StatsReports.h"
#include "SuiteTest.h"
#include "TestEnv.h"

#include "TarnisExamin.h"
#include "VarnolithExports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace vntest;

namespace {

::testing::Environment* const g_appData = AddAppDataEnvironment();

const wchar_t kMarkKey[] = L"SOFTWARE\\Corvane\\wareboss\\fd";

// Four findings of the health check, one of them often used (not listed),
// and a rogue program that is not a finding.
const char kCatalog[] = u8R"(
[soft 501]
name = 流氓软件甲
rogue = 1
exam_item = 1
followups = 0, 7
[soft 502]
name = Bundle
bundled = 1
promoted = 1
exam_item = 1
[soft 503]
name = Plug
class_id = 22
exam_item = 1
[soft 504]
name = Daily
install_days = 100
last_use_days = 1
exam_item = 1
[soft 505]
name = Rogue only
rogue = 1
)";

// <suite>\ of a library at <suite>\Varnolith\Varnolith.dll.
std::wstring SuiteOfLibrary(const std::wstring& library)
{
    std::wstring folder = library.substr(0, library.find_last_of(L'\\'));
    return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

std::string Repeat(const std::string& piece, int times)
{
    std::string s;
    for (int i = 0; i < times; ++i)
        s += piece;
    return s;
}

// The configuration file as the stand-in reads it.
std::string Config(const std::map<std::string, std::string>& values)
{
    std::string text = "[ScanSoftItem]\n";
    for (const auto& kv : values)
        text += kv.first + " = " + kv.second + "\n";
    return text;
}

const std::map<std::string, std::string> kTexts = {
    {"Name", "软件体检"},
    {"DescSafe", "没有发现需要清理的软件"},
    {"DetailSafe", "详情"},
    {"Type", "软件"},
    {"ActionSafe", "查看"},
    {"DescDannger_LM", "发现流氓软件或插件"},
    {"DescDannger_KB", "发现捆绑软件"},
    {"DescDannger_CQ", "发现很少使用的软件"},
    {"DescDannger_KS", "有软件需要清理"},
    {"DescDannger_KS1", "不用"},
    {"ActionDannger_KS", "立即清理"},
    {"ActionDannger_KS1", "卸载"},
    {"SafeLevel", "3"},
    {"Score", "-5"},
    {"Progress", "9"},
};

DWORD At(const ExaminItemInfo& record, size_t offset)
{
    DWORD value = 0;
    std::memcpy(&value, reinterpret_cast<const BYTE*>(&record) + offset, sizeof(value));
    return value;
}

std::wstring TextAt(const ExaminItemInfo& record, size_t offset)
{
    return reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(&record) + offset);
}

// Frees an object through the slot of its table as a host's compiler calls
// a virtual destructor: `this` in ECX, the flags pushed, the callee popping
// them. Returns how far the call left the stack moved (0 when it popped
// exactly the flags).
int CallDestructorSlot(void* object, int slot, unsigned int flags)
{
    void* const fn = (*static_cast<void* const* const*>(object))[slot];
    int moved = 0;
    asm volatile("movl %[obj], %%ecx\n\t"
                 "movl %[fn], %%eax\n\t"
                 "movl %%esp, %%esi\n\t"
                 "pushl %[flags]\n\t"
                 "call *%%eax\n\t"
                 "movl %%esi, %%eax\n\t"
                 "subl %%esp, %%eax\n\t"
                 "movl %%esi, %%esp\n\t"
                 : "=a"(moved)
                 : [flags] "m"(flags), [obj] "m"(object), [fn] "m"(fn)
                 : "ecx", "edx", "esi", "memory", "cc");
    return moved;
}

// Every fixed program's registry mark: value name -> data.
std::map<std::wstring, std::wstring> ReadMarks()
{
    std::map<std::wstring, std::wstring> marks;
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kMarkKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return marks;
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        DWORD nameLen = 256;
        wchar_t data[64] = {};
        DWORD dataLen = sizeof(data) - sizeof(wchar_t);
        DWORD type = 0;
        if (::RegEnumValueW(key, i, name, &nameLen, nullptr, &type, reinterpret_cast<BYTE*>(data), &dataLen) !=
            ERROR_SUCCESS)
            break;
        marks[name] = type == REG_SZ ? data : L"<not a string>";
    }
    ::RegCloseKey(key);
    return marks;
}

// The keys of the reports with that status.
std::vector<std::string> Reports(const StandinEnv& standins, const char* status)
{
    std::vector<std::string> from;
    for (const StatsReport& report : ReadStatsReports(standins)) {
        if (report.status == status)
            from.push_back(report.from);
    }
    return from;
}

// The ignores of CleanLogExam.ini, as the profile functions read them.
std::wstring ExamIgnores()
{
    wchar_t value[1024] = {};
    ::GetPrivateProfileStringW(L"ignoresoft", L"id", L"<none>", value, 1024,
                               (AppDataCleanFolder() + L"CleanLogExam.ini").c_str());
    return value;
}

class HealthCheckPlugin : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_lib) << "cannot load " << Narrow(LibraryPath());
        auto create = m_lib.Export<PFN_CreatePluginFactory>("CreatePluginFactory");
        ASSERT_NE(create, nullptr);
        m_factory = create();
        ASSERT_NE(m_factory, nullptr);
        m_standins.Apply();
        ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, kMarkKey);
        m_config = m_folder.Path() + L"exam.conf";
        ASSERT_TRUE(WriteUtf8File(m_config, Config(kTexts)));
    }
    void TearDown() override
    {
        ReleasePlugins();
        if (m_factory)
            m_factory->Release();
        ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, kMarkKey);
    }

    // One plug-in of a process holds the private engine copy at a time.
    void ReleasePlugins()
    {
        for (ITarnisExaminPlugin* plugin : m_plugins)
            plugin->Release();
        m_plugins.clear();
    }
    ITarnisExaminPlugin* Make()
    {
        ITarnisExaminPlugin* plugin = nullptr;
        EXPECT_EQ(m_factory->CreatePlugin(0, &plugin), S_OK);
        if (plugin)
            m_plugins.push_back(plugin);
        return plugin;
    }
    // A plug-in initialised with the test's configuration.
    ITarnisExaminPlugin* MakeReady()
    {
        ITarnisExaminPlugin* plugin = Make();
        if (plugin) {
            EXPECT_EQ(plugin->Init(m_config.c_str()), S_OK);
        }
        return plugin;
    }
    struct Examined {
        ITarnisExaminPlugin* plugin = nullptr;
        ExaminItemInfo check = {};
        std::vector<ExaminItemInfo> subs;
    };
    // In a host run of its own, with nothing logged and no program marked: a
    // plug-in that has examined, its check item and its sub-records.
    Examined ExamineInNewHostRun()
    {
        m_hostWindow.Recreate();
        m_standins.ClearLog();
        ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, kMarkKey);
        Examined run;
        run.plugin = MakeReady();
        if (run.plugin) {
            EXPECT_EQ(run.plugin->Examine(0, 0, &run.check), S_OK);
            run.subs = SubItems(run.plugin, run.check);
        }
        return run;
    }
    static std::vector<ExaminItemInfo> SubItems(ITarnisExaminPlugin* plugin, const ExaminItemInfo& item)
    {
        std::vector<ExaminItemInfo> subs(static_cast<size_t>(plugin->GetSubItemCount(&item)));
        for (size_t i = 0; i < subs.size(); ++i)
            EXPECT_EQ(plugin->GetSubItem(&item, static_cast<int>(i), &subs[i]), 0);
        return subs;
    }
    static ExaminItemInfo MakeRecordFor(const std::vector<ExaminItemInfo>& subs, int id)
    {
        for (const ExaminItemInfo& sub : subs) {
            if (sub.id == id)
                return sub;
        }
        ADD_FAILURE() << "no sub-record " << id;
        return ExaminItemInfo{};
    }
    static std::vector<int> Ids(const std::vector<ExaminItemInfo>& records)
    {
        std::vector<int> ids;
        for (const ExaminItemInfo& r : records)
            ids.push_back(r.id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // The keys of every CleanList call, in order.
    static std::vector<std::wstring> Cleans(const EngineScenario& scenario)
    {
        std::vector<std::wstring> keys;
        for (const EngineLogLine& line : scenario.Calls(L"CleanList"))
            keys.push_back(line.Arg(L"keys"));
        return keys;
    }

    ScopedThreadLocale m_locale;
    LoadedModule m_lib{LibraryPath()};
    ITarnisExaminPluginFactory* m_factory = nullptr;
    std::vector<ITarnisExaminPlugin*> m_plugins;
    StandinEnv m_standins;
    TempFolder m_folder;
    std::wstring m_config;
    host::HostMainWindow m_hostWindow;
};

} // namespace

// First in the file: nothing has bound the configuration library yet.
TEST_F(HealthCheckPlugin, InitWithoutAConfigurationFileLoadsNothing)
{
    ITarnisExaminPlugin* plugin = Make();
    ASSERT_NE(plugin, nullptr);
    const std::wstring missing = m_folder.Path() + L"missing.conf";
    EXPECT_EQ(plugin->Init(nullptr), E_INVALIDARG);
    EXPECT_EQ(plugin->Init(L""), E_INVALIDARG);
    EXPECT_EQ(plugin->Init(missing.c_str()), E_INVALIDARG);
    EXPECT_EQ(LoadedModulePaths().count(Lower(SuiteDir() + L"TarnisConf.dll")), 0u);
    EXPECT_EQ(plugin->GetItemCount(), 0);
    ExaminItemInfo out = {};
    EXPECT_EQ(plugin->Examine(0, 0, &out), E_FAIL) << "no check item";
}

TEST_F(HealthCheckPlugin, FactoryAndPluginAnswers)
{
    EXPECT_EQ(m_factory->GetVersion(), 1);
    EXPECT_EQ(m_factory->Reserved1(5), 0);
    EXPECT_EQ(m_factory->GetPluginCount(), 1);
    ITarnisExaminPlugin* none = reinterpret_cast<ITarnisExaminPlugin*>(1);
    EXPECT_EQ(m_factory->CreatePlugin(1, &none), E_FAIL);
    EXPECT_EQ(m_factory->CreatePlugin(0, nullptr), E_POINTER);
    ITarnisExaminPlugin* plugin = Make();
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->GetId(), 111);
    EXPECT_EQ(plugin->Reserved1(1, 2), 0);
    EXPECT_EQ(plugin->Reserved2(), 1);
    EXPECT_EQ(plugin->GetSubItemCount(nullptr), 0);
}

// The last operation of both tables is the destructor: a host that frees
// an object through it frees the object, whatever flags it passes.
TEST_F(HealthCheckPlugin, TheHostFreesThroughTheDestructorSlot)
{
    const int kPluginDestructor = 13;  // after Reserved2
    const int kFactoryDestructor = 5;  // after CreatePlugin
    const std::wstring copy = SuiteDir() + L"Varnolith\\VarnolithEngExam.dll";
    for (unsigned int flags : {1u, 0u}) {
        SCOPED_TRACE(flags);
        EngineScenario scenario(kCatalog);
        ITarnisExaminPlugin* plugin = MakeReady();
        ASSERT_NE(plugin, nullptr);
        ASSERT_NE(::GetFileAttributesW(copy.c_str()), INVALID_FILE_ATTRIBUTES);
        m_plugins.clear();
        EXPECT_EQ(CallDestructorSlot(plugin, kPluginDestructor, flags), 0);
        EXPECT_EQ(::GetFileAttributesW(copy.c_str()), INVALID_FILE_ATTRIBUTES) << "the engine copy is deleted";
        EXPECT_EQ(scenario.Calls(L"Uninit").size(), 1u);
    }
    ITarnisExaminPluginFactory* factory = m_factory;
    m_factory = nullptr;
    EXPECT_EQ(CallDestructorSlot(factory, kFactoryDestructor, 1), 0);
}

TEST_F(HealthCheckPlugin, TheRecordsCarryEveryFieldAtItsOffset)
{
    std::map<std::string, std::string> texts = kTexts;
    texts["Name"] = Repeat("名", 200);
    texts["ActionDannger_KS"] = Repeat("a", 50);
    texts["ActionDannger_KS1"] = Repeat("卸", 40);
    texts["Type"] = Repeat("t", 130);
    ASSERT_TRUE(WriteUtf8File(m_config, Config(texts)));
    std::string catalog = kCatalog;
    catalog += "[soft 506]\nname = " + Repeat("长", 150) + "\nrogue = 1\nexam_item = 1\n";
    EngineScenario scenario(catalog);
    ITarnisExaminPlugin* plugin = MakeReady();
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->GetItemCount(), 1);

    ExaminItemInfo out;
    std::memset(&out, 0xCD, sizeof(out));
    ASSERT_EQ(plugin->Examine(0, 0, &out), S_OK);
    EXPECT_EQ(At(out, 0), 2748u);
    EXPECT_EQ(At(out, 4), 0u);
    EXPECT_EQ(At(out, 8), 101u);
    EXPECT_EQ(At(out, 12), 888u);
    EXPECT_EQ(At(out, 16), 0u);
    EXPECT_EQ(At(out, 20), 0u);
    EXPECT_EQ(TextAt(out, 532), Widen(Repeat("名", 128)));
    EXPECT_EQ(TextAt(out, 1044), L"有软件需要清理") << "findings remain";
    EXPECT_EQ(TextAt(out, 1556), L"详情");
    EXPECT_EQ(TextAt(out, 2068), Widen(Repeat("t", 128)));
    EXPECT_EQ(TextAt(out, 2580), Widen(Repeat("a", 32)));
    EXPECT_EQ(At(out, 2712), 0u);
    EXPECT_EQ(At(out, 2716), static_cast<DWORD>(-5));
    EXPECT_EQ(At(out, 2720), 9u);
    EXPECT_EQ(At(out, 2724), 432462u);
    EXPECT_EQ(At(out, 2728), 3u);
    EXPECT_EQ(At(out, 2732), 0u);
    EXPECT_EQ(At(out, 2736), 0u);
    EXPECT_EQ(At(out, 2740), 0u);
    EXPECT_EQ(At(out, 2744), 0u);

    const std::vector<ExaminItemInfo> subs = SubItems(plugin, out);
    EXPECT_EQ(Ids(subs), (std::vector<int>{501, 502, 503, 506})) << "the often used finding is not listed";
    for (const ExaminItemInfo& sub : subs) {
        SCOPED_TRACE(sub.id);
        EXPECT_EQ(At(sub, 0), 2748u);
        EXPECT_EQ(At(sub, 12), 888u);
        EXPECT_EQ(At(sub, 16), 0u);
        EXPECT_EQ(TextAt(sub, 1044), TextAt(sub, 532)) << "the description is the name";
        EXPECT_EQ(TextAt(sub, 1556), L"");
        EXPECT_EQ(TextAt(sub, 2068), Widen(Repeat("t", 128)));
        EXPECT_EQ(TextAt(sub, 2580), Widen(Repeat("卸", 32)));
        EXPECT_EQ(At(sub, 2712), 1u);
        EXPECT_EQ(At(sub, 2716), 0u);
        EXPECT_EQ(At(sub, 2720), 1u);
        EXPECT_EQ(At(sub, 2724), 1u);
        EXPECT_EQ(At(sub, 2728), 1u);
        EXPECT_EQ(At(sub, 2736), 16u);
        EXPECT_EQ(At(sub, 2740), 0u);
    }
    auto named = [&](int id) {
        for (const ExaminItemInfo& sub : subs) {
            if (sub.id == id)
                return TextAt(sub, 532);
        }
        return std::wstring(L"<none>");
    };
    EXPECT_EQ(named(501), L"流氓软件甲");
    EXPECT_EQ(named(506), Widen(Repeat("长", 128)));

    // The host asks with a record of its own that carries the id.
    ExaminItemInfo ask = {};
    ask.id = 101;
    EXPECT_EQ(plugin->GetSubItemCount(&ask), 4);
    ask.id = 102;
    EXPECT_EQ(plugin->GetSubItemCount(&ask), 0);
    ExaminItemInfo untouched;
    std::memset(&untouched, 0xAB, sizeof(untouched));
    ask.id = 101;
    EXPECT_EQ(plugin->GetSubItem(&ask, 4, &untouched), 0);
    EXPECT_EQ(At(untouched, 8), 0xABABABABu);
}

TEST_F(HealthCheckPlugin, ExaminationsInARowListEachFindingOnce)
{
    EngineScenario scenario(kCatalog);
    ITarnisExaminPlugin* plugin = MakeReady();
    ASSERT_NE(plugin, nullptr);
    ExaminItemInfo out = {};
    ASSERT_EQ(plugin->Examine(0, 0, &out), S_OK);
    ASSERT_EQ(plugin->Examine(0, 0, &out), S_OK);
    EXPECT_EQ(Ids(SubItems(plugin, out)), (std::vector<int>{501, 502, 503}));
    EXPECT_EQ(scenario.Calls(L"Examine").size(), 2u);
    EXPECT_EQ(scenario.Calls(L"Examine")[0].module, L"VarnolithEngExam.dll") << "the private copy examines";
    EXPECT_EQ(plugin->Examine(1, 0, &out), E_FAIL) << "one check item only";
}

TEST_F(HealthCheckPlugin, IgnoreOneAndQueueTheRestInEitherOrder)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> fixes; // id, action
    } cases[] = {
        {"the ignore first", {{502, 16}, {501, 1}, {503, 1}}},
        {"the ignore last", {{503, 1}, {501, 1}, {502, 16}}},
        {"the ignore between", {{501, 1}, {502, 16}, {503, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_hostWindow.Recreate();
        m_standins.ClearLog();
        ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, kMarkKey);
        EngineScenario scenario(kCatalog);
        ITarnisExaminPlugin* plugin = MakeReady();
        ASSERT_NE(plugin, nullptr);
        ExaminItemInfo out = {};
        ASSERT_EQ(plugin->Examine(0, 0, &out), S_OK);
        const std::vector<ExaminItemInfo> subs = SubItems(plugin, out);
        ASSERT_EQ(subs.size(), 3u);
        for (size_t i = 0; i < c.fixes.size(); ++i) {
            EXPECT_TRUE(Cleans(scenario).empty()) << "nothing cleaned before the last finding is decided";
            ExaminItemInfo record = MakeRecordFor(subs, c.fixes[i].first);
            EXPECT_EQ(plugin->Fix(TRUE, &record, 0, c.fixes[i].second), 0);
        }
        const std::vector<std::wstring> cleans = Cleans(scenario);
        ASSERT_EQ(cleans.size(), 1u);
        std::wstring keys = cleans[0];
        EXPECT_TRUE(keys == L"501|503" || keys == L"503|501") << Narrow(keys);
        EXPECT_EQ(ReadMarks(), (std::map<std::wstring, std::wstring>{{L"501", L"1"}, {L"503", L"1"}}));
        const std::vector<std::string> reports = Reports(m_standins, "30");
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_TRUE(reports[0] == "501|503|" || reports[0] == "503|501|") << reports[0];
        // 501's follow-ups: 7 runs, then the end step.
        const auto runs = scenario.Calls(L"RunFollowUp");
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].object, L"item:501");
        EXPECT_EQ(scenario.Calls(L"EndFollowUp").size(), 1u);
        EXPECT_EQ(ExamIgnores(), L"502;");
        ReleasePlugins();
    }
}

TEST_F(HealthCheckPlugin, TheLastDecisionForAFindingHolds)
{
    struct Step {
        int id;
        int action;
        int result;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<int> cleaned; // by the one clean, in the order fixed
        std::wstring ignores;
    } cases[] = {
        {"fixed, then ignored", {{501, 1, 0}, {501, 16, 0}, {502, 1, 0}, {503, 1, 0}}, {502, 503}, L"501;"},
        {"ignored, then fixed", {{501, 16, 0}, {501, 1, 0}, {502, 1, 0}, {503, 1, 0}}, {501, 502, 503}, L""},
        {"all ignored, then the last fixed", {{501, 16, 0}, {502, 16, 0}, {503, 16, 0}, {503, 1, 0}}, {503},
         L"501;502;"},
        {"the check item and an unknown id", {{101, 1, 1}, {999, 1, 1}, {501, 1, 0}, {502, 1, 0}, {503, 1, 0}},
         {501, 502, 503}, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineScenario scenario(kCatalog);
        const Examined run = ExamineInNewHostRun();
        ASSERT_NE(run.plugin, nullptr);
        ASSERT_EQ(run.subs.size(), 3u);
        // Besides the findings: the check item's own record and one of no program found.
        std::vector<ExaminItemInfo> records = run.subs;
        records.push_back(run.check);
        ExaminItemInfo unknown = run.subs[0];
        unknown.id = 999;
        records.push_back(unknown);
        for (const Step& step : c.steps) {
            EXPECT_TRUE(Cleans(scenario).empty()) << "nothing cleaned before the last finding is decided";
            ExaminItemInfo record = MakeRecordFor(records, step.id);
            EXPECT_EQ(run.plugin->Fix(TRUE, &record, 0, step.action), step.result) << step.id;
        }
        std::wstring keys;
        std::map<std::wstring, std::wstring> marks;
        std::string from;
        for (int id : c.cleaned) {
            const std::wstring text = std::to_wstring(id);
            keys += (keys.empty() ? L"" : L"|") + text;
            marks[text] = L"1";
            from += Narrow(text) + "|";
        }
        EXPECT_EQ(Cleans(scenario), (std::vector<std::wstring>{keys}));
        EXPECT_EQ(ReadMarks(), marks);
        EXPECT_EQ(Reports(m_standins, "30"), (std::vector<std::string>{from}));
        EXPECT_EQ(ExamIgnores(), c.ignores);
        EXPECT_TRUE(m_standins.LogLines("Corvane started").empty()) << "there was work left";
        ReleasePlugins();
    }
}

TEST_F(HealthCheckPlugin, UnselectedOrMissingRecordsAreRefused)
{
    EngineScenario scenario(kCatalog);
    ITarnisExaminPlugin* plugin = MakeReady();
    ExaminItemInfo out = {};
    ASSERT_EQ(plugin->Examine(0, 0, &out), S_OK);
    const std::vector<ExaminItemInfo> subs = SubItems(plugin, out);
    ASSERT_FALSE(subs.empty());
    EXPECT_EQ(plugin->Fix(FALSE, &subs[0], 0, 1), 1);
    EXPECT_EQ(plugin->Fix(TRUE, nullptr, 0, 1), 1);
    EXPECT_TRUE(Cleans(scenario).empty());
}

TEST_F(HealthCheckPlugin, ANewHostWindowForgetsTheIgnores)
{
    EngineScenario scenario(kCatalog);
    ITarnisExaminPlugin* plugin = MakeReady();
    ExaminItemInfo out = {};
    ASSERT_EQ(plugin->Examine(0, 0, &out), S_OK);
    ExaminItemInfo ignore = SubItems(plugin, out)[0];
    EXPECT_EQ(plugin->Fix(TRUE, &ignore, 0, 16), 0);
    ASSERT_EQ(plugin->Examine(0, 0, &out), S_OK);
    EXPECT_EQ(SubItems(plugin, out).size(), 2u) << "same host run: the ignored one stays out";

    m_hostWindow.Recreate();
    ASSERT_EQ(plugin->Examine(0, 0, &out), S_OK);
    EXPECT_EQ(SubItems(plugin, out).size(), 3u);
    EXPECT_EQ(ExamIgnores(), L"");
}

TEST_F(HealthCheckPlugin, WithNothingLeftTheSuiteIsStartedAtItsCleanup)
{
    EngineScenario scenario(kCatalog);
    ITarnisExaminPlugin* plugin = MakeReady();
    ExaminItemInfo out = {};
    ASSERT_EQ(plugin->Examine(0, 0, &out), S_OK);
    for (const ExaminItemInfo& sub : SubItems(plugin, out)) {
        ExaminItemInfo record = sub;
        EXPECT_EQ(plugin->Fix(TRUE, &record, 0, 16), 0);
    }
    EXPECT_TRUE(Cleans(scenario).empty()) << "all ignored: nothing to clean";
    EXPECT_TRUE(m_standins.LogLines("Corvane started").empty());
    ExaminItemInfo any = {};
    EXPECT_EQ(plugin->Fix(TRUE, &any, 0, 1), 0);
    EXPECT_EQ(m_standins.WaitLogLines("Corvane started", 1), (std::vector<std::string>{"Corvane started /funname=varnolith"}));
    EXPECT_EQ(plugin->OpenTool(0, 0, 0), 0);
    EXPECT_EQ(m_standins.WaitLogLines("Corvane started", 2).size(), 2u);
}

TEST_F(HealthCheckPlugin, WithoutFindingsTheDescriptionNamesWhatWasFound)
{
    struct Case {
        const char* name;
        const char* catalog;
        const wchar_t* desc; // null: the out record is untouched
    } cases[] = {
        {"rogue", "[soft 1]\nrogue = 1\n[soft 2]\nbundled = 1\npromoted = 1\n", L"发现流氓软件或插件"},
        {"plug-in", "[soft 1]\nclass_id = 22\n[soft 2]\ninstall_days = 100\n", L"发现流氓软件或插件"},
        {"bundled", "[soft 2]\nbundled = 1\npromoted = 1\n[soft 3]\ninstall_days = 100\n", L"发现捆绑软件"},
        {"rarely used", "[soft 3]\ninstall_days = 100\n", L"发现很少使用的软件"},
        {"nothing", "[soft 4]\ninstall_days = 100\nlast_use_days = 1\n", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineScenario scenario(c.catalog);
        ITarnisExaminPlugin* plugin = MakeReady();
        ASSERT_NE(plugin, nullptr);
        ExaminItemInfo out;
        std::memset(&out, 0xAB, sizeof(out));
        ASSERT_EQ(plugin->Examine(0, 0, &out), S_OK);
        if (c.desc) {
            EXPECT_EQ(TextAt(out, 1044), c.desc);
            EXPECT_EQ(At(out, 8), 101u);
            EXPECT_EQ(At(out, 2724), 0u);
        } else {
            EXPECT_EQ(At(out, 8), 0xABABABABu);
        }
        ExaminItemInfo ask = {};
        ask.id = 101;
        EXPECT_EQ(plugin->GetSubItemCount(&ask), 0);
        ReleasePlugins();
    }
}

TEST_F(HealthCheckPlugin, WithoutAnEngineExaminationsFail)
{
    EngineScenario scenario("[engine]\ncreate_fail = plugin\n");
    ITarnisExaminPlugin* plugin = MakeReady();
    ASSERT_NE(plugin, nullptr);
    ExaminItemInfo out = {};
    EXPECT_EQ(plugin->Examine(0, 0, &out), E_FAIL);
    EXPECT_EQ(plugin->Cancel(), 0);
}

TEST_F(HealthCheckPlugin, ReleaseDeletesThePrivateEngineCopy)
{
    EngineScenario scenario(kCatalog);
    ITarnisExaminPlugin* plugin = MakeReady();
    ASSERT_NE(plugin, nullptr);
    const std::wstring copy = SuiteDir() + L"Varnolith\\VarnolithEngExam.dll";
    EXPECT_NE(::GetFileAttributesW(copy.c_str()), INVALID_FILE_ATTRIBUTES);
    m_plugins.clear();
    plugin->Release();
    EXPECT_EQ(::GetFileAttributesW(copy.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(scenario.Calls(L"Uninit").size(), 1u);
}

TEST_F(HealthCheckPlugin, AConfigurationTheReaderRefusesFailsInit)
{
    m_standins.Set(L"TarnisConf", L"Open", L"0x80004005");
    ITarnisExaminPlugin* plugin = Make();
    EXPECT_EQ(plugin->Init(m_config.c_str()), E_FAIL);
    EXPECT_EQ(plugin->GetItemCount(), 0);
}

// Child: in a private suite whose TarnisConf.dll lacks CreateObject, Init
// fails; with the real library copied over it, the next Init binds it.
// Exit code: 0 when both answered so; 10 + step otherwise.
VN_CHILD_CASE(ConfRetry)
{
    if (args.size() != 3)
        return 9;
    const std::wstring& library = args[0];
    const std::wstring& config = args[1];
    const std::wstring& realConf = args[2];
    HMODULE lib = ::LoadLibraryW(library.c_str());
    auto create = lib ? reinterpret_cast<PFN_CreatePluginFactory>(
                            reinterpret_cast<void*>(::GetProcAddress(lib, "CreatePluginFactory")))
                      : nullptr;
    ITarnisExaminPluginFactory* factory = create ? create() : nullptr;
    ITarnisExaminPlugin* plugin = nullptr;
    if (!factory || factory->CreatePlugin(0, &plugin) != S_OK || !plugin)
        return 11;
    if (plugin->Init(config.c_str()) != E_FAIL)
        return 12;
    const std::wstring conf = SuiteOfLibrary(library) + L"TarnisConf.dll";
    if (!::CopyFileW(realConf.c_str(), conf.c_str(), FALSE))
        return 13; // the library kept the unusable one loaded
    if (plugin->Init(config.c_str()) != S_OK)
        return 14;
    plugin->Release();
    factory->Release();
    return 0;
}

TEST(HealthCheckConfiguration, ALibraryWithoutCreateObjectIsLetGoAndTriedAgain)
{
    StandinEnv standins;
    PrivateSuite suite(L"examconf");
    const std::wstring library = suite.AddLibrary();
    ASSERT_FALSE(library.empty());
    ASSERT_TRUE(suite.AddFromSuite(L"TarnisBase.dll"));
    ASSERT_TRUE(suite.AddVariant(L"TarnisConf.noexport", L"TarnisConf.dll"));
    TempFolder folder;
    const std::wstring config = folder.Path() + L"exam.conf";
    ASSERT_TRUE(WriteUtf8File(config, Config(kTexts)));
    ChildProcess child;
    ASSERT_TRUE(child.StartCase(SelfPath(), L"ConfRetry", {library, config, SuiteDir() + L"TarnisConf.dll"},
                                standins.Vars()));
    DWORD code = 0xFFFF;
    ASSERT_TRUE(child.Wait(30000, &code));
    EXPECT_EQ(code, 0u);
    const std::vector<std::string> lines = standins.LogLines("TarnisConf");
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "TarnisConf loaded");
    EXPECT_EQ(lines[1], "TarnisConf freed") << "the unusable one is let go at once";
    EXPECT_EQ(lines[2], "TarnisConf loaded");
    EXPECT_EQ(lines[3].rfind("TarnisConf CreateObject", 0), 0u) << lines[3];
}


// The suite-library wrappers (one load per process, InitLibs tables) and the
// common-library and framework-proxy bindings.
#include "ChildProcess.h"
#include "LibrarySuite.h"
#include "PrivateSuite.h"
#include "StandinEnv.h"
#include "SuiteTest.h"
#include "UnitChild.h"
#include "WindowFinder.h"

#include "TarnisBase.h"
#include "Tarnisutil.h"
#include "core/suite/PaviloProxyBinding.h"
#include "core/suite/TarnisCommonBinding.h"
#include "core/trust/TarnisPublicDLLHelper.h"

#include "PaviloProxyTest.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using varnolith::CTarnisPublicDLLHelper;

// The stand-ins read their settings from this process's environment.
class Wrapper : public ::testing::Test {
protected:
    void SetUp() override
    {
        standins.Apply();
        ASSERT_TRUE(suite.AddVariant(L"TarnisBase.unsigned", L"TarnisBase.dll"));
        ASSERT_TRUE(suite.AddFromSuite(L"Tarnisutil.dll"));
    }
    vntest::StandinEnv standins;
    vntest::PrivateSuite suite{L"wrapper"};
};

// The host loaded the library first: the wrapper's load needs no check.
TEST_F(Wrapper, FailingInitLibsLeavesNothingAndIsNotRetried)
{
    standins.Set(L"TarnisBase", L"InitLibs", L"2");
    const std::wstring path = suite.Path(L"TarnisBase.dll");
    HMODULE host = ::LoadLibraryW(path.c_str());
    ASSERT_NE(nullptr, host);
    {
        CTarnisPublicDLLHelper wrapper;
        EXPECT_FALSE(wrapper.LoadOnce(path.c_str()));
        EXPECT_FALSE(wrapper.IsLoaded());
        EXPECT_EQ(nullptr, wrapper.CreateObjectFn());
        EXPECT_EQ(nullptr, wrapper.Entry(TARNISBASE_FN_TRUSTLEVEL));
        standins.Set(L"TarnisBase", L"InitLibs", L"0");
        EXPECT_FALSE(wrapper.LoadOnce(path.c_str()));
        EXPECT_EQ(1u, standins.LogLines("TarnisBase InitLibs").size());
    }
    // The wrapper gave back the reference it took.
    ::FreeLibrary(host);
    EXPECT_EQ(nullptr, ::GetModuleHandleW(path.c_str()));
}

TEST_F(Wrapper, TableCountDecidesWhichEntriesExist)
{
    struct Case {
        const char* name;
        const wchar_t* count;
        bool shell;
        bool openUrl;
    };
    const Case cases[] = {
        {"full table", L"256", true, true},
        {"count 6", L"6", true, true},
        {"count 5 offers the shell only", L"5", true, false},
        {"count 3 offers neither", L"3", false, false},
    };
    const std::wstring path = suite.Path(L"Tarnisutil.dll");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        standins.Set(L"Tarnisutil", L"Count", c.count);
        vntest::LoadedModule host(path);
        ASSERT_TRUE(host);
        CTarnisPublicDLLHelper wrapper;
        ASSERT_TRUE(wrapper.LoadOnce(path.c_str()));
        EXPECT_EQ(nullptr, wrapper.CreateObjectFn());
        auto shell = reinterpret_cast<PFN_TarnisShellExec>(wrapper.Entry(TARNISUTIL_FN_SHELLEXEC));
        auto openUrl = reinterpret_cast<PFN_TarnisOpenUrl>(wrapper.Entry(TARNISUTIL_FN_OPENURL));
        EXPECT_EQ(c.shell, shell != nullptr);
        EXPECT_EQ(c.openUrl, openUrl != nullptr);
        EXPECT_EQ(nullptr, wrapper.Entry(0));
        EXPECT_EQ(nullptr, wrapper.Entry(257));
        if (openUrl) {
            EXPECT_EQ(1, openUrl(L"https://example.invalid/x"));
        }
    }
}

TEST_F(Wrapper, CreateObjectAloneIsEnough)
{
    ASSERT_TRUE(suite.CopyIn(vntest::VariantPath(L"TarnisBase.noinitlibs", L"TarnisBase.dll"), L"Other\\TarnisBase.dll"));
    const std::wstring path = suite.Path(L"Other\\TarnisBase.dll");
    vntest::LoadedModule host(path);
    ASSERT_TRUE(host);
    CTarnisPublicDLLHelper wrapper;
    ASSERT_TRUE(wrapper.LoadOnce(path.c_str()));
    EXPECT_NE(nullptr, wrapper.CreateObjectFn());
    EXPECT_EQ(nullptr, wrapper.Entry(TARNISBASE_FN_TRUSTLEVEL));
}

TEST_F(Wrapper, EmptyPathIsTheOneFailedAttempt)
{
    const std::wstring path = suite.Path(L"TarnisBase.dll");
    vntest::LoadedModule host(path);
    ASSERT_TRUE(host);
    CTarnisPublicDLLHelper wrapper;
    EXPECT_FALSE(wrapper.LoadOnce(L""));
    EXPECT_FALSE(wrapper.LoadOnce(path.c_str()));
    EXPECT_TRUE(standins.LogLines("TarnisBase InitLibs").empty());
}

TEST_F(Wrapper, ConcurrentFirstCallsLoadOnce)
{
    const std::wstring path = suite.Path(L"TarnisBase.dll");
    vntest::LoadedModule host(path);
    ASSERT_TRUE(host);
    CTarnisPublicDLLHelper wrapper;
    HANDLE go = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::vector<std::thread> threads;
    LONG loaded = 0;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] {
            ::WaitForSingleObject(go, INFINITE);
            if (wrapper.LoadOnce(path.c_str()))
                ::InterlockedIncrement(&loaded);
        });
    ::SetEvent(go);
    for (std::thread& t : threads)
        t.join();
    ::CloseHandle(go);
    EXPECT_EQ(8, loaded);
    EXPECT_EQ(1u, standins.LogLines("TarnisBase InitLibs").size());
}

// Child: runs the steps named in its arguments and logs each outcome:
//   exports          LoadCommonLibExports
//   instance=<path>  LoadTarnisCommonInstance
//   use              the bound instance: machine id and restart request
VN_CHILD_CASE(Common)
{
    std::vector<std::wstring> rest = args;
    if (!vntest::PrepareUnitChild(rest))
        return 3;
    auto log = [](const std::string& line) { vntest::ChildLog(line); };
    for (const std::wstring& step : rest) {
        if (step == L"exports") {
            log(std::string("exports ") + (varnolith::LoadCommonLibExports() ? "bound" : "unbound"));
        } else if (step.compare(0, 9, L"instance=") == 0) {
            std::wstring path = step.substr(9);
            ITarnisCommon* common = varnolith::LoadTarnisCommonInstance(path.empty() ? nullptr : path.c_str());
            log(std::string("instance ") + (common ? "common" : "null") + ", module " +
                (::GetModuleHandleW(path.c_str()) ? "loaded" : "gone"));
        } else if (step == L"use") {
            PFN_GetTarnisCommonInstance get = varnolith::GetBoundTarnisCommonInstance();
            ITarnisCommon* common = get ? get() : nullptr;
            ITarnisCommonInfo* info = common ? common->GetInfo() : nullptr;
            if (!info) {
                log("use nothing");
                continue;
            }
            wchar_t id[520] = {};
            info->GetMachineId(id, 519);
            info->RequestRestart();
            log("use " + vntest::Narrow(id));
        }
    }
    return 0;
}

// The library in <suite>\Varnolith, the host executable in a folder of its
// own, so "beside the host" and "in the suite folder" are different places.
class CommonBinding : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(suite.Ok());
    }

    DWORD Run(const std::vector<std::wstring>& steps, HWND* box = nullptr)
    {
        vntest::ChildProcess child;
        EXPECT_TRUE(suite.StartCase(child, L"Common", steps, standins.Vars()));
        if (box) {
            *box = vntest::WaitForProcessDialog(child.Pid(), L"Corvane", 30000);
            if (*box) {
                message = vntest::MessageBoxText(*box);
                vntest::PressDialogButton(*box, IDNO);
            }
        }
        DWORD code = 0xFFFF;
        EXPECT_TRUE(child.Wait(30000, &code));
        return code;
    }

    vntest::LibrarySuite suite{L"common", vntest::LibrarySuite::Host::OwnFolder};
    vntest::PrivateSuite& hostFolder = suite.HostFolder();
    vntest::StandinEnv standins;
    std::wstring message;
};

TEST_F(CommonBinding, ExportsAreBoundFromBesideTheHost)
{
    ASSERT_TRUE(suite.AddFromSuite(L"TarnisCommon.dll"));
    EXPECT_EQ(0u, Run({L"exports", L"use"}));
    EXPECT_EQ((std::vector<std::string>{"child: exports unbound", "child: use nothing"}),
              standins.LogLines("child: "));

    standins.Reset();
    ASSERT_TRUE(hostFolder.AddFromSuite(L"TarnisCommon.dll"));
    standins.Set(L"TarnisCommon", L"MachineId", L"M-1234");
    EXPECT_EQ(0u, Run({L"exports", L"use", L"exports", L"use"}));
    EXPECT_EQ((std::vector<std::string>{"child: exports bound", "child: use M-1234", "child: exports bound",
                                        "child: use M-1234"}),
              standins.LogLines("child: "));
    EXPECT_EQ(2u, standins.LogLines("TarnisCommon RequestRestart").size());
    std::vector<std::string> ids = standins.LogLines("TarnisCommon GetMachineId");
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ("TarnisCommon GetMachineId size=519 -> M-1234", ids[0]);
}

TEST_F(CommonBinding, RefusedCommonLibraryIsDamaged)
{
    ASSERT_TRUE(hostFolder.AddFromSuite(L"TarnisCommon.dll"));
    standins.Set(L"TarnisBase.Levels", L"TarnisCommon.dll", L"3");
    HWND box = nullptr;
    EXPECT_EQ(0u, Run({L"exports", L"use"}, &box));
    ASSERT_NE(nullptr, box);
    EXPECT_NE(std::wstring::npos, message.find(hostFolder.Path(L"TarnisCommon.dll")));
    EXPECT_TRUE(standins.LogLines("child: ").empty()) << "the process ends inside the binding";
}

TEST_F(CommonBinding, InstanceFromAPath)
{
    ASSERT_TRUE(suite.AddFromSuite(L"TarnisCommon.dll"));
    const std::wstring path = suite.Path(L"TarnisCommon.dll");
    // Bound from the suite folder, it serves the later export lookups too:
    // nothing is needed beside the host.
    EXPECT_EQ(0u, Run({L"instance=" + path, L"use", L"exports", L"use", L"instance=", L"instance=" + suite.Path(L"None.dll")}));
    EXPECT_EQ((std::vector<std::string>{"child: instance common, module loaded", "child: use STANDIN-MACHINE-ID",
                                        "child: exports bound", "child: use STANDIN-MACHINE-ID",
                                        "child: instance null, module gone", "child: instance null, module gone"}),
              standins.LogLines("child: "));
}

// A common library without GetTarnisCommonInstance is freed, and the binding
// forgets it: the next binding loads afresh instead of using the freed module.
TEST_F(CommonBinding, InstanceWithoutExportIsForgotten)
{
    ASSERT_TRUE(suite.AddVariant(L"TarnisCommon.noinstance", L"TarnisCommon.dll"));
    ASSERT_TRUE(hostFolder.AddFromSuite(L"TarnisCommon.dll"));
    standins.Set(L"TarnisCommon", L"MachineId", L"HOST-COPY");
    EXPECT_EQ(0u, Run({L"instance=" + suite.Path(L"TarnisCommon.dll"), L"use", L"exports", L"use"}));
    EXPECT_EQ((std::vector<std::string>{"child: instance null, module gone", "child: use nothing",
                                        "child: exports bound", "child: use HOST-COPY"}),
              standins.LogLines("child: "));
}

// The host's UI engine as the proxy sees it: only its identity matters.
struct FakeEngine : IUnknown {
    STDMETHODIMP QueryInterface(REFIID, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
};

// "Folder\\File" of a path: enough to tell the stand-in copies apart.
std::string LastTwo(const std::wstring& path)
{
    size_t file = path.find_last_of(L'\\');
    size_t folder = file == 0 || file == std::wstring::npos ? std::wstring::npos : path.find_last_of(L'\\', file - 1);
    return vntest::Narrow(folder == std::wstring::npos ? path : path.substr(folder + 1));
}

// Child: the steps of its arguments, each logged:
//   null=<what>   the proxy stand-in (already loaded) answers null for <what>
//   init=<path>   InitPaviloProxy(path, engine)
VN_CHILD_CASE(Proxy)
{
    std::vector<std::wstring> rest = args;
    if (!vntest::PrepareUnitChild(rest))
        return 3;
    FakeEngine engine;
    for (const std::wstring& step : rest) {
        if (step.compare(0, 5, L"null=") == 0) {
            auto setNull = pxtest::Find<PFN_PxTest_SetNull>("PxTest_SetNull");
            if (!setNull)
                return 4;
            setNull(step.substr(5).c_str(), TRUE);
        } else if (step.compare(0, 5, L"init=") == 0) {
            const std::wstring path = step.substr(5);
            bool ok = varnolith::InitPaviloProxy(path.c_str(), &engine);
            int calls = 0;
            IUnknown* seen = nullptr;
            if (auto get = pxtest::Find<PFN_PxTest_GetInitEngine>("PxTest_GetInitEngine"))
                seen = get(&calls);
            std::string line = "init " + LastTwo(path) +
                               (ok ? " -> TRUE" : " -> FALSE") + ", Init calls " + std::to_string(calls) +
                               (seen == &engine ? " with the engine" : "") +
                               (varnolith::GetProcessPaviloProxy() ? ", proxy kept" : ", no proxy") +
                               (::GetModuleHandleW(path.c_str()) ? ", loaded" : ", not loaded");
            vntest::ChildLog(line);
        }
    }
    return 0;
}

// The proxy library behind the trust gate (the base library, loaded by the
// host, rates everything trusted), bound once per process.
TEST(PaviloProxyBinding, BindsOnceThroughTheGate)
{
    vntest::LibrarySuite suite(L"proxy");
    ASSERT_TRUE(suite.Ok());
    ASSERT_TRUE(suite.AddFromSuite(L"Utils\\PaviloProxy.dll"));
    ASSERT_TRUE(suite.CopyIn(vntest::VariantPath(L"PaviloProxyNoCompat", L"PaviloProxy.dll"), L"NoCompat\\PaviloProxy.dll"));
    const std::wstring proxy = suite.Path(L"Utils\\PaviloProxy.dll");
    const std::wstring noCompat = suite.Path(L"NoCompat\\PaviloProxy.dll");

    struct Case {
        const char* name;
        std::vector<std::wstring> steps;
        bool preload; // the proxy loaded before the steps, to switch its objects
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"bound once, a second path is not even loaded",
         {L"init=" + proxy, L"init=" + noCompat},
         false,
         {"child: init Utils\\PaviloProxy.dll -> TRUE, Init calls 1 with the engine, proxy kept, loaded",
          "child: init NoCompat\\PaviloProxy.dll -> TRUE, Init calls 1 with the engine, proxy kept, not loaded"}},
        {"without the compatibility export",
         {L"init=" + noCompat},
         false,
         {"child: init NoCompat\\PaviloProxy.dll -> FALSE, Init calls 0, no proxy, loaded"}},
        {"null proxy object, then retried",
         {L"null=proxy", L"init=" + proxy},
         true,
         {"child: init Utils\\PaviloProxy.dll -> FALSE, Init calls 0, no proxy, loaded"}},
        {"null compatibility object",
         {L"null=compat", L"init=" + proxy},
         true,
         {"child: init Utils\\PaviloProxy.dll -> FALSE, Init calls 0, no proxy, loaded"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vntest::StandinEnv standins;
        std::vector<std::wstring> args;
        if (c.preload)
            args.push_back(vntest::PreloadArg(proxy));
        args.insert(args.end(), c.steps.begin(), c.steps.end());
        DWORD code = 0xFFFF;
        ASSERT_TRUE(suite.RunCase(L"Proxy", args, standins.Vars(), &code));
        EXPECT_EQ(0u, code);
        EXPECT_EQ(c.log, standins.LogLines("child: "));
    }
}

TEST(PaviloProxyBinding, RefusesMissingArgumentsAndFiles)
{
    IUnknown* engine = reinterpret_cast<IUnknown*>(static_cast<INT_PTR>(0x1000));
    vntest::PrivateSuite suite(L"proxy");
    const std::wstring missing = suite.Path(L"Utils\\PaviloProxy.dll");
    EXPECT_FALSE(varnolith::InitPaviloProxy(nullptr, engine));
    EXPECT_FALSE(varnolith::InitPaviloProxy(missing.c_str(), nullptr));
    // No base library here: nothing is trusted, and a missing file is no damage.
    EXPECT_FALSE(varnolith::InitPaviloProxy(missing.c_str(), engine));
    EXPECT_EQ(nullptr, varnolith::GetProcessPaviloProxy());

    IPaviloProxy* proxy = reinterpret_cast<IPaviloProxy*>(static_cast<INT_PTR>(1));
    EXPECT_FALSE(varnolith::BindPaviloProxy(nullptr, &proxy));
    EXPECT_EQ(nullptr, proxy);
    // A module without the proxy's exports does not bind.
    EXPECT_FALSE(varnolith::BindPaviloProxy(::GetModuleHandleW(L"kernel32.dll"), &proxy));
    EXPECT_EQ(nullptr, proxy);
}

} // namespace

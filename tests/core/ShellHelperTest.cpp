// Web addresses and Explorer through the suite's utility library, and the
// shell as Explorer's fallback. The utility library is bound once per
// process, so each case runs in a child inside a private suite.
#include "ChildProcess.h"
#include "LibrarySuite.h"
#include "StandinEnv.h"
#include "SuiteTest.h"
#include "UnitChild.h"

#include "core/suite/UtilShellHelper.h"
#include "core/util/WowOsInfo.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Child: the steps of its arguments, each logged:
//   url=<address>      OpenUrl
//   explorer=<text>    RunExplorer
//   location=<path>    OpenFileLocation
//   second             the next steps on a helper object of their own
//   nowow              the next steps on a helper that sees no WOW64
VN_CHILD_CASE(Shell)
{
    std::vector<std::wstring> rest = args;
    if (!vntest::PrepareUnitChild(rest))
        return 3;
    varnolith::CUtilShellHelper* helper = varnolith::GetUtilShellHelper();
    std::unique_ptr<varnolith::CUtilShellHelper> own;
    // A module without the WOW64 functions stands for a 32-bit system.
    varnolith::CWowOsInfo noWow(L"user32.dll");
    for (const std::wstring& step : rest) {
        size_t eq = step.find(L'=');
        std::wstring what = step.substr(0, eq);
        std::wstring value = eq == std::wstring::npos ? L"" : step.substr(eq + 1);
        if (what == L"url") {
            vntest::ChildLog("url -> " + std::to_string(helper->OpenUrl(value.c_str())));
        } else if (what == L"explorer") {
            vntest::ChildLog("explorer -> " + std::to_string(helper->RunExplorer(value.c_str())));
        } else if (what == L"location") {
            vntest::ChildLog(std::string("location -> ") + (helper->OpenFileLocation(value.c_str()) ? "TRUE" : "FALSE"));
        } else if (what == L"second" || what == L"nowow") {
            own = std::make_unique<varnolith::CUtilShellHelper>(what == L"nowow" ? &noWow : varnolith::GetWowOsInfo());
            helper = own.get();
            PVOID old = nullptr;
            if (what == L"nowow")
                vntest::ChildLog(std::string("nowow ") + (noWow.IsWow64() ? "wow64" : "native") + ", disable " +
                                 (noWow.DisableWow64FsRedirection(&old) ? "TRUE" : "FALSE"));
        }
    }
    return 0;
}

class ShellHelper : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(suite.Ok());
        wchar_t windows[MAX_PATH] = {};
        ::GetWindowsDirectoryW(windows, MAX_PATH);
        explorer = vntest::Narrow(std::wstring(windows) + L"\\explorer.exe");
    }

    // Runs the steps in a child inside a job; returns how many processes the
    // job saw besides the child.
    DWORD Run(const std::vector<std::wstring>& steps)
    {
        HANDLE job = ::CreateJobObjectW(nullptr, nullptr);
        EXPECT_NE(nullptr, job);
        vntest::ChildProcess child;
        EXPECT_TRUE(suite.StartCase(child, L"Shell", steps, standins.Vars(), true));
        EXPECT_TRUE(::AssignProcessToJobObject(job, child.Handle()));
        EXPECT_TRUE(child.Resume());
        DWORD code = 0xFFFF;
        EXPECT_TRUE(child.Wait(30000, &code));
        EXPECT_EQ(0u, code);
        JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting = {};
        EXPECT_TRUE(::QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &accounting,
                                                sizeof(accounting), nullptr));
        // Whatever the shell started goes with the test.
        ::TerminateJobObject(job, 0);
        ::CloseHandle(job);
        return accounting.TotalProcesses > 0 ? accounting.TotalProcesses - 1 : 0;
    }

    std::string ShellExecLine(const std::string& parameters) const
    {
        return "Tarnisutil ShellExec window=00000000 verb=open file=" + explorer + " parameters=" + parameters +
               " folder=(null) show=5";
    }

    // Tarnisutil.dll passes by its own signature: the host loads no base library.
    vntest::LibrarySuite suite{L"shellhelper", vntest::LibrarySuite::Host::InSuite,
                               vntest::LibrarySuite::Base::None};
    vntest::StandinEnv standins;
    std::string explorer;
};

} // namespace

TEST_F(ShellHelper, ExplorerShowsFoldersAndSelectsFiles)
{
    ASSERT_TRUE(suite.AddFromSuite(L"Tarnisutil.dll"));
    const std::wstring folder = suite.Path(L"软件 folder");
    ASSERT_TRUE(vntest::MakeFolders(folder));
    const std::wstring file = folder + L"\\app,1.exe";
    ASSERT_TRUE(vntest::WriteUtf8File(file, "MZ"));
    const std::wstring shortcut = folder + L"\\TARGET.LNK";
    ASSERT_TRUE(vntest::WriteUtf8File(shortcut, "L"));
    // Seen only with redirection off.
    const std::wstring systemOnly = L"C:\\windows\\system32\\wow64.dll";

    Run({L"location=" + folder, L"location=" + folder + L"\\", L"location=" + file, L"location=" + shortcut,
         L"location=" + folder + L"\\missing.exe", L"location=" + folder + L"\" /e,\"C:\\", L"location=Varnolith",
         L"location=", L"location=" + systemOnly, L"nowow", L"location=" + file});

    const std::string quotedFolder = "\"" + vntest::Narrow(folder) + "\"";
    EXPECT_EQ((std::vector<std::string>{"child: location -> TRUE", "child: location -> TRUE",
                                        "child: location -> TRUE", "child: location -> FALSE",
                                        "child: location -> FALSE", "child: location -> FALSE",
                                        "child: location -> FALSE", "child: location -> FALSE",
                                        "child: location -> TRUE", "child: nowow native, disable FALSE",
                                        "child: location -> TRUE"}),
              standins.LogLines("child: "));
    EXPECT_EQ((std::vector<std::string>{
                  ShellExecLine(quotedFolder), ShellExecLine(quotedFolder),
                  ShellExecLine("/select,\"" + vntest::Narrow(file) + "\""),
                  ShellExecLine("/select,\"" + vntest::Narrow(systemOnly) + "\""),
                  ShellExecLine("/select,\"" + vntest::Narrow(file) + "\""),
              }),
              standins.LogLines("Tarnisutil ShellExec"));
    EXPECT_EQ(1u, standins.LogLines("Tarnisutil InitLibs").size());
}

TEST_F(ShellHelper, TheUtilityLibraryOpensAddressesAndRunsExplorer)
{
    ASSERT_TRUE(suite.AddFromSuite(L"Tarnisutil.dll"));
    struct Case {
        const char* name;
        const wchar_t* count;
        std::vector<std::string> results;
        std::vector<std::string> opened;
        std::vector<std::string> ran;
    } cases[] = {
        {"full table",
         L"256",
         {"child: url -> 7", "child: explorer -> 1", "child: url -> 7", "child: url -> 0"},
         {"Tarnisutil OpenUrl https://example.invalid/软件 -> 7", "Tarnisutil OpenUrl https://example.invalid/2 -> 7"},
         {ShellExecLine("/e,C:\\")}},
        {"count 5 has no address entry",
         L"5",
         {"child: url -> 0", "child: explorer -> 1", "child: url -> 0", "child: url -> 0"},
         {},
         {ShellExecLine("/e,C:\\")}},
        {"count 3 has neither: explorer still answers 1",
         L"3",
         {"child: url -> 0", "child: explorer -> 1", "child: url -> 0", "child: url -> 0"},
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        standins.Reset();
        standins.Set(L"Tarnisutil", L"Count", c.count);
        standins.Set(L"Tarnisutil", L"OpenUrl", L"7");
        EXPECT_EQ(0u, Run({L"url=https://example.invalid/软件", L"explorer=/e,C:\\", L"second",
                           L"url=https://example.invalid/2", L"url="}));
        EXPECT_EQ(c.results, standins.LogLines("child: "));
        EXPECT_EQ(c.opened, standins.LogLines("Tarnisutil OpenUrl"));
        EXPECT_EQ(c.ran, standins.LogLines("Tarnisutil ShellExec"));
        EXPECT_EQ(1u, standins.LogLines("Tarnisutil InitLibs").size()) << "one load for both helpers";
    }
}

TEST_F(ShellHelper, WithoutTheUtilityLibraryTheShellRunsExplorerEachTime)
{
    const std::wstring folder = suite.Path(L"shown");
    ASSERT_TRUE(vntest::MakeFolders(folder));
    DWORD started = Run({L"url=https://example.invalid/", L"explorer=/e,C:\\", L"explorer=/e,C:\\",
                         L"location=" + folder});
    EXPECT_EQ((std::vector<std::string>{"child: url -> 0", "child: explorer -> 0", "child: explorer -> 0",
                                        "child: location -> TRUE"}),
              standins.LogLines("child: "));
    EXPECT_EQ(3u, started) << "one Explorer per call";
}

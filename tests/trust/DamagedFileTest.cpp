// The end of a process that found a damaged suite file: the message, the
// download offer and the exit, each in a child process found by its message
// box; and the beta test behind the offer.
#include "ChildProcess.h"
#include "LibrarySuite.h"
#include "PrivateSuite.h"
#include "StandinEnv.h"
#include "SuiteTest.h"
#include "UnitChild.h"
#include "UrlRecorder.h"
#include "WindowFinder.h"

#include "VarnolithSettings.h"
#include "core/trust/DamagedFileReport.h"
#include "core/trust/SuiteBeta.h"
#include "core/trust/TrustedLoad.h"

#include <gtest/gtest.h>

namespace {

const wchar_t kAppPathKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Corvane.exe";

// Tells whether the runtime's exit ran the static destructors.
struct ExitWitness {
    bool armed = false;
    ~ExitWitness()
    {
        if (armed)
            vntest::ChildLog("static destructors ran");
    }
};
ExitWitness g_exitWitness;

// Child: ReportDamagedFile(path, "Corvane"); it must not return. With
// --owner, an active window of the thread is made first.
VN_CHILD_CASE(Damaged)
{
    std::vector<std::wstring> rest = args;
    if (!vntest::PrepareUnitChild(rest) || rest.empty())
        return 3;
    if (rest.size() > 1 && rest[1] == L"--owner") {
        HWND owner = ::CreateWindowExW(0, L"STATIC", L"DamagedOwner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200,
                                       100, nullptr, nullptr, nullptr, nullptr);
        ::SetActiveWindow(owner);
    }
    g_exitWitness.armed = true;
    varnolith::ReportDamagedFile(rest[0].c_str(), varnolith::kSuiteName);
}

// Child: LoadTrustedLibrary; 10 without a module, 11 with one.
VN_CHILD_CASE(LoadTrusted)
{
    std::vector<std::wstring> rest = args;
    if (!vntest::PrepareUnitChild(rest) || rest.size() != 1)
        return 3;
    return varnolith::LoadTrustedLibrary(rest[0].c_str()) ? 11 : 10;
}

// Child: 100 + IsSuiteBeta().
VN_CHILD_CASE(SuiteBeta)
{
    std::vector<std::wstring> rest = args;
    if (!vntest::PrepareUnitChild(rest))
        return 3;
    return 100 + varnolith::IsSuiteBeta();
}

std::wstring ExpectedText(const std::wstring& path)
{
    return L"发现Corvane的文件已被破坏，不是原版文件。\n请重新安装Corvane并进行木马扫描。\n\n被破坏的文件：" + path +
           L"\n\n是否立即下载最新版？  ";
}

std::string Url(const wchar_t* file)
{
    return vntest::Narrow(std::wstring(L"https://") + VARNOLITH_DOWNLOAD_HOST + file);
}

// A private suite with this executable as its host, the library below it,
// the base library (unsigned, loaded by the host beforehand: it rates with
// the stand-in's levels) and Tarnisver.dll.
class DamagedFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(vntest::RegisterUrlRecorder());
        ASSERT_TRUE(suite.Ok());
        ASSERT_TRUE(suite.AddFromSuite(L"Tarnisver.dll"));
        ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, kAppPathKey);
    }
    void TearDown() override { ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, kAppPathKey); }

    void SetAppPath(const std::wstring& folder)
    {
        ASSERT_EQ(ERROR_SUCCESS, ::RegSetKeyValueW(HKEY_LOCAL_MACHINE, kAppPathKey, L"Path", REG_SZ, folder.c_str(),
                                                   static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t))));
    }

    // Waits for the child's message box; null when none came.
    HWND WaitForBox(const vntest::ChildProcess& child)
    {
        return vntest::WaitForProcessDialog(child.Pid(), L"Corvane", 30000);
    }

    // The recorder runs after the child has gone: give it a moment.
    std::vector<std::string> RecordedUrls(size_t expected) { return standins.WaitLogLines("UrlRecorder ", expected); }

    vntest::LibrarySuite suite{L"damaged"};
    vntest::StandinEnv standins;
};

TEST_F(DamagedFile, NoEndsTheProcessWithoutDownload)
{
    const std::wstring path = L"C:\\Corvane\\TarnisConf.dll";
    vntest::ChildProcess child;
    ASSERT_TRUE(suite.StartCase(child, L"Damaged", {path}, standins.Vars()));
    HWND box = WaitForBox(child);
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(ExpectedText(path), vntest::MessageBoxText(box));
    EXPECT_TRUE(vntest::HasDialogButton(box, IDYES));
    EXPECT_TRUE(vntest::HasDialogButton(box, IDNO));
    EXPECT_FALSE(vntest::HasDialogButton(box, IDOK));
    EXPECT_FALSE(vntest::HasDialogButton(box, IDCANCEL));
    ASSERT_TRUE(vntest::PressDialogButton(box, IDNO));

    DWORD code = 0xFFFF;
    ASSERT_TRUE(child.Wait(30000, &code));
    EXPECT_EQ(0u, code);
    EXPECT_EQ(std::vector<std::string>{"child: static destructors ran"}, standins.LogLines("child: "));
    // Nothing the child started still runs: a download it asked for is logged by now.
    ASSERT_TRUE(child.WaitForLaunched(60000));
    EXPECT_TRUE(standins.LogLines("UrlRecorder ").empty());
}

TEST_F(DamagedFile, YesOffersTheSetupOfTheInstalledBuild)
{
    struct Case {
        const char* name;
        bool appPath; // the suite's folder registered, with its version library
        const wchar_t* beta;
        std::string url;
    };
    const Case cases[] = {
        {"release build", true, L"0", Url(L"/setup.exe")},
        {"beta build", true, L"1", Url(L"/setupbeta.exe")},
        {"no suite registered counts as beta", false, L"0", Url(L"/setupbeta.exe")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        standins.Reset();
        standins.Set(L"Tarnisver", L"Beta", c.beta);
        if (c.appPath)
            SetAppPath(suite.Dir());
        else
            ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, kAppPathKey);

        vntest::ChildProcess child;
        ASSERT_TRUE(suite.StartCase(child, L"Damaged", {L"C:\\x\\Pavilo.dll"}, standins.Vars()));
        HWND box = WaitForBox(child);
        ASSERT_NE(nullptr, box);
        ASSERT_TRUE(vntest::PressDialogButton(box, IDYES));
        DWORD code = 0xFFFF;
        ASSERT_TRUE(child.Wait(30000, &code));
        EXPECT_EQ(0u, code);
        EXPECT_EQ(std::vector<std::string>{"UrlRecorder " + c.url}, RecordedUrls(1));
        EXPECT_EQ(std::vector<std::string>{"child: static destructors ran"}, standins.LogLines("child: "));
    }
}

TEST_F(DamagedFile, MessageIsOwnedByTheActiveWindow)
{
    vntest::ChildProcess child;
    ASSERT_TRUE(suite.StartCase(child, L"Damaged", {L"C:\\x\\y.dll", L"--owner"}, standins.Vars()));
    HWND box = WaitForBox(child);
    ASSERT_NE(nullptr, box);
    HWND owner = vntest::WaitForProcessWindow(child.Pid(), L"DamagedOwner", 1000);
    EXPECT_NE(nullptr, owner);
    EXPECT_EQ(owner, ::GetWindow(box, GW_OWNER));
    vntest::PressDialogButton(box, IDNO);
    DWORD code = 0xFFFF;
    ASSERT_TRUE(child.Wait(30000, &code));
    EXPECT_EQ(0u, code);
}

TEST_F(DamagedFile, LoadTrustedLibraryReportsOnlyRefusedFilesThatExist)
{
    ASSERT_TRUE(suite.AddFromSuite(L"TarnisCommon.dll"));
    const std::wstring present = suite.Path(L"TarnisCommon.dll");
    const std::wstring missing = suite.Path(L"Missing.dll");
    struct Case {
        const char* name;
        std::wstring path;
        const wchar_t* level;
        bool message;
        DWORD code;
    };
    const Case cases[] = {
        {"trusted file is loaded", present, L"1", false, 11},
        {"missing file gives no module", missing, L"1", false, 10},
        {"refused missing file gives no module", missing, L"3", false, 10},
        {"refused file that exists is damaged", present, L"3", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        standins.Reset();
        standins.Set(L"TarnisBase.Levels", L"*", c.level);
        vntest::ChildProcess child;
        ASSERT_TRUE(suite.StartCase(child, L"LoadTrusted", {c.path}, standins.Vars()));
        if (c.message) {
            HWND box = WaitForBox(child);
            ASSERT_NE(nullptr, box);
            EXPECT_EQ(ExpectedText(c.path), vntest::MessageBoxText(box));
            vntest::PressDialogButton(box, IDNO);
        }
        DWORD code = 0xFFFF;
        ASSERT_TRUE(child.Wait(30000, &code));
        EXPECT_EQ(c.code, code);
    }
}

TEST_F(DamagedFile, SuiteBetaFollowsTheRegisteredVersionLibrary)
{
    vntest::PrivateSuite noExport(L"beta");
    ASSERT_TRUE(noExport.AddVariant(L"Tarnisver.noexport", L"Tarnisver.dll"));
    vntest::PrivateSuite empty(L"beta-empty");
    std::wstring noSlash = suite.Dir();
    noSlash.pop_back();
    struct Case {
        const char* name;
        std::wstring folder; // empty: no value registered
        const wchar_t* level;
        const wchar_t* beta;
        DWORD result;
        bool called; // the version library was loaded, asked and freed
    };
    const Case cases[] = {
        {"no registered folder", L"", L"1", L"0", 1, false},
        {"no version library there", empty.Dir(), L"1", L"0", 1, false},
        {"refused version library", suite.Dir(), L"3", L"0", 1, false},
        {"release build", suite.Dir(), L"1", L"0", 0, true},
        {"the library's own value", suite.Dir(), L"4", L"7", 7, true},
        {"folder without its backslash", noSlash, L"1", L"0", 0, true},
        {"version library without IsBetaVersion", noExport.Dir(), L"1", L"0", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        standins.Reset();
        standins.Set(L"TarnisBase.Levels", L"Tarnisver.dll", c.level);
        standins.Set(L"Tarnisver", L"Beta", c.beta);
        if (c.folder.empty())
            ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, kAppPathKey);
        else
            SetAppPath(c.folder);

        vntest::ChildProcess child;
        ASSERT_TRUE(suite.StartCase(child, L"SuiteBeta", {}, standins.Vars()));
        DWORD code = 0xFFFF;
        ASSERT_TRUE(child.Wait(30000, &code));
        EXPECT_EQ(100 + c.result, code);
        std::vector<std::string> log = standins.LogLines("Tarnisver ");
        std::vector<std::string> expected;
        if (c.called)
            expected = {"Tarnisver loaded", "Tarnisver IsBetaVersion -> " + vntest::Narrow(c.beta), "Tarnisver freed"};
        else if (c.folder == noExport.Dir())
            expected = {"Tarnisver loaded", "Tarnisver freed"};
        EXPECT_EQ(expected, log);
        // No message either way: the beta test never reports.
        EXPECT_TRUE(standins.LogLines("child: ").empty());
    }
}

// The message is built in 2048 characters; a long path is cut, not overrun.
TEST(DamagedFileText, LongPathIsCut)
{
    const std::wstring path(3000, L'p');
    atl::CString text = varnolith::FormatDamagedFileText(path.c_str(), L"Corvane");
    EXPECT_EQ(2047u, text.size());
    EXPECT_EQ(ExpectedText(L"").substr(0, 47), text.substr(0, 47));
    EXPECT_EQ(L'p', text.back());
}

} // namespace

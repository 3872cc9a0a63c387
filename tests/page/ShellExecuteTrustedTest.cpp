// Starting a suite program through the trust gate: a trusted program runs
// with its parameters, a missing one gives 0, a refused one that exists
// ends the process after the damaged-file message. Each case runs in a
// child process inside a private suite, where the base library rates files.
#include "ChildProcess.h"
#include "LibrarySuite.h"
#include "StandinEnv.h"
#include "SuiteTest.h"
#include "UnitChild.h"
#include "WindowFinder.h"

#include "core/trust/TrustedShell.h"

#include <gtest/gtest.h>

namespace {

// Child: 10 when ShellExecuteTrusted gives 32 or less, 11 when it starts.
VN_CHILD_CASE(Start)
{
    std::vector<std::wstring> rest = args;
    if (!vntest::PrepareUnitChild(rest) || rest.size() != 2)
        return 3;
    HINSTANCE result = varnolith::ShellExecuteTrusted(rest[0].c_str(), nullptr, rest[1].c_str(), SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32 ? 11 : 10;
}

class ShellExecuteTrusted : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(suite.Ok());
        ASSERT_TRUE(suite.AddFromSuite(L"UrlRecorder.exe"));
    }

    vntest::LibrarySuite suite{L"shellexec"};
    vntest::StandinEnv standins;
};

} // namespace

TEST_F(ShellExecuteTrusted, FollowsTheTrustGate)
{
    const std::wstring present = suite.Path(L"UrlRecorder.exe");
    const std::wstring missing = suite.Path(L"Wareboss\\Wareboss.exe");
    struct Case {
        const char* name;
        std::wstring program;
        const wchar_t* level;
        bool message;
        DWORD code;
        std::vector<std::string> started;
    };
    const Case cases[] = {
        {"trusted program runs with its parameters", present, L"1", false, 11, {"UrlRecorder /DOWNLOADSOFT=42"}},
        {"missing program gives 0", missing, L"1", false, 10, {}},
        {"refused program that exists is damaged", present, L"3", true, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        standins.Reset();
        standins.Set(L"TarnisBase.Levels", L"*", c.level);
        vntest::ChildProcess child;
        ASSERT_TRUE(suite.StartCase(child, L"Start", {c.program, L"/DOWNLOADSOFT=42"}, standins.Vars()));
        if (c.message) {
            HWND box = vntest::WaitForProcessDialog(child.Pid(), L"Corvane", 30000);
            ASSERT_NE(nullptr, box);
            EXPECT_NE(std::wstring::npos, vntest::MessageBoxText(box).find(c.program));
            vntest::PressDialogButton(box, IDNO);
        }
        DWORD code = 0xFFFF;
        ASSERT_TRUE(child.Wait(30000, &code));
        EXPECT_EQ(c.code, code);
        // The started program logs after the child may have gone: once
        // nothing the child started still runs, its log is complete.
        ASSERT_TRUE(child.WaitForLaunched(60000)) << "what the child started ends";
        EXPECT_EQ(c.started, standins.LogLines("UrlRecorder "));
    }
}

// The demo host's scan, the README's main job: run as the suite's folder
// lays it out, and with a suite file missing or damaged, where it must end
// with a clear message and a failure code instead of hanging. The tour of
// the windows (DemoTour) runs on an X desktop of its own, as the screenshot
// tests do; the rest on the default desktop with its null driver.
#include "ChildProcess.h"
#include "PrivateSuite.h"
#include "StandinEnv.h"
#include "SuiteTest.h"
#include "TestEnv.h"

#include <gdiplus.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

using namespace vntest;

namespace {

struct HostRun {
    DWORD exitCode = 0xFFFF;
    std::string output;
};

HostRun RunHost(const std::wstring& suiteDir, const EnvVars& extra = {}, const wchar_t* command = L"scan",
                DWORD waitMs = 90000)
{
    TempFolder folder;
    const std::wstring outputFile = folder.Path() + L"host.txt";
    EnvVars env = {{L"VARNOLITH_ENG_CATALOG", L""}, {L"VARNOLITH_ENG_LOG", L""}};
    env.insert(env.end(), extra.begin(), extra.end());
    ChildProcess child;
    child.SetOutputFile(outputFile);
    HostRun run;
    EXPECT_TRUE(child.Start(suiteDir + L"VarnolithHost.exe", command, env)) << child.StartError();
    EXPECT_TRUE(child.Wait(waitMs, &run.exitCode)) << "the host must never hang";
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

TEST(DemoHost, AWindowCommandWithoutADisplaySaysSo)
{
    for (const wchar_t* command : {L"page", L"reminder", L"tour"}) {
        SCOPED_TRACE(Narrow(command));
        const HostRun run = RunHost(SuiteDir(), {{L"DISPLAY", L""}}, command);
        EXPECT_EQ(run.exitCode, 5u) << run.output;
        EXPECT_TRUE(Has(run.output, "error: no display for the windows: set DISPLAY")) << run.output;
    }
}

namespace {

// A PNG as its file says it is, and its pixels as 0x00RRGGBB.
struct Picture {
    bool png = false;
    int width = 0, height = 0;
    std::vector<DWORD> pixels;
    int CountIn(const RECT& box, DWORD colour) const
    {
        int n = 0;
        for (LONG y = box.top; y < box.bottom && y < height; ++y)
            for (LONG x = box.left; x < box.right && x < width; ++x)
                n += pixels[static_cast<size_t>(y * width + x)] == colour;
        return n;
    }
    int InkIn(const RECT& box, DWORD background) const
    {
        return static_cast<int>((box.right - box.left) * (box.bottom - box.top)) - CountIn(box, background);
    }
    size_t Colours() const { return std::set<DWORD>(pixels.begin(), pixels.end()).size(); }
};

DWORD BigEndian(const std::string& bytes, size_t at)
{
    return static_cast<DWORD>(static_cast<unsigned char>(bytes[at])) << 24 |
           static_cast<DWORD>(static_cast<unsigned char>(bytes[at + 1])) << 16 |
           static_cast<DWORD>(static_cast<unsigned char>(bytes[at + 2])) << 8 |
           static_cast<DWORD>(static_cast<unsigned char>(bytes[at + 3]));
}

Picture ReadPicture(const std::wstring& path)
{
    Picture pic;
    const std::string bytes = ReadFileText(path);
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return pic;
    pic.png = true;
    pic.width = static_cast<int>(BigEndian(bytes, 16));
    pic.height = static_cast<int>(BigEndian(bytes, 20));
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok)
        return pic;
    {
        Gdiplus::Bitmap bitmap(path.c_str());
        Gdiplus::Rect all(0, 0, static_cast<INT>(bitmap.GetWidth()), static_cast<INT>(bitmap.GetHeight()));
        Gdiplus::BitmapData data;
        if (all.Width == pic.width && all.Height == pic.height &&
            bitmap.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) == Gdiplus::Ok) {
            for (int y = 0; y < pic.height; ++y) {
                const DWORD* row = reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(data.Scan0) + y * data.Stride);
                for (int x = 0; x < pic.width; ++x)
                    pic.pixels.push_back(row[x] & 0xFFFFFF);
            }
            bitmap.UnlockBits(&data);
        }
    }
    Gdiplus::GdiplusShutdown(token);
    return pic;
}

// The size a theme file gives its window: <window rect="0,0,W,H" ...>.
SIZE ThemeWindowSize(const wchar_t* xml)
{
    const std::string text =
        ReadFileText(SuiteDir() + L"Config\\newui\\themes\\default\\Varnolith\\" + xml);
    const size_t rect = text.find("rect=\"", text.find("<window"));
    long l = 0, t = 0, r = 0, b = 0;
    if (rect == std::string::npos || std::sscanf(text.c_str() + rect + 6, "%ld,%ld,%ld,%ld", &l, &t, &r, &b) != 4)
        return SIZE{};
    return SIZE{r - l, b - t};
}

// Colours of the framework stand-in's painting and of the themes.
const DWORD kReminderTitle = 0x308CDC;  // the title strip
const DWORD kTicked = 0x3C3C3C;         // a ticked box of the page and the reminder
const DWORD kConfirmTicked = 0x5AA05A;  // a ticked box of the confirmation
const DWORD kButton = 0x3C9AE8;         // an enabled push button
const DWORD kButtonDisabled = 0xE0E0E0;
const DWORD kBarDone = 0x4CB050;        // a progress bar's done part
const DWORD kBarTrack = 0xE8E8E8;
const DWORD kTitleMovie = 0xFFAA00;     // IDI_TITLE_MOVIE while cleaning
const DWORD kTitleStill = 0x40A040;     // IDI_TITLE
const DWORD kPageTitle = 0xE8F2FC;     // the page's and its dialogs' title strips
const DWORD kRogueBar = 0xF80000;
const DWORD kCanFull = 0x607E9C;       // IDI_LAJITONG_FULL
const DWORD kCleanMovie = 0x8CAAC8;    // IDI_CLEAN_MOVIE
const DWORD kResultPicture = 0x4CB050; // IDI_RESULT_BIG_PIC

struct Area {
    const char* what;
    RECT box;
    DWORD colour;
    int atLeast; // pixels of the colour; -1: none at all; 0: ink (not the colour) of 50 or more
};

struct TourPicture {
    const char* file;
    const wchar_t* themeXml; // its window's size, or null for fixed
    SIZE fixed;
    std::vector<Area> areas;
};

} // namespace

TEST(DemoTour, SavesAPictureOfEachStateOfTheReminderAndThePage)
{
    // The tour's clean records a failure and writes the history; a second
    // tour must find the same state, from settings files of its own.
    const HostRun first = RunHost(SuiteDir(), {}, L"tour", 960000);
    ASSERT_EQ(first.exitCode, 0u) << first.output;
    const HostRun run = RunHost(SuiteDir(), {}, L"tour", 960000);
    ASSERT_EQ(run.exitCode, 0u) << run.output;
    const std::wstring dir = SuiteDir().substr(0, SuiteDir().size() - 6) + L"screenshots\\";
    // The folder as a person opens it on the machine that runs Wine.
    using UnixNameFn = char*(CDECL*)(const wchar_t*);
    auto unixName = reinterpret_cast<UnixNameFn>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    ASSERT_NE(unixName, nullptr);
    char* linuxDir = unixName(dir.c_str());
    ASSERT_NE(linuxDir, nullptr);
    EXPECT_TRUE(Has(run.output, std::string("pictures of the tour in ") + linuxDir + ":\n")) << run.output;
    EXPECT_EQ(linuxDir[0], '/');
    ::HeapFree(::GetProcessHeap(), 0, linuxDir);

    const std::vector<TourPicture> pictures = {
        {"tour-reminder-findings.png", L"VarnolithMiniWnd.xml", {},
         {{"the title strip", {0, 0, 490, 36}, kReminderTitle, 490 * 36 / 2},
          {"the ticked rows' boxes", {18, 90, 32, 310}, kTicked, 10},
          {"Clean, enabled", {380, 321, 470, 349}, kButton, 90 * 28 / 2},
          {"no progress bar yet", {0, 0, 490, 368}, kBarDone, -1}}},
        {"tour-reminder-cleaning.png", L"VarnolithMiniWnd.xml", {},
         {{"the title movie", {10, 6, 34, 30}, kTitleMovie, 24 * 24 / 3},
          {"the progress bar's done part", {14, 70, 300, 80}, kBarDone, 20},
          {"the progress bar's track", {14, 70, 300, 80}, kBarTrack, 20},
          {"Clean, disabled", {380, 321, 470, 349}, kButtonDisabled, 90 * 28 / 2}}},
        {"tour-reminder-result.png", nullptr, {490, 282},
         {{"the still title image", {10, 6, 34, 30}, kTitleStill, 24 * 24 / 3},
          {"the result line", {40, 144, 450, 162}, 0xFFFFFF, 0},
          {"the failure link", {200, 172, 340, 190}, 0xFFFFFF, 0},
          {"no progress bar", {0, 0, 490, 282}, kBarDone, -1}}},
        {"tour-page-list.png", L"VarnolithWindow.xml", {},
         {{"the title panel", {0, 0, 760, 84}, kPageTitle, 760 * 84 / 2},
          {"the rogue programs' red bars", {10, 94, 755, 518}, kRogueBar, 50},
          {"the ticked rows' boxes", {10, 94, 60, 518}, kTicked, 50},
          {"Clean", {640, 44, 750, 76}, kButton, 100}}},
        {"tour-page-detail.png", L"VarnolithDetailWnd.xml", {},
         {{"the name", {70, 10, 360, 40}, 0xFFFFFF, 0},
          {"the button strip", {0, 166, 374, 216}, 0xF7F7F7, 374 * 50 / 2},
          {"the close button", {0, 166, 374, 216}, kButton, 100}}},
        {"tour-page-history.png", L"CleanHistoryWindow.xml", {},
         {{"the list header", {0, 36, 560, 60}, 0xF3F3F3, 560 * 24 / 3},
          {"the reminder's two removed programs", {60, 60, 330, 140}, 0xFFFFFF, 0},
          {"nothing more below them", {0, 150, 560, 330}, 0xFFFFFF, 560 * 180 - 10},
          {"the close button", {0, 340, 560, 400}, kButton, 100}}},
        {"tour-page-confirm.png", L"ConfirmWindow.xml", {},
         {{"the title strip", {0, 0, 420, 28}, kPageTitle, 420 * 28 / 2},
          {"the three programs' boxes", {0, 66, 24, 160}, kConfirmTicked, 100},
          {"no further row", {0, 170, 420, 232}, kConfirmTicked, -1},
          {"OK and Cancel", {245, 238, 410, 262}, kButton, 2 * 80 * 24 / 2}}},
        {"tour-page-cleaning.png", L"VarnolithWindow.xml", {},
         {{"the full trash can's body", {287, 150, 473, 336}, kCanFull, 186 * 186 / 4},
          {"the clean movie on it", {287, 150, 473, 336}, kCleanMovie, 32 * 32 / 2},
          {"the tip under the can", {287, 338, 473, 358}, 0xF7F7F7, 0},
          {"no title panel", {0, 0, 760, 520}, kPageTitle, -1}}},
        {"tour-page-restart.png", L"RebootMsgbox.xml", {},
         {{"the title strip", {0, 0, 374, 36}, kPageTitle, 374 * 36 / 2},
          {"the question", {24, 60, 350, 120}, 0xFFFFFF, 0},
          {"restart now and later", {174, 168, 360, 196}, kButton, 2 * 88 * 28 / 2}}},
        {"tour-page-result.png", L"VarnolithWindow.xml", {},
         {{"the result picture", {60, 80, 220, 240}, kResultPicture, 160 * 160 / 2},
          {"the summary line", {250, 124, 700, 148}, 0xFFFFFF, 0},
          {"the failure link", {340, 90, 485, 114}, 0xFFFFFF, 0},
          {"no clean movie any more", {0, 0, 760, 520}, kCleanMovie, -1},
          {"no title panel", {0, 0, 760, 520}, kPageTitle, -1}}},
        {"tour-page-failures.png", L"CleanFailWindow.xml", {},
         {{"the list header", {0, 44, 410, 70}, 0xF3F3F3, 410 * 26 / 3},
          {"the failed program", {28, 70, 298, 98}, 0xFFFFFF, 0},
          {"nothing more below it", {2, 100, 408, 288}, 0xFFFFFF, 406 * 188 - 10},
          {"the close button", {310, 300, 398, 326}, kButton, 88 * 26 / 2}}},
    };
    for (const TourPicture& expected : pictures) {
        SCOPED_TRACE(expected.file);
        EXPECT_TRUE(Has(run.output, std::string("  ") + expected.file)) << run.output;
        const Picture pic = ReadPicture(dir + Widen(expected.file));
        ASSERT_TRUE(pic.png) << "not a PNG";
        const SIZE size = expected.themeXml ? ThemeWindowSize(expected.themeXml) : expected.fixed;
        EXPECT_EQ(pic.width, size.cx);
        EXPECT_EQ(pic.height, size.cy);
        ASSERT_EQ(pic.pixels.size(), static_cast<size_t>(size.cx * size.cy));
        EXPECT_GE(pic.Colours(), 8u) << "a blank picture";
        for (const Area& area : expected.areas) {
            SCOPED_TRACE(area.what);
            if (area.atLeast < 0)
                EXPECT_EQ(pic.CountIn(area.box, area.colour), 0);
            else if (area.atLeast == 0)
                EXPECT_GE(pic.InkIn(area.box, area.colour), 50);
            else
                EXPECT_GE(pic.CountIn(area.box, area.colour), area.atLeast);
        }
    }
}

// On the X desktop too, so the host gets as far as building its windows.
class DemoTourBrokenSuite : public BrokenSuite {};

TEST_F(DemoTourBrokenSuite, TheTourWithoutTheFrameworkSaysItCannotBuildItsWindows)
{
    const HostRun run = RunHost(suite.Dir(), {}, L"tour");
    EXPECT_EQ(run.exitCode, 2u) << run.output;
    EXPECT_TRUE(Has(run.output, "error: the UI framework Pavilo.dll is not loaded")) << run.output;
}

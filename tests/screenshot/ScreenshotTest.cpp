// A window built by the framework stand-in, shown on a real (virtual) X
// display and captured from the screen: what a page holds must be visible.
// Run by run_on_x_desktop.sh on a desktop of its own with the X11 driver.
#include "AppDataEnv.h"
#include "EngineStandin.h"
#include "FrameworkKit.h"
#include "MessagePump.h"
#include "ModalScript.h"
#include "PageHost.h"
#include "PrivateSuite.h"
#include "ScreenCapture.h"
#include "SiteFixture.h"
#include "SuiteTest.h"
#include "UnitModule.h"
#include "core/util/BitmapSave.h"
#include "site/DrawIconCtrl.h"
#include "site/SiteLookup.h"
#include "site/SiteTemplate.h"

#include <gdiplus.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

using namespace vntest;
using namespace varnolith;
using namespace PaviloUI;
using atl::ComPtr;

namespace {

const char kWindowXml[] = R"(<?xml version="1.0" encoding="utf-8"?>
<window rect="0,0,480,320" bg="255,255,255">
  <resources>
    <image name="IDI_LAJITONG" color="90,140,200"/>
    <image name="IDI_CHECKBOX" color="60,60,60"/>
  </resources>
  <panel id="1071" rect="0,0,480,60" bg="232,242,252" border="190,210,230">
    <text id="1075" rect="70,10,470,34" text="[.]color=rgb(68,68,68);fsize=14;bold=true;[/.]共发现 [.]color=rgb(255,102,0);fsize=14;bold=true;[/.]3[.]color=rgb(68,68,68);fsize=14;bold=true;[/.] 款软件"/>
    <button id="1073" rect="380,30,470,56" text="一键清理"/>
  </panel>
  <image id="1256" rect="10,70,90,150" image="IDI_LAJITONG"/>
  <list id="1305" rect="100,70,470,250" bg="250,250,250"/>
  <progress id="1432" rect="100,260,470,276" range="0,100" pos="60"/>
  <panel id="1243" rect="100,70,470,110" visible="0" class="varnolith_row" bg="255,255,255" border="234,234,234">
    <button id="1244" rect="106,82,122,98" checkimage="IDI_CHECKBOX" check="1"/>
    <text id="1246" rect="180,76,400,104" text="示例程序" color="51,51,51"/>
  </panel>
</window>
)";

// Writes the capture as a 32-bit BMP for people to look at.
void SaveBmp(const Capture& cap, const std::wstring& path)
{
    BITMAPFILEHEADER fh = {};
    BITMAPINFOHEADER ih = {};
    ih.biSize = sizeof(ih);
    ih.biWidth = cap.width;
    ih.biHeight = -cap.height;
    ih.biPlanes = 1;
    ih.biBitCount = 32;
    DWORD bytes = static_cast<DWORD>(cap.pixels.size() * 4);
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof(fh) + sizeof(ih);
    fh.bfSize = fh.bfOffBits + bytes;
    HANDLE f = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return;
    DWORD w = 0;
    ::WriteFile(f, &fh, sizeof(fh), &w, nullptr);
    ::WriteFile(f, &ih, sizeof(ih), &w, nullptr);
    ::WriteFile(f, cap.pixels.data(), bytes, &w, nullptr);
    ::CloseHandle(f);
}

} // namespace

TEST(Screenshot, AWindowBuiltByTheFrameworkShowsWhatItHolds)
{
    ASSERT_TRUE(UseLibraryModule());
    TempFolder temp;
    ScopedFile xml(temp.Path() + L"screenshot-window.xml", kWindowXml);
    TestWindow window(480 + 16, 320 + 39, WS_POPUP | WS_VISIBLE);
    ASSERT_TRUE(window.Get());
    ::SetWindowPos(window.Get(), HWND_TOP, 40, 40, 480, 320, SWP_SHOWWINDOW);

    ComPtr<Isite_window> site;
    ComPtr<Isite> root;
    ASSERT_HRESULT_SUCCEEDED(BuildOnWindow(xml.Path(), window.Get(), site, root));
    ComPtr<Isite_engine> engine = CreateEngine();

    // Two rows cloned from the template into the list, as the page does.
    ComPtr<Isite_panel> templ = GetChildPanel(root.Get(), 1243, FALSE);
    ComPtr<Isite_list> list = GetChildList(root.Get(), 1305, FALSE);
    for (int i = 0; i < 2; ++i) {
        ComPtr<Isite_panel> row;
        ASSERT_HRESULT_SUCCEEDED(CreateSiteFromTemplate(engine.Get(), templ.Get(), row.Put()));
        row->ModifyStyle(SITE_STYLE_VISIBLE, 0);
        list->AddItem(row.As<Isite>().Get());
        // A program icon drawn by the library in each row.
        RECT iconBox{130, 74, 162, 106};
        CDrawIconCtrl* icon = CDrawIconCtrl::CreateInSite(iconBox, row.Get());
        ASSERT_NE(icon, nullptr);
        icon->SetIcon(::LoadIconW(nullptr, IDI_APPLICATION));
        icon->SetSize(32, 32);
    }
    list->Relayout();
    ::InvalidateRect(window.Get(), nullptr, TRUE);
    ::UpdateWindow(window.Get());
    PumpFor(500);

    Capture cap = CaptureClient(window.Get());
    ASSERT_GT(cap.width, 0);
    SaveBmp(cap, SuiteDir() + L"..\\PaviloScreenshot.bmp");

    std::map<DWORD, int> colours;
    for (DWORD px : cap.pixels)
        ++colours[px];
    int commonest = 0;
    for (const auto& c : colours)
        commonest = (std::max)(commonest, c.second);
    EXPECT_GE(colours.size(), 8u) << "a blank or single-colour capture";
    EXPECT_LT(commonest, static_cast<int>(cap.pixels.size() * 9 / 10)) << "nearly everything one colour";
    EXPECT_EQ(cap.At(5, 30), 0xE8F2FCu) << "the title panel's background";
    // The image carries its name as a label, whose glyphs depend on the
    // fonts the machine has: most of it, not one pixel, is the image's colour.
    const RECT image{12, 72, 88, 148};
    EXPECT_GT(cap.CountIn(image, 0x5A8CC8u), 76 * 76 / 2) << "the trash-can image";
    EXPECT_EQ(cap.At(200, 268), 0x4CB050u) << "the progress bar's done part";
    // The first row's icon, drawn through the outer object, is not the row's white.
    int iconPixels = 0;
    for (int y = 74; y < 106; ++y)
        for (int x = 130; x < 162; ++x)
            iconPixels += cap.At(x, y) != 0xFFFFFFu;
    EXPECT_GT(iconPixels, 100) << "no icon in the first row";
}

namespace {
::testing::Environment* const g_appData = AddAppDataEnvironment();
} // namespace

// The cleanup page right after CreateSiteUIPage, before its first scan.
TEST(Screenshot, ThePageRightAfterCreation)
{
    WriteIgnoreList(nullptr);
    PageHost host(RECT{0, 0, 760, 520});
    ASSERT_TRUE(host.Ok());
    ::SetWindowPos(host.Window(), HWND_TOP, 20, 20, 760, 520, SWP_SHOWWINDOW);
    ASSERT_NE(host.Create(), nullptr);
    ::InvalidateRect(host.Window(), nullptr, TRUE);
    ::UpdateWindow(host.Window());
    PumpFor(200);
    ASSERT_EQ(host.Timers().Count(15000), 0u) << "taken before the first scan starts";

    Capture cap = CaptureClient(host.Window());
    ASSERT_EQ(cap.width, 760);
    EXPECT_TRUE(SaveCapturePng(cap, ScreenshotDir() + L"page-created.png"));

    // The title area across the page, in its own colour, with the scanning
    // line drawn in it (dark text on the light panel).
    EXPECT_GT(cap.CountIn(RECT{0, 0, 760, 84}, 0xE8F2FCu), 760 * 84 / 2) << "the title panel";
    int dark = 0;
    for (int y = 14; y < 38; ++y)
        for (int x = 90; x < 520; ++x)
            dark += (cap.At(x, y) & 0xFF) < 0x90 && ((cap.At(x, y) >> 8) & 0xFF) < 0x90;
    EXPECT_GT(dark, 150) << "the scanning line";
    // The trash can is hidden until the clean: none of its colour anywhere.
    EXPECT_EQ(cap.CountIn(RECT{0, 0, 760, 520}, 0x7896B4u), 0) << "a hidden trash can";
    host.DestroyPage();
}

namespace {

// A page host at the screen's corner, its page created and its first scan
// run until done() holds; the picture is taken then.
Capture ShootPage(PageHost& host, const std::function<bool()>& done)
{
    ::SetWindowPos(host.Window(), HWND_TOP, 20, 20, 760, 520, SWP_SHOWWINDOW);
    if (!host.Create() || !PumpUntil(done, 30000))
        return Capture();
    ::InvalidateRect(host.Window(), nullptr, TRUE);
    ::UpdateWindow(host.Window());
    PumpMessages();
    return CaptureClient(host.Window());
}

bool PageListShown(PageHost& host)
{
    return pvtest::Get(PvTest_Find(host.PageRoot(), L"1071/1115"), L"shown") == L"1";
}

// The page made in host and scanned to its list, shown at its full size.
bool ShowListedPage(PageHost& host)
{
    return host.Ok() && ShootPage(host, [&] { return PageListShown(host); }).width == 760;
}

const char kShotCatalogue[] = u8R"(
[soft 901]
name = 流氓推广
rogue = 1
last_use_days = 100
install_days = 300

[soft 902]
name = Delta Browser
class_id = 7
class_name = "浏览器"
size = 15728640
last_use_days = 100
install_days = 300

[soft 903]
name = Omega Browser
class_id = 7
class_name = "浏览器"
size = 3145728
last_use_days = 60
install_days = 300
icon = C:\windows\notepad.exe,0

[soft 904]
name = 捆绑播放器
bundled = 1
last_use_days = 15
install_days = 300
)";

} // namespace

// Mid-scan: the found programs' icons zooming in over the page.
TEST(Screenshot, ThePageWhileItScans)
{
    WriteIgnoreList(nullptr);
    vntest::EngineScenario engine(std::string("[engine]\nevent_delay_ms = 400\n") + kShotCatalogue);
    PageHost host(RECT{0, 0, 760, 520});
    ASSERT_TRUE(host.Ok());
    Capture cap = ShootPage(host, [&] { return host.Timers().Count(30001) >= 13; });
    ASSERT_EQ(cap.width, 760);
    // Two icons at full size near the middle: the default icon's colour. On a
    // busy machine the screen may lag the zoom: captured again until it shows.
    const RECT middle{230, 110, 480, 360};
    PumpUntil(
        [&] {
            if (cap.CountIn(middle, 0xB4C4D6u) > 1500)
                return true;
            cap = CaptureClient(host.Window());
            return false;
        },
        5000);
    EXPECT_TRUE(SaveCapturePng(cap, ScreenshotDir() + L"page-scanning.png"));
    EXPECT_GT(cap.CountIn(middle, 0xB4C4D6u), 1500) << "zoomed icons";
    EXPECT_EQ(cap.CountIn(RECT{0, 84, 760, 520}, 0xF80000u), 0) << "no list rows yet";
    host.DestroyPage();
}

// The filled list: rows with their bars, check boxes and texts.
TEST(Screenshot, ThePageWithItsList)
{
    WriteIgnoreList(nullptr);
    vntest::EngineScenario engine(kShotCatalogue);
    PageHost host(RECT{0, 0, 760, 520});
    ASSERT_TRUE(host.Ok());
    Capture cap = ShootPage(host, [&] { return PageListShown(host); });
    ASSERT_EQ(cap.width, 760);
    EXPECT_TRUE(SaveCapturePng(cap, ScreenshotDir() + L"page-list.png"));
    // The bars: red (rogue), orange (rarely used), blue (sometimes), green (kept).
    const RECT list{10, 94, 755, 518};
    EXPECT_GT(cap.CountIn(list, 0xF80000u), 50) << "the red bar";
    EXPECT_GT(cap.CountIn(list, 0xFF6600u), 50) << "the orange bar";
    EXPECT_GT(cap.CountIn(list, 0x0066CCu), 50) << "the blue bar and links";
    EXPECT_GT(cap.CountIn(list, 0x009933u), 50) << "the green bar";
    EXPECT_GT(cap.CountIn(list, 0xB4C4D6u), 48 * 48) << "default icons of programs without one";
    host.DestroyPage();
}

// Nothing found: the empty panel instead of the list.
TEST(Screenshot, ThePageWhenNothingIsFound)
{
    WriteIgnoreList(nullptr);
    vntest::EngineScenario engine("[engine]\n");
    PageHost host(RECT{0, 0, 760, 520});
    ASSERT_TRUE(host.Ok());
    Capture cap = ShootPage(host, [&] { return PageListShown(host); });
    ASSERT_EQ(cap.width, 760);
    EXPECT_TRUE(SaveCapturePng(cap, ScreenshotDir() + L"page-empty.png"));
    EXPECT_GT(cap.CountIn(RECT{10, 94, 755, 518}, 0xFFFFFFu), 700 * 300) << "the white empty panel";
    int dark = 0;
    for (int y = 200; y < 224; ++y)
        for (int x = 200; x < 560; ++x)
            dark += (cap.At(x, y) & 0xFF) < 0x90 && ((cap.At(x, y) >> 8) & 0xFF) < 0x90;
    EXPECT_GT(dark, 100) << "the nothing-found text";
    EXPECT_EQ(cap.CountIn(RECT{0, 84, 760, 520}, 0xF80000u), 0) << "no rows";
    host.DestroyPage();
}

// After ignoring the checked programs: the rogue and the rarely used rows
// are gone; the kept browser's class now has an ignored program, so it is
// kept no longer and shows as rarely used.
TEST(Screenshot, ThePageAfterIgnoringTheCheckedPrograms)
{
    WriteIgnoreList(nullptr);
    vntest::EngineScenario engine(kShotCatalogue);
    PageHost host(RECT{0, 0, 760, 520});
    ASSERT_TRUE(host.Ok());
    Capture cap = ShootPage(host, [&] { return PageListShown(host); });
    ASSERT_EQ(cap.width, 760);
    ASSERT_EQ(PvTest_Click(PvTest_Find(host.PageRoot(), L"1071/1277"), FALSE), PV_CLICK_DELIVERED);
    ::InvalidateRect(host.Window(), nullptr, TRUE);
    ::UpdateWindow(host.Window());
    PumpMessages();
    cap = CaptureClient(host.Window());
    EXPECT_TRUE(SaveCapturePng(cap, ScreenshotDir() + L"page-ignored.png"));
    EXPECT_EQ(ReadIgnoreList(), L"901;902;");
    const RECT list{10, 94, 755, 518};
    EXPECT_EQ(cap.CountIn(list, 0xF80000u), 0) << "no red bar: the rogue program is ignored";
    const RECT bars{550, 94, 580, 300};
    EXPECT_GT(cap.CountIn(bars, 0xFF6600u), 50) << "the orange bar";
    EXPECT_GT(cap.CountIn(bars, 0x0066CCu), 50) << "the blue bar";
    EXPECT_EQ(cap.CountIn(list, 0x009933u), 0) << "no green bar";
    EXPECT_GT(cap.CountIn(RECT{10, 300, 755, 518}, 0xFFFFFFu), 700 * 150) << "two rows and the entry, white below";
    host.DestroyPage();
}

// The confirmation the Clean button opens: two rarely used programs, one
// with a drawn icon, the other with the default icon and a home-page row
// under it, all ticked.
TEST(Screenshot, TheConfirmationWithAHomePageRow)
{
    WriteIgnoreList(nullptr);
    ScopedThreadLocale chinese; // names are ordered by the thread's code page
    vntest::EngineScenario engine(u8R"(
[soft 951]
name = 极光浏览器
homepage_changed = 1
last_use_days = 100
install_days = 300

[soft 952]
name = Omega Player
icon = C:\windows\notepad.exe,0
last_use_days = 100
install_days = 300
)");
    PageHost host(RECT{0, 0, 760, 520});
    ASSERT_TRUE(ShowListedPage(host));
    Capture cap;
    ModalScript script(L"ConfirmWindow.xml", [&](HWND hwnd, PvNode root) {
        RECT frame{0, 0, 420, 269};
        ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongPtrW(hwnd, GWL_STYLE)), FALSE,
                             static_cast<DWORD>(::GetWindowLongPtrW(hwnd, GWL_EXSTYLE)));
        ::SetWindowPos(hwnd, HWND_TOP, 60, 60, frame.right - frame.left, frame.bottom - frame.top, SWP_SHOWWINDOW);
        ::InvalidateRect(hwnd, nullptr, TRUE);
        ::UpdateWindow(hwnd);
        PumpUntil(
            [&] {
                cap = CaptureClient(hwnd);
                return cap.width >= 420 && cap.CountIn(RECT{25, 66, 50, 94}, 0xB4C4D6u) > 0;
            },
            10000);
        SaveCapturePng(cap, ScreenshotDir() + L"confirm-homepage.png");
        PvTest_Click(PvTest_Find(root, L"1112/1072"), FALSE);
    });
    ASSERT_EQ(PvTest_Click(PvTest_Find(host.PageRoot(), L"1071/1073"), FALSE), PV_CLICK_DELIVERED);
    ASSERT_TRUE(script.Ran());
    ASSERT_GE(cap.width, 420);
    // Rows of the template's 28 pixels from the list's top (66): the program
    // rows' tick boxes at 5..17, the home-page row's at 30..42, where the
    // template's icon place is hidden.
    const RECT programBoxes{5, 66, 17, 150}, homePageBox{30, 94, 42, 122};
    EXPECT_GT(cap.CountNotIn(programBoxes, 0xFFFFFFu), 2 * 12 * 12 / 3) << "two program tick boxes";
    EXPECT_GT(cap.CountNotIn(homePageBox, 0xFFFFFFu), 12 * 12 / 3) << "the home-page row's tick box";
    EXPECT_EQ(cap.CountIn(homePageBox, 0xB4C4D6u), 0) << "no icon over it";
    EXPECT_GT(cap.CountIn(RECT{25, 66, 50, 94}, 0xB4C4D6u), 16 * 16 / 3) << "the default icon";
    EXPECT_GT(cap.CountNotIn(RECT{50, 66, 300, 150}, 0xFFFFFFu), 300) << "names and the repair offer are drawn";
    EXPECT_GT(cap.CountNotIn(RECT{300, 66, 420, 150}, 0xFFFFFFu), 50) << "the labels";
    EXPECT_GT(cap.CountNotIn(RECT{14, 36, 406, 60}, 0xFFFFFFu), 100) << "the count line";
    host.DestroyPage();
}

namespace {

// Confirms the ticked programs and pumps until the result view shows; the
// restart prompt, when there is one, is answered by the caller's script.
bool CleanToResultView(PageHost& host)
{
    if (!host.ConfirmClean())
        return false;
    return PumpUntil([&] { return host.ResultShown(); }, 30000);
}

Capture ShootHost(PageHost& host)
{
    ::InvalidateRect(host.Window(), nullptr, TRUE);
    ::UpdateWindow(host.Window());
    PumpMessages();
    return CaptureClient(host.Window());
}

} // namespace

// A slow clean caught twice: halfway through the icons' move to the middle
// while the can rises, then the can's movie while the engine works.
TEST(Screenshot, TheCleanAnimationHalfwayAndWhileTheEngineWorks)
{
    WriteIgnoreList(nullptr);
    vntest::EngineScenario engine(u8R"(
[engine]
event_delay_ms = 20
clean_end_delay_ms = 4000

[soft 991]
name = Omega Player
icon = C:\windows\notepad.exe,0
last_use_days = 100
install_days = 300

[soft 992]
name = Beta Tool
last_use_days = 100
install_days = 300

[soft 993]
name = Gamma Suite
last_use_days = 100
install_days = 300
)");
    PageHost host(RECT{0, 0, 760, 520});
    ASSERT_TRUE(ShowListedPage(host));
    ASSERT_TRUE(host.ConfirmClean());
    const UINT_PTR kMoveTimer = 15003;
    // Taken at the fifth step exactly: painted and captured with no message
    // dispatched in between, so no later tick moves anything first.
    ASSERT_TRUE(PumpEachUntil([&] { return host.Timers().Count(kMoveTimer) >= 5; }, 10000));
    ASSERT_EQ(host.Timers().Count(kMoveTimer), 5u);
    ::RedrawWindow(host.Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    ::GdiFlush();
    // A look into the queue for a message nobody sends: it takes nothing,
    // yet the system brings the painted window to the screen meanwhile.
    MSG none;
    ::PeekMessageW(&none, nullptr, WM_APP + 0x3FFF, WM_APP + 0x3FFF, PM_NOREMOVE);
    const Capture moving = CaptureClient(host.Window());
    ASSERT_EQ(moving.width, 760);
    EXPECT_TRUE(SaveCapturePng(moving, ScreenshotDir() + L"clean-moving.png"));
    EXPECT_EQ(moving.CountIn(RECT{0, 0, 760, 84}, 0xE8F2FCu), 0) << "no title panel";
    EXPECT_EQ(moving.CountIn(RECT{10, 94, 755, 518}, 0xFF6600u), 0) << "no list bars";
    // The can rises 37 pixels a step from the page's bottom (520) to its place
    // (150); its body, in the picture's colour, is a good quarter of its box.
    EXPECT_GT(moving.CountIn(RECT{287, 335, 473, 520}, 0x7896B4u), 186 * 185 / 4) << "the empty can, halfway up";
    EXPECT_EQ(moving.CountIn(RECT{287, 150, 473, 334}, 0x7896B4u), 0) << "not at its place yet";
    EXPECT_GT(moving.CountIn(RECT{40, 100, 400, 300}, 0xB4C4D6u), 48 * 48 / 2) << "default icons on their way";

    PvNode movie = PvTest_Find(host.PageRoot(), L"1274");
    ASSERT_TRUE(PumpUntil([&] { return pvtest::Get(movie, L"image") == L"IDI_CLEAN_MOVIE"; }, 10000));
    PumpFor(200);
    Capture cleaning = ShootHost(host);
    ASSERT_EQ(cleaning.width, 760);
    EXPECT_TRUE(SaveCapturePng(cleaning, ScreenshotDir() + L"clean-movie.png"));
    EXPECT_GT(cleaning.CountIn(RECT{287, 150, 473, 336}, 0x607E9Cu), 186 * 186 / 4) << "the full can";
    EXPECT_GT(cleaning.CountIn(RECT{364, 273, 396, 305}, 0x8CAAC8u), 32 * 32 / 2) << "its movie";
    EXPECT_GT(cleaning.CountNotIn(RECT{300, 338, 460, 358}, 0xF7F7F7u), 50) << "the tip under the can";
    EXPECT_EQ(cleaning.CountIn(RECT{0, 0, 760, 520}, 0xB4C4D6u), 0) << "the moving icons are gone";
    ASSERT_TRUE(PumpUntil([&] { return host.ResultShown(); }, 30000));
    host.DestroyPage();
}

// After a clean with one failure: the success view, then its failure dialog.
TEST(Screenshot, TheSuccessViewAndItsFailureDialog)
{
    WriteIgnoreList(nullptr);
    vntest::EngineScenario engine(u8R"(
[engine]
event_delay_ms = 20

[soft 961]
name = 极光浏览器
freed_size = 3145728
last_use_days = 100
install_days = 300

[soft 962]
name = Omega Player
clean_state = 4
icon = C:\windows\notepad.exe,0
last_use_days = 100
install_days = 300

[soft 963]
name = Beta Tool
freed_size = 1048576
last_use_days = 100
install_days = 300
)");
    PageHost host(RECT{0, 0, 760, 520});
    ASSERT_TRUE(ShowListedPage(host));
    ASSERT_TRUE(CleanToResultView(host));
    Capture cap = ShootHost(host);
    ASSERT_EQ(cap.width, 760);
    EXPECT_TRUE(SaveCapturePng(cap, ScreenshotDir() + L"result-success.png"));
    EXPECT_GT(cap.CountIn(RECT{60, 80, 220, 240}, 0x4CB050u), 160 * 160 / 2) << "the big picture";
    EXPECT_GT(cap.CountNotIn(RECT{250, 90, 700, 148}, 0xFFFFFFu), 300) << "the file line, link and sentence";
    EXPECT_EQ(cap.CountIn(RECT{0, 0, 760, 84}, 0xE8F2FCu), 0) << "no title panel";

    Capture dialog;
    ModalScript script(L"CleanFailWindow.xml", [&](HWND hwnd, PvNode root) {
        dialog = ShowAndCapture(hwnd, 410, 335, RECT{0, 44, 410, 70}, 0xF3F3F3u, L"cleanfail-dialog"); // the header skin
        PvTest_Click(PvTest_Find(root, L"**1141"), FALSE);
    });
    ASSERT_EQ(PvTest_Click(PvTest_Find(host.PageRoot(), L"**1362"), FALSE), PV_CLICK_DELIVERED);
    ASSERT_TRUE(script.Ran());
    ASSERT_GE(dialog.width, 410);
    EXPECT_GT(dialog.CountNotIn(RECT{0, 44, 410, 70}, 0xFFFFFFu), 200) << "the list header";
    EXPECT_GT(dialog.CountNotIn(RECT{20, 70, 300, 98}, 0xFFFFFFu), 50) << "the program's name";
    EXPECT_GT(dialog.CountNotIn(RECT{300, 70, 400, 98}, 0xFFFFFFu), 30) << "its state";
    host.DestroyPage();
}

// Nothing removed: the failure view.
TEST(Screenshot, TheFailureView)
{
    WriteIgnoreList(nullptr);
    vntest::EngineScenario engine(u8R"(
[engine]
event_delay_ms = 20

[soft 971]
name = Omega Player
clean_state = 3
last_use_days = 100
install_days = 300
)");
    PageHost host(RECT{0, 0, 760, 520});
    ASSERT_TRUE(ShowListedPage(host));
    ASSERT_TRUE(CleanToResultView(host));
    Capture cap = ShootHost(host);
    ASSERT_EQ(cap.width, 760);
    EXPECT_TRUE(SaveCapturePng(cap, ScreenshotDir() + L"result-failure.png"));
    EXPECT_EQ(cap.CountIn(RECT{60, 80, 220, 240}, 0x4CB050u), 0) << "no big picture";
    EXPECT_GT(cap.CountNotIn(RECT{250, 90, 600, 148}, 0xFFFFFFu), 300) << "the title, description and link";
    host.DestroyPage();
}

// A removed program that needs a restart: the prompt over the result view.
TEST(Screenshot, TheRestartPrompt)
{
    WriteIgnoreList(nullptr);
    vntest::EngineScenario engine(u8R"(
[engine]
event_delay_ms = 20

[soft 981]
name = Omega Driver
needs_reboot = 1
last_use_days = 100
install_days = 300
)");
    PageHost host(RECT{0, 0, 760, 520});
    ASSERT_TRUE(ShowListedPage(host));
    // The confirmation answered first: one ready hook at a time.
    ASSERT_TRUE(host.ConfirmClean());
    Capture cap;
    // The prompt is modal inside the clean's end; the script runs there.
    ModalScript script(L"RebootMsgbox.xml", [&](HWND hwnd, PvNode root) {
        cap = ShowAndCapture(hwnd, 374, 216, RECT{0, 0, 374, 36}, 0xE8F2FCu, L"reboot-prompt");
        PvTest_Click(PvTest_Find(root, L"**1374"), FALSE);
    });
    ASSERT_TRUE(PumpUntil([&] { return script.Ran(); }, 30000));
    ASSERT_GE(cap.width, 374);
    EXPECT_GT(cap.CountIn(RECT{0, 0, 374, 36}, 0xE8F2FCu), 374 * 36 / 2) << "the title strip";
    EXPECT_GT(cap.CountNotIn(RECT{24, 60, 350, 120}, 0xFFFFFFu), 200) << "the message";
    EXPECT_GT(cap.CountNotIn(RECT{174, 168, 360, 196}, 0xFFFFFFu), 500) << "the two buttons";
    host.DestroyPage();
}

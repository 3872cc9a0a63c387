// The pop-ups as a person sees them: shown by the real library on an X
// desktop of its own (run_on_x_desktop.sh), captured from the screen and
// saved under build\screenshots\.
#include "AppDataEnv.h"
#include "EngineStandin.h"
#include "EngineClient.h"
#include "FakeSoftItem.h"
#include "FrameworkKit.h"
#include "MessagePump.h"
#include "PopupHost.h"
#include "ScreenCapture.h"
#include "PrivateSuite.h"
#include "TestEnv.h"

#include "IVarnolithPopWndMgr.h"
#include "VarnolithEng.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace vntest;
using namespace PaviloUI;
using atl::ComPtr;

namespace {

::testing::Environment* const g_appData = AddAppDataEnvironment();

// Shoots a modal pop-up once its dialog loop has shown and painted it (the
// ready hook runs before the loop shows the window), then closes it.
struct Shot {
    HWND hwnd = nullptr;
    std::wstring file;
    // Runs on the live window just before the capture, because RectOf reads the window's tree and
    // the checks come after ShowModal has returned.
    std::function<void(HWND)> measure;
    Capture cap;
    // Counts only the ticks that found the window visible; the third one takes the picture.
    int visibleTicks = 0;
};
// A timer procedure gets no user data, so the pending shot is passed through this pointer. It
// points at a test's local and is cleared once ShowModal has returned.
Shot* g_shot = nullptr;

void CALLBACK ShootWhenPainted(HWND, UINT, UINT_PTR timer, DWORD)
{
    Shot* shot = g_shot;
    if (!shot || !::IsWindow(shot->hwnd))
        return;
    // The order matters: a hidden window returns before the counter moves. At 100 ms a tick, the
    // shot falls about 200 ms after the first tick that saw the window.
    if (!::IsWindowVisible(shot->hwnd) || ++shot->visibleTicks < 3)
        return; // a few ticks of the loop after it showed: painted by then
    ::KillTimer(nullptr, timer);
    ::SetForegroundWindow(shot->hwnd);
    ::UpdateWindow(shot->hwnd);
    if (shot->measure)
        shot->measure(shot->hwnd);
    shot->cap = CaptureClient(shot->hwnd);
    // EXPECT, not ASSERT: a fatal failure would return before WM_CLOSE is posted, and the dialog's
    // modal loop would go on waiting.
    EXPECT_TRUE(SaveCapturePng(shot->cap, ScreenshotDir() + shot->file)) << Narrow(shot->file);
    ::PostMessageW(shot->hwnd, WM_CLOSE, 0, 0);
}

// Called from a ready hook. The timer belongs to no window, so the dialog's own message loop
// drives the callback, which stops the timer by the id it is given. Only the address of shot is
// kept, so shot must outlive the dialog.
void ShootLater(Shot& shot, HWND hwnd)
{
    shot.hwnd = hwnd;
    g_shot = &shot;
    ::SetTimer(nullptr, 0, 100, &ShootWhenPainted);
}

// Reads the element's rect attribute: 10,20,110,40 becomes a box 100 wide and 20 high. Empty text
// leaves the box all zero. The callers use the numbers directly as pixel positions in the client
// capture.
RECT RectOf(HWND hwnd, const wchar_t* path)
{
    RECT r{};
    std::wstring text = pvtest::Get(PvTest_Find(PvTest_TreeOf(hwnd), path), L"rect");
    swscanf(text.c_str(), L"%ld,%ld,%ld,%ld", &r.left, &r.top, &r.right, &r.bottom);
    return r;
}

// Pixels in box that are not the background colour: drawn text or lines.
int InkIn(const Capture& cap, const RECT& box, DWORD background)
{
    // The area is taken whole while CountIn clips to the capture, so box must lie inside it, or
    // the part outside counts as ink. A 100 by 20 box with 1900 background pixels gives 2000 -
    // 1900 = 100.
    int area = (box.right - box.left) * (box.bottom - box.top);
    return area - cap.CountIn(box, background);
}

class PopupScreenshot : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.Ok());
        m_engine = CreateEngine();
        m_manager = m_host.CreateManager();
        ASSERT_TRUE(m_manager);
        ASSERT_EQ(m_manager->Init(m_engine.Get(), nullptr), S_OK);
    }

    // Members are destroyed in reverse order: the manager is released first, then the engine it
    // was initialised with, then the host.
    PopupHost m_host;
    ComPtr<Isite_engine> m_engine;
    ComPtr<IVarnolithPopWndMgr> m_manager;
};

} // namespace

TEST_F(PopupScreenshot, ExitWarning)
{
    Shot shot;
    shot.file = L"WarnExitWnd-open.png";
    RECT header{}, text{}, ok{};
    // Captures the rectangles by reference, which holds because the timer fires inside ShowModal,
    // while this function is still on the stack.
    shot.measure = [&](HWND hwnd) {
        header = RectOf(hwnd, L"**1371");
        text = RectOf(hwnd, L"**1372");
        ok = RectOf(hwnd, L"**1373");
    };
    // The hook has to be in place before ShowModal, which blocks until the dialog closes: the hook
    // starts the timer that takes the picture and posts the close.
    m_host.OnReady(L"RebootMsgbox.xml", [&](HWND hwnd) { ShootLater(shot, hwnd); });
    int result = 0;
    ASSERT_EQ(m_host.ShowModal(m_manager.Get(), POPWND_WARNEXIT, 0, TRUE, L"Corvane", &result), S_OK);
    EXPECT_EQ(result, IDCANCEL);
    g_shot = nullptr;
    const Capture& cap = shot.cap;
    // A width of 0 means the timer never took the picture, since a Capture starts out empty.
    ASSERT_GT(cap.width, 0);
    EXPECT_GE(cap.Colours(), 4u) << "a blank capture";
    // The title strip's colour over most of it, text in the message area,
    // the OK button drawn.
    RECT strip{header.left + 2, header.top + 2, header.right - 2, header.bottom - 2};
    // The strip leaves out two pixels on each side. A 100 by 30 header would give 96 x 26 = 2496
    // pixels, of which more than 1248 must have the colour.
    EXPECT_GT(cap.CountIn(strip, 0xE8F2FCu), (strip.right - strip.left) * (strip.bottom - strip.top) / 2);
    EXPECT_GT(InkIn(cap, text, 0xFFFFFFu), 50) << "no message text";
    EXPECT_GT(InkIn(cap, ok, 0xFFFFFFu), 50) << "no OK button";
}

TEST_F(PopupScreenshot, CleanFailureList)
{
    FakeSoftItem a(L"示例播放器"), b(L"Example Toolbar"), c(L"测试助手 2.0");
    std::vector<IVarnolithSoftItem*> items = {&a, &b, &c};
    Shot shot;
    shot.file = L"CleanFailWnd-three-rows.png";
    RECT list{}, icons[3]{}, names[3]{};
    shot.measure = [&](HWND hwnd) {
        list = RectOf(hwnd, L"1123/1143");
        for (int i = 0; i < 3; ++i) {
            // Rows count from 0, so i = 1 looks up 1123/1143/#1/1350/1352 for the icon and the
            // same path ending in 1351 for the name.
            std::wstring row = L"1123/1143/#" + std::to_wstring(i);
            icons[i] = RectOf(hwnd, (row + L"/1350/1352").c_str());
            names[i] = RectOf(hwnd, (row + L"/1350/1351").c_str());
        }
    };
    m_host.OnReady(L"CleanFailWindow.xml", [&](HWND hwnd) { ShootLater(shot, hwnd); });
    int result = 0;
    // The list travels as the vector's address in a 64-bit argument; going through the unsigned
    // UINT_PTR widens a 32-bit address without sign extension. The vector and its items are locals
    // here and outlive the modal call.
    ASSERT_EQ(m_host.ShowModal(m_manager.Get(), POPWND_CLEANFAIL,
                               static_cast<__int64>(reinterpret_cast<UINT_PTR>(&items)), TRUE, nullptr, &result),
              S_OK);
    EXPECT_EQ(result, IDCANCEL);
    g_shot = nullptr;
    const Capture& cap = shot.cap;
    ASSERT_GT(cap.width, 0);
    EXPECT_GE(cap.Colours(), 4u) << "a blank capture";
    // Each row: the default icon's colour at its place, the name drawn.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        int area = (icons[i].right - icons[i].left) * (icons[i].bottom - icons[i].top);
        EXPECT_GT(cap.CountIn(icons[i], 0xB4C4D6u), area / 2) << "the default icon";
        EXPECT_GT(InkIn(cap, names[i], 0xFFFFFFu), 20) << "the program's name";
    }
    // The header strip above the list in its skin's colour.
    RECT strip{list.left + 4, list.top - 20, list.left + 200, list.top - 2};
    EXPECT_GT(cap.CountIn(strip, 0xF3F3F3u), 0) << "no list header";
}

namespace {

// The reminder is modeless: shown, pumped until painted, then captured.
Capture ShootModeless(HWND hwnd, const std::wstring& file)
{
    int ticks = 0;
    // The counter moves only on checks that find the window visible, so the wait ends at the 21st
    // such check. The picture is taken even after a timeout.
    PumpUntil([&] { return ::IsWindowVisible(hwnd) && ++ticks > 20; }, 20000);
    ::UpdateWindow(hwnd);
    PumpFor(200);
    Capture cap = CaptureClient(hwnd);
    // EXPECT because ASSERT needs a function returning void; the capture is returned even when
    // saving fails.
    EXPECT_TRUE(SaveCapturePng(cap, ScreenshotDir() + file)) << Narrow(file);
    return cap;
}

} // namespace

TEST_F(PopupScreenshot, ReminderFindingsCleaningAndResult)
{
    // The scenario is set up before the pop-up starts. The sizes are 50 MB, 1.5 KB and 3 GB, the
    // last beyond a signed 32-bit number.
    EngineScenario scenario(u8R"(
[engine]
event_delay_ms = 1500
[soft 501]
name = 示例播放器
size = 52428800
install_days = 300
last_use_days = 100
[soft 502]
name = Example Toolbar
size = 1536
install_days = 300
last_use_days = 100
rogue = 1
[soft 503]
name = 测试助手 2.0
size = 3221225472
install_days = 300
last_use_days = 100
)");
    ASSERT_EQ(m_manager->ShowPopWnd(POPWND_MINI, nullptr, 0, 0, 0, 0, 0, 0, FALSE, FALSE, FALSE, nullptr, nullptr),
              S_OK);
    ASSERT_TRUE(PumpUntil([&] { return m_host.LastReady(L"VarnolithMiniWnd.xml") != nullptr; }, 20000));
    HWND hwnd = m_host.LastReady(L"VarnolithMiniWnd.xml");

    Capture findings = ShootModeless(hwnd, L"MiniWnd-findings.png");
    ASSERT_GT(findings.width, 0);
    EXPECT_GE(findings.Colours(), 4u) << "a blank capture";
    RECT names[3];
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        names[i] = RectOf(hwnd, (L"**1384/#" + std::to_wstring(i) + L"/1387").c_str());
        EXPECT_GT(InkIn(findings, names[i], 0xFFFFFFu), 20) << "the program's name";
        RECT icon = RectOf(hwnd, (L"**1384/#" + std::to_wstring(i) + L"/1392").c_str());
        int area = (icon.right - icon.left) * (icon.bottom - icon.top);
        EXPECT_GT(findings.CountIn(icon, 0xB4C4D6u), area / 2) << "the default icon";
    }
    RECT title = RectOf(hwnd, L"1370");
    EXPECT_GT(findings.CountIn(title, 0x308CDCu), (title.right - title.left) * (title.bottom - title.top) / 2);

    // Cleaning: the confirmation answered, the bar stepped part way.
    m_host.OnReady(L"ConfirmWindow.xml", [](HWND confirm) {
        EXPECT_EQ(PvTest_Click(PvTest_Find(PvTest_TreeOf(confirm), L"**1071"), FALSE), PV_CLICK_DELIVERED);
    });
    // The confirmation's hook is registered first, because this click opens that dialog and the
    // hook's own click answers it.
    ASSERT_EQ(PvTest_Click(PvTest_Find(PvTest_TreeOf(hwnd), L"**1383"), FALSE), PV_CLICK_DELIVERED);
    // The ticks are sent straight to the window procedure, so all 40 are handled before the loop
    // ends, without waiting for a real timer.
    for (int i = 0; i < 40; ++i)
        ::SendMessageW(hwnd, WM_TIMER, 101, 0);
    Capture cleaning = ShootModeless(hwnd, L"MiniWnd-cleaning.png");
    RECT bar = RectOf(hwnd, L"**1432");
    EXPECT_GT(bar.right - bar.left, 0);
    EXPECT_GT(InkIn(cleaning, bar, 0xFFFFFFu), 20) << "the progress bar";

    // The result.
    ASSERT_TRUE(PumpUntil([&] { return pvtest::Get(PvTest_Find(PvTest_TreeOf(hwnd), L"**1413"), L"shown") == L"1"; },
                          60000));
    Capture result = ShootModeless(hwnd, L"MiniWnd-result.png");
    RECT text = RectOf(hwnd, L"**1415");
    EXPECT_GT(InkIn(result, text, 0xFFFFFFu), 50) << "the result line";
    ::PostMessageW(hwnd, WM_CLOSE, 0, 0);
    // The posted close is handled only while messages are pumped. Waiting here lets the window go
    // before the scenario and the fixture's manager do.
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(hwnd); }, 20000));
}

TEST_F(PopupScreenshot, DetailOfABundledProgram)
{
    // A bundled program as the engine describes it: the source line shows
    // and the date line moves below it.
    EngineScenario scenario(u8"[soft 9]\nname = 示例播放器\ndetail = 安装时捆绑了其他软件，会弹出广告\n"
                            u8"bundled = 1\nsource = 某下载站\ninstall_time = " +
                            std::to_string(LocalNoonSeconds(2013, 7, 5)) + u8"\nlast_use_days = 3\nsize = 15728640\n");
    ScannedItems scan;
    IVarnolithSoftItem* item = scan[L"9"];
    ASSERT_NE(item, nullptr);
    Shot shot;
    shot.file = L"DetailWnd-bundled.png";
    RECT icon{}, name{}, source{}, date{}, ignore{};
    shot.measure = [&](HWND hwnd) {
        icon = RectOf(hwnd, L"**1425");
        name = RectOf(hwnd, L"**1426");
        source = RectOf(hwnd, L"**1438");
        date = RectOf(hwnd, L"**1428");
        ignore = RectOf(hwnd, L"**1435");
    };
    m_host.OnReady(L"VarnolithDetailWnd.xml", [&](HWND hwnd) { ShootLater(shot, hwnd); });
    int result = 0;
    ASSERT_EQ(m_host.ShowModal(m_manager.Get(), POPWND_DETAIL,
                               static_cast<__int64>(reinterpret_cast<UINT_PTR>(item)), FALSE, nullptr, &result, 20000,
                               1),
              S_OK);
    EXPECT_EQ(result, IDCANCEL);
    g_shot = nullptr;
    const Capture& cap = shot.cap;
    ASSERT_GT(cap.width, 0);
    EXPECT_GE(cap.Colours(), 4u) << "a blank capture";
    const int iconArea = (icon.right - icon.left) * (icon.bottom - icon.top);
    EXPECT_GT(cap.CountIn(icon, 0xB4C4D6u), iconArea / 2) << "the default icon";
    EXPECT_GT(InkIn(cap, name, 0xFFFFFFu), 50) << "the name";
    EXPECT_GT(InkIn(cap, source, 0xFFFFFFu), 20) << "the source";
    EXPECT_GT(InkIn(cap, date, 0xFFFFFFu), 20) << "the date below the source";
    // This link is measured against F7F7F7, not white. InkIn needs the true background: given
    // another colour, it would count the whole box as ink.
    EXPECT_GT(InkIn(cap, ignore, 0xF7F7F7u), 20) << "the ignore link";
}

TEST_F(PopupScreenshot, CleanupHistory)
{
    // The library keeps its settings paths for the process, so the fixture
    // goes into the process's own CleanLog.ini (the reminder's clean above
    // wrote there too), through the profile functions.
    const std::wstring log = CleanLogPath();
    // A null key deletes the whole section, so entries left by earlier tests cannot add to the
    // three expected below.
    for (const std::wstring& section : CleanLogSections())
        ::WritePrivateProfileStringW(section.c_str(), nullptr, nullptr, log.c_str());
    // The entries lie a day of 86400 seconds apart: 5, 6 and 4 November 2013, so they are not
    // written in date order.
    const INT64 day = LocalNoonSeconds(2013, 11, 5);
    const struct {
        const wchar_t* key;
        const wchar_t* name;
        INT64 date;
    } entries[] = {
        {L"11111", L"示例播放器", day},
        {L"22222", L"Example Toolbar", day + 86400},
        {L"33333", L"测试助手 2.0", day - 86400},
    };
    for (const auto& e : entries) {
        ASSERT_TRUE(::WritePrivateProfileStringW(e.key, L"name", e.name, log.c_str()));
        ASSERT_TRUE(::WritePrivateProfileStringW(e.key, L"cleandate", std::to_wstring(e.date).c_str(), log.c_str()));
    }
    ASSERT_EQ(CleanLogSections().size(), 3u);
    Shot shot;
    shot.file = L"DeletedWnd-three-rows.png";
    RECT names[3]{}, dates[3]{}, links[3]{};
    shot.measure = [&](HWND hwnd) {
        for (int i = 0; i < 3; ++i) {
            const std::wstring row = L"1185/1191/#" + std::to_wstring(i);
            names[i] = RectOf(hwnd, (row + L"/1321/1324").c_str());
            dates[i] = RectOf(hwnd, (row + L"/1325").c_str());
            links[i] = RectOf(hwnd, (row + L"/1326").c_str());
        }
    };
    m_host.OnReady(L"CleanHistoryWindow.xml", [&](HWND hwnd) { ShootLater(shot, hwnd); });
    int result = 0;
    ASSERT_EQ(m_host.ShowModal(m_manager.Get(), POPWND_DELETED, 0, TRUE, nullptr, &result), S_OK);
    EXPECT_EQ(result, IDCANCEL);
    g_shot = nullptr;
    const Capture& cap = shot.cap;
    ASSERT_GE(cap.width, 545) << "the window holds the header's three columns";
    // The last row's links must end inside the capture, since InkIn would count whatever lies
    // below it as ink.
    ASSERT_GE(cap.height, links[2].bottom);
    EXPECT_GE(cap.Colours(), 4u) << "a blank capture";
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(InkIn(cap, names[i], 0xFFFFFFu), 20) << "the program's name";
        EXPECT_GT(InkIn(cap, dates[i], 0xFFFFFFu), 20) << "the clean date";
        EXPECT_GT(InkIn(cap, links[i], 0xFFFFFFu), 20) << "the reinstall link";
        EXPECT_GT(CountBlueInk(cap, links[i]), 40) << "in the link style's blue";
        // With 200 blue pixels, at most 19 may be grey, which tells a blue link from one drawn in
        // grey.
        EXPECT_LT(CountGreyInk(cap, links[i]), CountBlueInk(cap, links[i]) / 10) << "hardly any grey ink";
    }
}

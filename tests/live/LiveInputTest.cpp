// The demo host's live windows used as a person uses them: the real
// pointer of the X display (xdotool, a Linux program started like any
// other), pictures of the screen to see what the windows show, and the
// engine's call log to see what the page asked of it. Run by
// run_on_x_desktop.sh on a Wine desktop of its own with the X11 driver;
// every step waits for the state it looks for, with a generous bound.
#include "EngineStandin.h"
#include "ScreenCapture.h"
#include "SuiteTest.h"
#include "TestEnv.h"
#include "WindowFinder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace vntest;

namespace {

const DWORD kLong = 120000; // a scan, a clean, a window, on a starved machine
const int kRows = 40;
const int kRowHeight = 56;   // the page's row template
const int kEntryHeight = 30; // the entry under the rows (unsupported programs)
const RECT kPageList{10, 94, 755, 518};
const DWORD kThumb = 0xC2C2C2;

bool WaitFor(const std::function<bool()>& done, DWORD ms = kLong)
{
    const DWORD start = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - start > ms)
            return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageW(&msg);
    }
    return true;
}

// xdotool with args; true when it ran and succeeded. Wine starts a Linux
// program without standard streams and without a handle to wait on: a shell
// gives it the streams and writes its exit code into a file once it is done.
bool Xdotool(const std::wstring& args)
{
    static int runs = 0;
    const std::wstring name =
        L"vn-xdotool-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(++runs);
    const std::wstring done = L"/tmp/" + name;
    std::wstring line = L"Z:\\bin\\sh -c \"xdotool " + args + L" </dev/null >/dev/null 2>&1; echo $? >" + done +
                        L".part && mv " + done + L".part " + done + L"\"";
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    if (!::CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return false;
    if (pi.hThread)
        ::CloseHandle(pi.hThread);
    if (pi.hProcess)
        ::CloseHandle(pi.hProcess);
    const std::wstring file = L"Z:\\tmp\\" + name;
    std::string code;
    const bool ended = WaitFor([&] {
        std::ifstream in(file.c_str());
        return in && std::getline(in, code);
    }, 30000);
    ::DeleteFileW(file.c_str());
    if (!ended || code != "0")
        std::fprintf(stderr, "xdotool %ls: %s\n", args.c_str(), ended ? ("exit code " + code).c_str() : "did not end");
    return ended && code == "0";
}

// The X pointer moved to a point of the screen, once Wine has it there.
bool PointerTo(POINT screen)
{
    if (!Xdotool(L"mousemove " + std::to_wstring(screen.x) + L" " + std::to_wstring(screen.y)))
        return false;
    return WaitFor([&] {
        POINT now{};
        return ::GetCursorPos(&now) && now.x == screen.x && now.y == screen.y;
    });
}

POINT OnScreen(HWND hwnd, int x, int y)
{
    POINT pt{x, y};
    ::ClientToScreen(hwnd, &pt);
    return pt;
}

bool ClickAt(HWND hwnd, int x, int y)
{
    return PointerTo(OnScreen(hwnd, x, y)) && Xdotool(L"click 1");
}

struct WindowLook {
    DWORD pid;
    const wchar_t* cls;
    int width;
    HWND found;
};

BOOL CALLBACK FindWindowOf(HWND hwnd, LPARAM lp)
{
    auto* look = reinterpret_cast<WindowLook*>(lp);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hwnd, &pid);
    wchar_t name[64] = {};
    ::GetClassNameW(hwnd, name, ARRAYSIZE(name));
    RECT client{};
    ::GetClientRect(hwnd, &client);
    if (pid == look->pid && ::IsWindowVisible(hwnd) && ::lstrcmpW(name, look->cls) == 0 &&
        client.right == look->width) {
        look->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

// The demo host running one of its window commands in this test's desktop.
class Host {
public:
    explicit Host(const wchar_t* command)
    {
        std::wstring line = L"\"" + SuiteDir() + L"VarnolithHost.exe\" " + command;
        STARTUPINFOW si = {};
        si.cb = sizeof(si);
        m_started = ::CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, SuiteDir().c_str(), &si,
                                     &m_pi) != FALSE;
    }
    ~Host()
    {
        if (m_started && ::WaitForSingleObject(m_pi.hProcess, 0) == WAIT_TIMEOUT)
            ::TerminateProcess(m_pi.hProcess, 99);
        if (m_started) {
            ::CloseHandle(m_pi.hThread);
            ::CloseHandle(m_pi.hProcess);
        }
    }
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    bool Started() const { return m_started; }
    DWORD Pid() const { return m_pi.dwProcessId; }
    // Its exit code once it ended, -1 when it did not within the bound.
    long ExitCode()
    {
        if (::WaitForSingleObject(m_pi.hProcess, kLong) != WAIT_OBJECT_0)
            return -1;
        DWORD code = 0;
        ::GetExitCodeProcess(m_pi.hProcess, &code);
        return static_cast<long>(code);
    }
    // Its visible top-level window of that class whose client area is width wide.
    HWND Window(const wchar_t* cls, int width)
    {
        HWND found = nullptr;
        WaitFor([&] {
            WindowLook look{Pid(), cls, width, nullptr};
            ::EnumWindows(&FindWindowOf, reinterpret_cast<LPARAM>(&look));
            found = look.found;
            return found != nullptr;
        });
        return found;
    }

private:
    PROCESS_INFORMATION m_pi = {};
    bool m_started = false;
};

// What the window shows now, saved as build/screenshots/<name>.png.
void Picture(HWND hwnd, const wchar_t* name)
{
    SaveCapturePng(CaptureClient(hwnd), ScreenshotDir() + name + L".png");
}

// The whole window as the screen shows it, its frame and caption too.
void FramePicture(HWND hwnd, const wchar_t* name)
{
    RECT r{};
    ::GetWindowRect(hwnd, &r);
    Capture cap;
    cap.width = r.right - r.left;
    cap.height = r.bottom - r.top;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = cap.width;
    bi.bmiHeader.biHeight = -cap.height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    ::BitBlt(dc, 0, 0, cap.width, cap.height, screen, r.left, r.top, SRCCOPY);
    ::GdiFlush();
    const DWORD* px = static_cast<const DWORD*>(bits);
    cap.pixels.assign(px, px + cap.width * cap.height);
    for (DWORD& p : cap.pixels)
        p &= 0xFFFFFF;
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    SaveCapturePng(cap, ScreenshotDir() + name + L".png");
}

// Pixels of box that are dark: a ticked box's fill.
int DarkIn(const Capture& cap, const RECT& box)
{
    int dark = 0;
    for (int y = box.top; y < box.bottom && y < cap.height; ++y)
        for (int x = box.left; x < box.right && x < cap.width; ++x) {
            const DWORD p = cap.At(x, y);
            dark += ((p >> 16) & 0xFF) < 120 && ((p >> 8) & 0xFF) < 120 && (p & 0xFF) < 120;
        }
    return dark;
}

// A row's tick box on the page, by the row's place in the list's view.
RECT TickBox(int rowTop)
{
    return RECT{20, rowTop + 18, 36, rowTop + 34};
}

bool Ticked(HWND hwnd, int rowTop)
{
    return DarkIn(CaptureClient(hwnd), TickBox(rowTop)) > 16 * 16 / 2;
}

bool Unticked(HWND hwnd, int rowTop)
{
    const Capture cap = CaptureClient(hwnd);
    const RECT box = TickBox(rowTop);
    return DarkIn(cap, box) == 0 && cap.CountIn(box, 0xFFFFFF) > 16 * 16 / 2;
}

std::string PageCatalogue()
{
    // Rarely used programs are ticked at first, often used ones are not;
    // the list shows the first kind first, each by name.
    std::ostringstream out;
    for (int i = 1; i <= kRows; ++i) {
        char name[16];
        std::snprintf(name, sizeof(name), "Program %02d", i);
        out << "[soft " << 700 + i << "]\nname = " << name << "\ninstall_days = 300\nlast_use_days = "
            << (i <= 36 ? 100 : 1) << "\n\n";
    }
    return out.str();
}

std::set<std::wstring> Split(const std::wstring& keys)
{
    std::set<std::wstring> out;
    std::wstring::size_type start = 0;
    while (start <= keys.size()) {
        const auto bar = keys.find(L'|', start);
        out.insert(keys.substr(start, bar == std::wstring::npos ? std::wstring::npos : bar - start));
        if (bar == std::wstring::npos)
            break;
        start = bar + 1;
    }
    return out;
}

class LiveInput : public ::testing::Test {
protected:
    // The pointer parked at the screen's corner, away from every window.
    void SetUp() override { ASSERT_TRUE(PointerTo(POINT{1, 1})) << "xdotool does not move Wine's pointer here"; }
    TempFolder m_settings;
    ScopedEnv m_appData{L"APPDATA", m_settings.Path()};
};

} // namespace

TEST_F(LiveInput, ThePageScrollsTicksAndCleansWhatIsTicked)
{
    EngineScenario scenario(PageCatalogue());
    Host host(L"page");
    ASSERT_TRUE(host.Started());
    HWND page = host.Window(L"VarnolithDemoPageHost", 760);
    ASSERT_NE(page, nullptr) << "the page's window";
    ASSERT_TRUE(WaitFor([&] { return Ticked(page, kPageList.top); })) << "the list, its first row ticked";
    FramePicture(page, L"live-page-window");

    // The wheel over the list, past its end: the last row at the bottom,
    // the bar's thumb too.
    ASSERT_TRUE(PointerTo(OnScreen(page, 400, 300)));
    ASSERT_TRUE(Xdotool(L"click --repeat 45 --delay 20 5"));
    const int lastTop = kPageList.bottom - kEntryHeight - kRowHeight;
    ASSERT_TRUE(WaitFor([&] {
        const Capture cap = CaptureClient(page);
        return cap.CountIn(RECT{747, kPageList.bottom - 12, 755, kPageList.bottom}, kThumb) > 8 * 12 / 2;
    })) << "scrolled to the end";
    ASSERT_TRUE(WaitFor([&] { return Unticked(page, lastTop); })) << "the last row, an often used program";
    ASSERT_TRUE(Ticked(page, lastTop - 4 * kRowHeight)) << "a rarely used program four rows above it";
    Picture(page, L"live-page-scrolled");

    // The page shows the rarely used programs from Program 36 down to 01,
    // then the often used ones from 40 down to 37: tick the last row
    // (Program 37), untick the ticked one four rows above it (Program 01).
    ASSERT_TRUE(ClickAt(page, 28, lastTop + 26));
    const bool ticked = WaitFor([&] { return Ticked(page, lastTop); });
    Picture(page, L"live-page-ticked");
    ASSERT_TRUE(ticked) << "the last row ticked";
    const int untickTop = lastTop - 4 * kRowHeight;
    ASSERT_TRUE(ClickAt(page, 28, untickTop + 26));
    ASSERT_TRUE(WaitFor([&] { return Unticked(page, untickTop); })) << "a row unticked";
    Picture(page, L"live-page-unticked");

    // 一键清理, then the confirmation's OK.
    ASSERT_TRUE(ClickAt(page, 695, 60));
    HWND confirm = host.Window(L"#32770", 420);
    ASSERT_NE(confirm, nullptr) << "the confirmation";
    ASSERT_TRUE(WaitFor([&] { return CaptureClient(confirm).CountIn(RECT{245, 238, 325, 262}, 0x3C9AE8) > 300; }))
        << "its OK button drawn";
    ASSERT_TRUE(ClickAt(confirm, 285, 250));

    std::vector<EngineLogLine> cleans;
    ASSERT_TRUE(WaitFor([&] {
        cleans.clear();
        for (const EngineLogLine& line : scenario.Calls(L"Execute"))
            if (line.Arg(L"cmd") == L"0x00000169")
                cleans.push_back(line);
        return !cleans.empty();
    })) << "the clean";
    std::set<std::wstring> expected;
    for (int i = 2; i <= 37; ++i)
        expected.insert(std::to_wstring(700 + i));
    ASSERT_EQ(cleans.size(), 1u);
    EXPECT_EQ(Split(cleans[0].Arg(L"keys")), expected) << "the ticked programs: the rarely used but Program 01, "
                                                          "and Program 37";
    EXPECT_EQ(cleans[0].Arg(L"count"), std::to_wstring(expected.size()));

    // Once the engine is done, Esc closes the page's window and the host ends.
    ASSERT_TRUE(WaitFor([&] {
        for (const EngineLogLine& line : scenario.Calls(L"OnEnd"))
            if (line.Arg(L"op") == L"101")
                return true;
        return false;
    })) << "the clean's end";
    ASSERT_TRUE(WaitFor([&] { return ::GetForegroundWindow() == page; })) << "the page's window has the keys again";
    ASSERT_TRUE(Xdotool(L"key Escape"));
    EXPECT_EQ(host.ExitCode(), 0);
}

TEST_F(LiveInput, TheRemindersListScrollsByItsBarAndItsCrossClosesIt)
{
    std::ostringstream catalogue;
    for (int i = 1; i <= 12; ++i)
        catalogue << "[soft " << 800 + i << "]\nname = 发现 " << i
                  << "\ninstall_days = 300\nlast_use_days = 100\n\n";
    EngineScenario scenario(catalogue.str());
    Host host(L"reminder");
    ASSERT_TRUE(host.Started());
    HWND mini = host.Window(L"#32770", 490);
    ASSERT_NE(mini, nullptr) << "the reminder";

    // Its bar: the thumb at the top of the track, dragged to the bottom.
    const int barX = 476;
    auto thumbSpan = [&](int* top, int* bottom) {
        const Capture cap = CaptureClient(mini);
        *top = *bottom = -1;
        for (int y = 0; y < cap.height; ++y)
            if (cap.At(barX, y) == kThumb) {
                if (*top < 0)
                    *top = y;
                *bottom = y + 1;
            }
        return *top >= 0;
    };
    int top = -1, bottom = -1;
    ASSERT_TRUE(WaitFor([&] { return thumbSpan(&top, &bottom); })) << "twelve findings do not fit: a bar";
    const int firstTop = top;
    ASSERT_TRUE(PointerTo(OnScreen(mini, barX, top + 3)));
    ASSERT_TRUE(Xdotool(L"mousedown 1"));
    RECT client{};
    ::GetClientRect(mini, &client);
    ASSERT_TRUE(PointerTo(OnScreen(mini, barX, client.bottom - 1)));
    ASSERT_TRUE(Xdotool(L"mouseup 1"));
    ASSERT_TRUE(WaitFor([&] { return thumbSpan(&top, &bottom) && top > firstTop; })) << "the thumb moved down";
    Picture(mini, L"live-reminder-scrolled");

    // The cross in its title bar.
    ASSERT_TRUE(ClickAt(mini, 469, 17));
    EXPECT_EQ(host.ExitCode(), 0) << "the reminder closed, and with it the host";
}

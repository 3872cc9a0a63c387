/*
 * Counts pixels of a kind of colour in a captured window, and takes such captures. ShowAndCapture
 * shows the window and pumps messages until the probe colour turns up or ten seconds pass, then
 * saves a final picture as a PNG.
 */
#include "ScreenCapture.h"

#include "MessagePump.h"
#include "PrivateSuite.h"
#include "SuiteTest.h"

#include <cstdlib>

namespace vntest {

namespace {

template <class Test>
int CountInkWhere(const Capture& cap, const RECT& box, Test test)
{
    int n = 0;
    // The box is clipped to the picture, so one wholly outside it gives 0.
    const LONG top = box.top > 0 ? box.top : 0, left = box.left > 0 ? box.left : 0;
    const LONG bottom = box.bottom < cap.height ? box.bottom : cap.height;
    const LONG right = box.right < cap.width ? box.right : cap.width;
    for (LONG y = top; y < bottom; ++y)
        for (LONG x = left; x < right; ++x) {
            const DWORD p = cap.At(x, y);
            n += test(static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                      static_cast<int>(p & 0xFF));
        }
    return n;
}

} // namespace

int CountBlueInk(const Capture& cap, const RECT& box)
{
    // Blue must exceed red by more than 60: (40,110,220) counts with 180, while white and grey
    // have a difference of 0.
    return CountInkWhere(cap, box, [](int r, int, int b) { return b - r > 60; });
}

int CountGreyInk(const Capture& cap, const RECT& box)
{
    return CountInkWhere(cap, box, [](int r, int g, int b) {
        // Near-equal channels make a grey; red under 200 leaves out white and light backgrounds
        // such as (247,247,247).
        return r < 200 && std::abs(r - g) < 16 && std::abs(r - b) < 16;
    });
}

std::wstring ScreenshotDir()
{
    std::wstring dir = SuiteDir() + L"..\\screenshots\\";
    MakeFolders(dir);
    return dir;
}

Capture ShowAndCapture(HWND hwnd, int width, int height, const RECT& probe, DWORD probeColour, const wchar_t* name)
{
    RECT frame{0, 0, width, height};
    ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongPtrW(hwnd, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongPtrW(hwnd, GWL_EXSTYLE)));
    ::SetWindowPos(hwnd, HWND_TOP, 60, 60, frame.right - frame.left, frame.bottom - frame.top, SWP_SHOWWINDOW);
    ::InvalidateRect(hwnd, nullptr, TRUE);
    ::UpdateWindow(hwnd);
    Capture cap;
    PumpUntil(
        [&] {
            cap = CaptureClient(hwnd);
            return cap.width >= width && cap.CountIn(probe, probeColour) > 0;
        },
        10000);
    // Taken whether or not the probe was found, so a failed wait also leaves a picture to look at.
    cap = CaptureClient(hwnd);
    SaveCapturePng(cap, ScreenshotDir() + name + L".png");
    return cap;
}

} // namespace vntest

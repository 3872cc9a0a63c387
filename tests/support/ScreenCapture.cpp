#include "ScreenCapture.h"

#include "MessagePump.h"
#include "PrivateSuite.h"
#include "SuiteTest.h"

namespace vntest {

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
    cap = CaptureClient(hwnd);
    SaveCapturePng(cap, ScreenshotDir() + name + L".png");
    return cap;
}

} // namespace vntest

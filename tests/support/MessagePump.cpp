#include "MessagePump.h"

namespace vntest {

bool DrainQueue()
{
    bool quit = false;
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        quit = quit || msg.message == WM_QUIT;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return !quit;
}

bool PumpUntil(const std::function<bool()>& done, DWORD ms)
{
    const DWORD start = ::GetTickCount();
    for (;;) {
        DrainQueue();
        if (done && done())
            return true;
        const DWORD spent = ::GetTickCount() - start;
        if (spent >= ms)
            return done ? done() : true;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - spent < 10 ? ms - spent : 10, QS_ALLINPUT);
    }
}

bool PumpEachUntil(const std::function<bool()>& done, DWORD ms)
{
    const DWORD start = ::GetTickCount();
    while (!done()) {
        MSG msg;
        if (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
            continue;
        }
        const DWORD spent = ::GetTickCount() - start;
        if (spent >= ms)
            return done();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - spent < 10 ? ms - spent : 10, QS_ALLINPUT);
    }
    return true;
}

void PumpFor(DWORD ms)
{
    PumpUntil(nullptr, ms);
}

namespace {

const UINT kSentinelMessage = WM_APP + 0x5E7;

LRESULT CALLBACK SentinelProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == kSentinelMessage) {
        *reinterpret_cast<bool*>(lp) = true;
        return 0;
    }
    return ::DefWindowProcW(hwnd, msg, wp, lp);
}

} // namespace

bool PumpPastSentinel(DWORD ms)
{
    static const ATOM atom = [] {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = &SentinelProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"VnTestSentinel";
        return ::RegisterClassW(&wc);
    }();
    HWND hwnd = ::CreateWindowExW(0, MAKEINTATOM(atom), nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  ::GetModuleHandleW(nullptr), nullptr);
    if (!hwnd)
        return false;
    bool arrived = false;
    const bool posted = ::PostMessageW(hwnd, kSentinelMessage, 0, reinterpret_cast<LPARAM>(&arrived)) != FALSE;
    const bool done = posted && PumpEachUntil([&] { return arrived; }, ms);
    ::DestroyWindow(hwnd);
    return done;
}

} // namespace vntest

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

} // namespace vntest

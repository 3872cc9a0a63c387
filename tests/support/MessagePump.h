#pragma once
// Running this thread's message loop while a test waits for something that
// comes by window message (posted engine events, a window closing).
#include <windows.h>

#include <functional>

namespace vntest {

// Dispatches messages until done() answers true (checked after each round)
// or ms have passed; the last answer of done().
bool PumpUntil(const std::function<bool()>& done, DWORD ms = 10000);
// As PumpUntil, but done() is asked after every single message, so the
// wait ends at the very message that brought the state (a timer's n-th tick).
bool PumpEachUntil(const std::function<bool()>& done, DWORD ms = 10000);
// Dispatches messages for ms milliseconds.
void PumpFor(DWORD ms);
// Posts a sentinel to this thread's queue and dispatches until it comes out:
// every message posted before it has then been handled. FALSE when it did
// not come within ms.
bool PumpPastSentinel(DWORD ms = 60000);
// Dispatches what waits in this thread's queue now, as an owner's loop
// does; false when a WM_QUIT came out of it (the loop would have ended).
bool DrainQueue();

} // namespace vntest

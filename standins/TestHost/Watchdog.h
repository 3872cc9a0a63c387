#pragma once
// A demo step that never ends must not hang the demo: neither an engine
// that hangs nor a message of the library (a damaged suite file) that
// nobody is there to answer on a headless run. While a Watchdog lives, such
// a message ends the process with code 3 and a step over time with code 4,
// each after a line that says why.
#include <windows.h>

namespace host {

class Watchdog {
public:
    // what: the step, as in "the scan did not finish within 60 seconds".
    // Without endOnDialog the step's own dialogs (the library's pop-ups)
    // are left alone and only the time is watched.
    Watchdog(const wchar_t* what, DWORD timeoutMs, bool endOnDialog = true);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    static DWORD WINAPI Run(void* self);

    const wchar_t* m_what;
    DWORD m_timeoutMs;
    bool m_endOnDialog;
    HANDLE m_done = nullptr;
    HANDLE m_thread = nullptr;
};

} // namespace host

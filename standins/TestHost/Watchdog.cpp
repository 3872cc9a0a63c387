#include "Watchdog.h"

#include "HostOutput.h"
#include "XDesktop.h"

#include <string>

namespace host {

namespace {

// The longest text of a dialog's static controls: a message box's message.
BOOL CALLBACK CollectStaticText(HWND child, LPARAM param)
{
    wchar_t cls[32] = {};
    ::GetClassNameW(child, cls, ARRAYSIZE(cls));
    if (::lstrcmpiW(cls, L"Static") == 0) {
        wchar_t text[2048] = {};
        ::GetWindowTextW(child, text, ARRAYSIZE(text));
        auto* longest = reinterpret_cast<std::wstring*>(param);
        if (::lstrlenW(text) > static_cast<int>(longest->size()))
            *longest = text;
    }
    return TRUE;
}

// A dialog of this process (the library's damaged-file message), or null.
BOOL CALLBACK FindOwnDialog(HWND window, LPARAM param)
{
    DWORD pid = 0;
    ::GetWindowThreadProcessId(window, &pid);
    wchar_t cls[32] = {};
    ::GetClassNameW(window, cls, ARRAYSIZE(cls));
    if (pid != ::GetCurrentProcessId() || ::lstrcmpW(cls, L"#32770") != 0)
        return TRUE;
    *reinterpret_cast<HWND*>(param) = window;
    return FALSE;
}

} // namespace

Watchdog::Watchdog(const wchar_t* what, DWORD timeoutMs, bool endOnDialog)
    : m_what(what), m_timeoutMs(timeoutMs), m_endOnDialog(endOnDialog)
{
    m_done = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (m_done)
        m_thread = ::CreateThread(nullptr, 0, &Watchdog::Run, this, 0, nullptr);
}

Watchdog::~Watchdog()
{
    if (m_done)
        ::SetEvent(m_done);
    if (m_thread) {
        ::WaitForSingleObject(m_thread, INFINITE);
        ::CloseHandle(m_thread);
    }
    if (m_done)
        ::CloseHandle(m_done);
}

DWORD WINAPI Watchdog::Run(void* param)
{
    const Watchdog& self = *static_cast<Watchdog*>(param);
    const DWORD start = ::GetTickCount();
    while (::WaitForSingleObject(self.m_done, 250) == WAIT_TIMEOUT) {
        HWND dialog = nullptr;
        if (self.m_endOnDialog)
            ::EnumWindows(&FindOwnDialog, reinterpret_cast<LPARAM>(&dialog));
        if (dialog) {
            wchar_t caption[256] = {};
            ::GetWindowTextW(dialog, caption, ARRAYSIZE(caption));
            std::wstring message;
            ::EnumChildWindows(dialog, &CollectStaticText, reinterpret_cast<LPARAM>(&message));
            Print(L"error: the library stopped with a message (%ls):\n%ls\n", caption, message.c_str());
            ExitHost(3);
        }
        if (::GetTickCount() - start >= self.m_timeoutMs) {
            Print(L"error: %ls did not finish within %lu seconds\n", self.m_what, self.m_timeoutMs / 1000);
            ExitHost(4);
        }
    }
    return 0;
}

} // namespace host

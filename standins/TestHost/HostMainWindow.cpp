#include "HostMainWindow.h"

namespace host {

namespace {

const wchar_t kClassName[] = L"CorvaneMainClass";

void RegisterOnce()
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = kClassName;
    ::RegisterClassW(&wc); // a second registration fails harmlessly
}

} // namespace

HostMainWindow::HostMainWindow()
{
    Create();
}

HostMainWindow::~HostMainWindow()
{
    Destroy();
}

void HostMainWindow::Create()
{
    RegisterOnce();
    m_hwnd = ::CreateWindowExW(0, kClassName, L"Corvane", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                               ::GetModuleHandleW(nullptr), nullptr);
}

void HostMainWindow::Destroy()
{
    if (m_hwnd)
        ::DestroyWindow(m_hwnd);
    m_hwnd = nullptr;
}

void HostMainWindow::Recreate()
{
    // The new window is made first, so it never gets the old one's handle.
    const HWND old = m_hwnd;
    m_hwnd = nullptr;
    Create();
    if (old)
        ::DestroyWindow(old);
}

} // namespace host

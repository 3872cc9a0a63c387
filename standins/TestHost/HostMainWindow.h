#pragma once
// The suite's main window as the health check knows it: a window of class
// "CorvaneMainClass". Each one stands for one run of the host; making a new
// one starts a new run. Hidden, so it works on the null display driver.
#include <windows.h>

namespace host {

class HostMainWindow {
public:
    HostMainWindow();
    ~HostMainWindow();
    HostMainWindow(const HostMainWindow&) = delete;
    HostMainWindow& operator=(const HostMainWindow&) = delete;

    HWND Get() const { return m_hwnd; }
    // Destroys the window and makes another: a new host run.
    void Recreate();

private:
    void Create();
    void Destroy();

    HWND m_hwnd = nullptr;
};

} // namespace host

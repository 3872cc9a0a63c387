#pragma once
// What tests of the framework glue and the framework stand-in share: theme
// files written by the test, a plain window to build trees on, and a
// message pump.
#include "TestEnv.h" // TempFolder, WriteUtf8File

#include <windows.h>

#include <string>

namespace vntest {

// <suite>\Config\newui\themes\default\ (trailing backslash).
std::wstring SuiteThemeDir();

// A UTF-8 file written for one scope (in a TempFolder, or where the suite
// looks for it); removed at the end.
class ScopedFile {
public:
    ScopedFile(std::wstring path, const std::string& utf8);
    ~ScopedFile();
    ScopedFile(const ScopedFile&) = delete;
    ScopedFile& operator=(const ScopedFile&) = delete;
    const std::wstring& Path() const { return m_path; }
    const wchar_t* c_str() const { return m_path.c_str(); }

private:
    std::wstring m_path;
};

// A top-level window of the test's own class, destroyed at scope end.
class TestWindow {
public:
    explicit TestWindow(int width = 480, int height = 360, DWORD style = WS_OVERLAPPEDWINDOW);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;
    HWND Get() const { return m_hwnd; }
    void Destroy();

private:
    HWND m_hwnd = nullptr;
};

// Dispatches what is queued for this thread.
void PumpMessages();

} // namespace vntest

#include "SiteFixture.h"

#include "SuiteTest.h"

namespace vntest {

std::wstring SuiteThemeDir()
{
    return SuiteDir() + L"Config\\newui\\themes\\default\\";
}

ScopedFile::ScopedFile(std::wstring path, const std::string& utf8) : m_path(std::move(path))
{
    WriteUtf8File(m_path, utf8);
}

ScopedFile::~ScopedFile()
{
    ::DeleteFileW(m_path.c_str());
}

namespace {

const wchar_t kTestWindowClass[] = L"VarnolithTestWindow";

LRESULT CALLBACK TestWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    return ::DefWindowProcW(hwnd, msg, wp, lp);
}

} // namespace

TestWindow::TestWindow(int width, int height, DWORD style)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = TestWindowProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = kTestWindowClass;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    ::RegisterClassW(&wc);
    m_hwnd = ::CreateWindowExW(0, kTestWindowClass, L"test", style, 20, 20, width, height, nullptr, nullptr,
                               wc.hInstance, nullptr);
}

TestWindow::~TestWindow()
{
    Destroy();
}

void TestWindow::Destroy()
{
    if (m_hwnd)
        ::DestroyWindow(m_hwnd);
    m_hwnd = nullptr;
}

void PumpMessages()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

} // namespace vntest

/*
 * Shows the library's two windows on the test framework and waits on them. PageWindow builds a
 * host window with one panel from a generated window file and lets the library put its page into
 * that panel. PopupManager asks the library for its pop-up manager and has it show the reminder.
 * ReadyWatch learns through the framework's hook which windows have come up, which is how
 * RunReminder notices its window. Both Run functions stay in PumpUntil, so the windows get their
 * messages on the calling thread.
 */
#include "DemoWindows.h"

#include "HostOutput.h"

#include "VarnolithExports.h"

#include <algorithm>
#include <cstdio>
#include <cwctype>
#include <fstream>
#include <sstream>
#include <utility>

namespace host {

namespace {

const wchar_t kPageHostClass[] = L"VarnolithDemoPageHost";
// Ties HostXml, which writes this id, to PageWindow::Create, which looks the panel up by it.
const int kHostElementId = 100;
const wchar_t kPageXml[] = L"Config\\newui\\themes\\default\\Varnolith\\VarnolithWindow.xml";
const wchar_t kReminderXml[] = L"VarnolithMiniWnd.xml";
// A person takes their time; the reminder's scan does not.
const DWORD kReminderShowMs = 60000;

std::wstring Lower(std::wstring s)
{
    for (wchar_t& c : s)
        c = static_cast<wchar_t>(std::towlower(c));
    return s;
}

// Lowers the name just as OnReady, Clear and Last do, so that map keys match:
// "C:\Skin\VarnolithMiniWnd.xml" becomes "varnolithminiwnd.xml". A null path gives an empty name.
std::wstring FileNameOf(const wchar_t* path)
{
    const std::wstring p = path ? path : L"";
    const size_t slash = p.find_last_of(L"\\/");
    return Lower(slash == std::wstring::npos ? p : p.substr(slash + 1));
}

// The size the window file gives its window: <window rect="0,0,W,H" ...>.
bool ReadWindowSize(const std::wstring& path, SIZE& size)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string xml = text.str();
    const size_t window = xml.find("<window");
    // The search for rect starts at the window tag, so one that stands earlier in the file is not
    // taken. A file that cannot be opened gives empty text and ends in false below.
    const size_t rect = window == std::string::npos ? window : xml.find("rect=\"", window);
    long l = 0, t = 0, r = 0, b = 0;
    // The 6 steps over rect=" to the first number. The numbers are edges, not sizes:
    // "10,10,610,410" gives 600 by 400.
    if (rect == std::string::npos || std::sscanf(xml.c_str() + rect + 6, "%ld,%ld,%ld,%ld", &l, &t, &r, &b) != 4)
        return false;
    size.cx = r - l;
    size.cy = b - t;
    return size.cx > 0 && size.cy > 0;
}

// A temporary file that exists as long as the object. Path is empty when no file could be made,
// which PageWindow::Create treats as a failure.
class TempXml {
public:
    explicit TempXml(const std::string& text)
    {
        wchar_t dir[MAX_PATH] = {};
        wchar_t file[MAX_PATH] = {};
        if (::GetTempPathW(ARRAYSIZE(dir), dir) && ::GetTempFileNameW(dir, L"vnh", 0, file)) {
            m_path = file;
            // The unnamed stream closes at the end of this statement, so the text is on disk
            // before Path is used.
            std::ofstream(m_path.c_str(), std::ios::binary | std::ios::trunc) << text;
        }
    }
    ~TempXml()
    {
        if (!m_path.empty())
            ::DeleteFileW(m_path.c_str());
    }
    const std::wstring& Path() const { return m_path; }

private:
    std::wstring m_path;
};

std::string HostXml(const SIZE& size)
{
    char buf[512];
    std::snprintf(buf, sizeof(buf),
                  "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                  "<window rect=\"0,0,%ld,%ld\" bg=\"247,247,247\">\n"
                  "  <panel id=\"%d\" rect=\"0,0,%ld,%ld\" bg=\"247,247,247\"/>\n"
                  "</window>\n",
                  size.cx, size.cy, kHostElementId, size.cx, size.cy);
    return buf;
}

template <class Fn>
Fn ExportOf(HMODULE library, const char* name)
{
    // name may also be an ordinal wrapped by MAKEINTRESOURCEA. A missing export gives null, which
    // the callers test before the call.
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(library, name)));
}

} // namespace

ReadyWatch::ReadyWatch(const Framework& framework) : m_framework(framework)
{
    m_framework.SetReadyHook(&ReadyWatch::Ready, this);
}

ReadyWatch::~ReadyWatch()
{
    // The framework holds this object's address as the hook's context, so the hook must go before
    // the object does.
    m_framework.SetReadyHook(nullptr, nullptr);
}

void ReadyWatch::OnReady(const std::wstring& xmlName, std::function<void(HWND)> fn)
{
    m_scripts[Lower(xmlName)] = std::move(fn);
}

void ReadyWatch::Clear(const std::wstring& xmlName)
{
    m_scripts.erase(Lower(xmlName));
}

HWND ReadyWatch::Last(const std::wstring& xmlName) const
{
    auto it = m_last.find(Lower(xmlName));
    // Entries are not removed when a window closes, so the handle is tested here. RunReminder
    // relies on that to see the reminder go.
    return it != m_last.end() && ::IsWindow(it->second) ? it->second : nullptr;
}

void __stdcall ReadyWatch::Ready(HWND hwnd, const wchar_t* xmlPath, void* context)
{
    auto* self = static_cast<ReadyWatch*>(context);
    const std::wstring name = FileNameOf(xmlPath);
    // Recorded before the script runs, so the script can already ask Last for this window.
    self->m_last[name] = hwnd;
    auto it = self->m_scripts.find(name);
    if (it == self->m_scripts.end() || !it->second)
        return;
    // Replacing or clearing the entry would destroy a function that is still running; the copy
    // outlives that.
    std::function<void(HWND)> fn = it->second; // the script may replace itself
    fn(hwnd);
}

PageWindow::PageWindow(const Framework& framework, HMODULE library) : m_framework(framework), m_library(library) {}

// Takes the page down without asking CanClose, unlike Close. It also cleans up whatever a failed
// Create left behind.
PageWindow::~PageWindow()
{
    DestroyPage();
    if (m_hwnd)
        ::DestroyWindow(m_hwnd);
}

bool PageWindow::Create(std::wstring& error)
{
    const std::wstring pageXml = ExeFolder() + kPageXml;
    SIZE size{};
    if (!ReadWindowSize(pageXml, size)) {
        error = L"cannot read the page's size from " + pageXml;
        return false;
    }
    WNDCLASSW wc = {};
    wc.lpfnWndProc = &PageWindow::Proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kPageHostClass;
    ::RegisterClassW(&wc); // a second registration fails harmlessly
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    // The size from the file is meant for the client area. AdjustWindowRect widens the rectangle
    // by borders and caption, which makes left and top negative, hence the differences below. It
    // must get the same style as the window.
    RECT frame{0, 0, size.cx, size.cy};
    ::AdjustWindowRect(&frame, style, FALSE);
    // The last argument reaches Proc in WM_NCCREATE and links the window to this object.
    m_hwnd = ::CreateWindowExW(0, kPageHostClass, L"Varnolith", style, 20, 20, frame.right - frame.left,
                               frame.bottom - frame.top, nullptr, nullptr, wc.hInstance, this);
    if (!m_hwnd) {
        error = L"cannot create the page's host window (error " + std::to_wstring(::GetLastError()) + L")";
        return false;
    }
    TempXml xml(HostXml(size));
    HRESULT hr = xml.Path().empty() ? E_FAIL : m_framework.BuildOnWindow(xml.Path(), m_hwnd, m_site, m_root);
    atl::ComPtr<PaviloUI::Isite_element> root = m_root.As<PaviloUI::Isite_element>();
    if (SUCCEEDED(hr) && root)
        root->GetChild(kHostElementId, TRUE, m_hostElement.Put());
    if (FAILED(hr) || !m_hostElement) {
        error = L"the framework cannot build the page's host element";
        return false;
    }
    m_engine = m_framework.CreateEngine();
    if (!m_engine) {
        error = L"the framework hands out no engine";
        return false;
    }
    // The suite calls the page's export by its ordinal.
    auto create = ExportOf<PFN_CreateSiteUIPage>(m_library, MAKEINTRESOURCEA(4));
    m_page = create ? create(m_engine.Get(), m_hostElement.Get(), 0) : nullptr;
    if (!m_page) {
        error = L"CreateSiteUIPage handed out no page";
        return false;
    }
    ::ShowWindow(m_hwnd, SW_SHOWNORMAL);
    ::UpdateWindow(m_hwnd);
    return true;
}

PvNode PageWindow::PageRoot() const
{
    return m_hostElement ? m_framework.Find(m_framework.NodeOf(m_hostElement.Get()), L"#0") : nullptr;
}

void PageWindow::DestroyPage()
{
    // m_page is emptied before Destroy runs, so a nested call that arrives meanwhile finds nothing
    // to destroy a second time.
    if (ISiteUIPage* page = std::exchange(m_page, nullptr))
        page->Destroy();
}

// The order matters: the page goes while its host element and window still exist, then the
// framework's objects are released, then the window goes. A refusal by the page leaves everything
// as it was, and a second call after success finds nothing to do and returns true.
bool PageWindow::Close()
{
    if (m_page && !m_page->CanClose())
        return false;
    DestroyPage();
    m_hostElement.Reset();
    m_root.Reset();
    m_site.Reset();
    if (HWND hwnd = std::exchange(m_hwnd, nullptr))
        ::DestroyWindow(hwnd);
    return true;
}

LRESULT CALLBACK PageWindow::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_NCCREATE)
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                            reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
    // Null for messages that arrive before WM_NCCREATE, so the cases below test it.
    auto* self = reinterpret_cast<PageWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (msg) {
    case WM_CLOSE:
        if (self)
            self->Close();
        // Returned whether or not the page agreed. DefWindowProc would destroy the window even
        // after a refusal.
        return 0;
    case WM_NCDESTROY:
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        // Covers a window destroyed by another route than Close. RunPage waits for m_hwnd to
        // become null.
        if (self && self->m_hwnd == hwnd)
            self->m_hwnd = nullptr;
        break;
    default:
        break;
    }
    return ::DefWindowProcW(hwnd, msg, wp, lp);
}

PopupManager::PopupManager(const Framework& framework, HMODULE library)
    : m_framework(framework), m_library(library)
{
}

PopupManager::~PopupManager()
{
    // Uninit is owed only after a successful Init. It runs before the members go, so the engine is
    // still held, and the manager is then released ahead of the engine.
    if (m_initialised)
        m_manager->Uninit();
}

bool PopupManager::Init(std::wstring& error)
{
    auto create = ExportOf<PFN_CreateInterface>(m_library, "CreateInterface");
    HRESULT hr = create ? create(IID_IVarnolithPopWndMgr, m_manager.PutVoid()) : E_FAIL;
    if (FAILED(hr) || !m_manager) {
        error = L"CreateInterface handed out no pop-up manager";
        return false;
    }
    m_engine = m_framework.CreateEngine();
    hr = m_manager->Init(m_engine.Get(), nullptr);
    if (FAILED(hr)) {
        wchar_t text[96];
        std::swprintf(text, ARRAYSIZE(text), L"the pop-up manager's Init failed (0x%08lX)", hr);
        error = text;
        return false;
    }
    m_initialised = true;
    return true;
}

bool PopupManager::ShowReminder(std::wstring& error)
{
    // Needs a successful Init, as m_manager is used untested. Success does not yet mean that a
    // window is up, so RunReminder waits for the ready hook afterwards.
    HRESULT hr = m_manager->ShowPopWnd(POPWND_MINI, nullptr, 0, 0, 0, 0, 0, 0, FALSE, FALSE, FALSE, nullptr, nullptr);
    if (FAILED(hr)) {
        wchar_t text[96];
        std::swprintf(text, ARRAYSIZE(text), L"the reminder window cannot be shown (0x%08lX)", hr);
        error = text;
        return false;
    }
    return true;
}

bool PumpUntil(const std::function<bool()>& done, DWORD ms)
{
    const DWORD start = ::GetTickCount();
    for (;;) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // Posted again so that an outer message loop ends too.
            if (msg.message == WM_QUIT) {
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                return done();
            }
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        // Asked after the queue is empty and before the time check, so even with ms 0 the
        // condition gets one test.
        if (done())
            return true;
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it
        // gives 32. The wait below lasts 50 ms at most, so a condition that changes without a
        // message is still noticed.
        const DWORD elapsed = ::GetTickCount() - start;
        if (elapsed >= ms)
            return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, std::min<DWORD>(ms - elapsed, 50), QS_ALLINPUT);
    }
}

int RunPage(const Framework& framework, HMODULE library)
{
    PageWindow page(framework, library);
    std::wstring error;
    if (!page.Create(error)) {
        Print(L"error: %ls\n", error.c_str());
        return 2;
    }
    Print(L"the cleanup page is up; close its window to end\n");
    PumpUntil([&] { return page.Window() == nullptr; }, INFINITE);
    Print(L"the cleanup page was closed\n");
    return 0;
}

int RunReminder(const Framework& framework, HMODULE library)
{
    // Declared before the manager, so the hook is in place before the reminder can appear and
    // still stands while the manager's destructor runs.
    ReadyWatch ready(framework);
    PopupManager manager(framework, library);
    std::wstring error;
    if (!manager.Init(error) || !manager.ShowReminder(error)) {
        Print(L"error: %ls\n", error.c_str());
        return 2;
    }
    // A scan that finds nothing closes the window before it is ever shown.
    if (!PumpUntil([&] { return ready.Last(kReminderXml) != nullptr; }, kReminderShowMs)) {
        Print(L"error: the reminder window did not appear (nothing worth reporting, or it cannot be built)\n");
        return 2;
    }
    Print(L"the reminder window is up; close it to end\n");
    PumpUntil([&] { return ready.Last(kReminderXml) == nullptr; }, INFINITE);
    Print(L"the reminder window was closed\n");
    return 0;
}

} // namespace host

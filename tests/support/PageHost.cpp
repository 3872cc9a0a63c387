/*
 * Drives one page inside a test window. The PageHost constructor builds a host element from
 * generated XML and subclasses the window; Create then gets the page from the library's export,
 * and the queries read its state by node path from PageRoot. CleanToResult goes through
 * StartClean, and that through ScanToList, each wait pumping messages for up to 30 seconds.
 * TimerLog works beside this through a thread message hook and a global pointer.
 */
#include "PageHost.h"

#include "MessagePump.h"
#include "ModalScript.h"
#include "SuiteTest.h"

#include <algorithm>
#include <memory>

namespace vntest {

namespace {

TimerLog* g_timerLog = nullptr;
const wchar_t kHostProp[] = L"VarnolithTestPageHost";

// The host's window XML: one panel, the host element, at the given place.
std::string HostXml(const RECT& r, int width, int height)
{
    char buf[512];
    std::snprintf(buf, sizeof(buf),
                  "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                  "<window rect=\"0,0,%d,%d\" bg=\"255,255,255\">\n"
                  "  <panel id=\"100\" rect=\"%ld,%ld,%ld,%ld\" bg=\"247,247,247\"/>\n"
                  "</window>\n",
                  width, height, r.left, r.top, r.right, r.bottom);
    return buf;
}

} // namespace

TimerLog::TimerLog(HWND hwnd) : m_hwnd(hwnd)
{
    // The hook procedure gets no context pointer, so it finds its log through this global. A newer
    // log takes the ticks over from an older one.
    g_timerLog = this;
    m_hook = ::SetWindowsHookExW(WH_GETMESSAGE, &TimerLog::Hook, nullptr, ::GetCurrentThreadId());
}

TimerLog::~TimerLog()
{
    if (m_hook)
        ::UnhookWindowsHookEx(m_hook);
    // An older log that goes late must not cut off the newer one that has replaced it.
    if (g_timerLog == this)
        g_timerLog = nullptr;
}

size_t TimerLog::Count(UINT_PTR id) const
{
    return static_cast<size_t>(
        std::count_if(m_ticks.begin(), m_ticks.end(), [id](const TimerTick& t) { return t.id == id; }));
}

LRESULT CALLBACK TimerLog::Hook(int code, WPARAM wp, LPARAM lp)
{
    // A PeekMessage with PM_NOREMOVE also calls the hook; counting only removals keeps a tick that
    // is peeked and then taken from being logged twice.
    if (code == HC_ACTION && wp == PM_REMOVE && g_timerLog) {
        const MSG* msg = reinterpret_cast<const MSG*>(lp);
        if (msg->message == WM_TIMER && msg->hwnd == g_timerLog->m_hwnd)
            g_timerLog->m_ticks.push_back(TimerTick{msg->wParam, ::GetTickCount()});
    }
    return ::CallNextHookEx(nullptr, code, wp, lp);
}

const std::vector<UINT_PTR>& PageTimerIds()
{
    static const std::vector<UINT_PTR> ids = {15000, 15002, 15003, 15006, 15010, 15011, 15012, 15015};
    return ids;
}

std::vector<UINT_PTR> ArmedPageTimers(HWND hwnd, UINT_PTR zoomEnd)
{
    std::vector<UINT_PTR> armed;
    std::vector<UINT_PTR> ids = PageTimerIds();
    for (UINT_PTR id = 30000; id < zoomEnd; ++id)
        ids.push_back(id);
    // KillTimer succeeds only for a timer that exists, which makes it the probe. It also disarms
    // what it finds, so a second call does not report those ids unless they were set again.
    for (UINT_PTR id : ids) {
        if (::KillTimer(hwnd, id))
            armed.push_back(id);
    }
    return armed;
}

PFN_CreateSiteUIPageFn PageExport()
{
    static LoadedModule* library = new LoadedModule(LibraryPath()); // kept for the process
    return library->Get() ? library->Export<PFN_CreateSiteUIPageFn>(WORD{4}) : nullptr;
}

PageHost::PageHost(RECT hostRect, TimerLogging logging)
    : m_hostRect(hostRect), m_window(hostRect.right + hostRect.left, hostRect.bottom + hostRect.top,
                                     WS_POPUP | WS_VISIBLE)
{
    // The right and bottom margins mirror the left and top ones: the default 20,10,780,540 gives a
    // window of 800 by 550.
    const int width = hostRect.right + hostRect.left;
    const int height = hostRect.bottom + hostRect.top;
    ::SetWindowPos(m_window.Get(), HWND_TOP, 0, 0, width, height, SWP_NOMOVE | SWP_SHOWWINDOW);
    if (logging == TimerLogging::On)
        m_timers = std::make_unique<TimerLog>(m_window.Get());
    ScopedFile xml(m_temp.Path() + L"page-host.xml", HostXml(hostRect, width, height));
    // Returning here leaves m_ok false and m_previousProc null, so the destructor has no subclass
    // to undo.
    if (FAILED(BuildOnWindow(xml.Path(), m_window.Get(), m_site, m_root)))
        return;
    m_host = Child<PaviloUI::Isite>(m_root.Get(), 100);
    m_engine = CreateEngine();
    m_ok = m_host && m_engine && PageExport();
    // On top of the framework's own subclass of the window.
    ::SetPropW(m_window.Get(), kHostProp, this);
    m_previousProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(m_window.Get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PageHost::HostProc)));
}

LRESULT CALLBACK PageHost::HostProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* self = static_cast<PageHost*>(::GetPropW(hwnd, kHostProp));
    if (!self)
        return ::DefWindowProcW(hwnd, msg, wp, lp);
    if (msg == WM_CLOSE) {
        // The message stops here instead of reaching the framework's procedure. The request is
        // counted even when the page refuses to close.
        ++self->m_closeRequests;
        self->Close();
        return 0;
    }
    return ::CallWindowProcW(self->m_previousProc, hwnd, msg, wp, lp);
}

bool PageHost::Close()
{
    // Without a page there is nothing to ask: the result is true and m_closes stays as it was.
    if (m_page && !m_page->CanClose())
        return false;
    if (m_page)
        ++m_closes;
    DestroyPage();
    return true;
}

PageHost::~PageHost()
{
    // The subclass goes before the page, so a WM_CLOSE that arrives during the teardown no longer
    // reaches Close through HostProc.
    if (m_previousProc) {
        ::SetWindowLongPtrW(m_window.Get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_previousProc));
        ::RemovePropW(m_window.Get(), kHostProp);
    }
    DestroyPage();
    m_host.Reset();
    m_root.Reset();
    m_site.Reset();
}

ISiteUIPage* PageHost::Create()
{
    return CreateWith(m_engine.Get(), m_host.Get());
}

ISiteUIPage* PageHost::CreateWith(PaviloUI::Isite_engine* engine, IUnknown* host)
{
    PFN_CreateSiteUIPageFn create = PageExport();
    ISiteUIPage* page = create ? create(engine, host, 0) : nullptr;
    if (page)
        m_page = page;
    return page;
}

void PageHost::DestroyPage()
{
    // m_page is cleared before Destroy runs, so a nested Close or DestroyPage finds no page and
    // cannot destroy it twice.
    if (ISiteUIPage* page = std::exchange(m_page, nullptr))
        page->Destroy();
}

bool PageHost::ListShown() const
{
    return pvtest::Get(PvTest_Find(PageRoot(), L"1071/1115"), L"shown") == L"1";
}

std::vector<std::wstring> PageHost::RowNames() const
{
    std::vector<std::wstring> names;
    PvNode list = PvTest_Find(PageRoot(), L"1305");
    const int count = std::stoi(pvtest::Get(list, L"count"));
    for (int i = 0; i < count; ++i) {
        PvNode row = PvTest_Find(list, (L"#" + std::to_wstring(i)).c_str());
        if (pvtest::Get(row, L"id") != L"1254") // the unsupported entry
            names.push_back(pvtest::Get(PvTest_Find(row, L"1246"), L"text"));
    }
    return names;
}

bool PageHost::ScanToList()
{
    if (!Ok() || !Create())
        return false;
    return PumpUntil([this] { return ListShown(); }, 30000);
}

PvNode PageHost::ResultRoot() const
{
    return PvTest_Find(PageRoot(), L"**1359/@parent");
}

bool PageHost::ResultShown() const
{
    return pvtest::Get(ResultRoot(), L"shown") == L"1";
}

bool PageHost::ConfirmClean()
{
    bool confirmed = false;
    // The script must be in place before the click below, as its answer is expected by the time
    // that click returns.
    ModalScript script(L"ConfirmWindow.xml", [&](HWND, PvNode root) {
        confirmed = PvTest_Click(PvTest_Find(root, L"1112/1071"), FALSE) == PV_CLICK_DELIVERED;
    });
    return PvTest_Click(PvTest_Find(PageRoot(), L"1071/1073"), FALSE) == PV_CLICK_DELIVERED && script.Ran() &&
           !script.TimedOut() && confirmed;
}

bool PageHost::StartClean()
{
    return ScanToList() && ConfirmClean();
}

bool PageHost::CleanToResult()
{
    return StartClean() && PumpUntil([this] { return ResultShown(); }, 30000);
}

} // namespace vntest

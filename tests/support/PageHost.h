#pragma once
// The cleanup page as the suite hosts it: a window of the test's thread, a
// host element built on it by the framework stand-in, the framework's
// engine, and the page made by CreateSiteUIPage (ordinal 4) of the real
// library. TimerLog records every WM_TIMER the thread takes from its queue
// for a window, modal loops included (a message hook, not the window's own
// procedure). WM_CLOSE to the window closes the page as the suite does.
#include "FrameworkKit.h"
#include "SiteFixture.h"

#include "ISiteUIPage.h"

#include <memory>
#include <string>
#include <vector>

namespace vntest {

struct TimerTick {
    UINT_PTR id;
    DWORD tick; // GetTickCount when it was taken from the queue
};

class TimerLog {
public:
    // Records the ticks of hwnd on this thread until the object goes.
    explicit TimerLog(HWND hwnd);
    ~TimerLog();
    TimerLog(const TimerLog&) = delete;
    TimerLog& operator=(const TimerLog&) = delete;

    std::vector<TimerTick> Ticks() const { return m_ticks; }
    size_t Count(UINT_PTR id) const;
    void Clear() { m_ticks.clear(); }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wp, LPARAM lp);
    HWND m_hwnd;
    HHOOK m_hook = nullptr;
    std::vector<TimerTick> m_ticks;
};

// The timers the page may arm on its host window.
const std::vector<UINT_PTR>& PageTimerIds();
// Ids of PageTimerIds (and zoom ids from 30000 up to zoomEnd) still armed
// on hwnd; each found one is killed by the probe.
std::vector<UINT_PTR> ArmedPageTimers(HWND hwnd, UINT_PTR zoomEnd = 30100);

using PFN_CreateSiteUIPageFn = ISiteUIPage*(VN_API*)(PaviloUI::Isite_engine*, IUnknown*, INT_PTR);

// CreateSiteUIPage by ordinal from the library of the suite folder, loaded
// once for the process; null when it cannot be had.
PFN_CreateSiteUIPageFn PageExport();

class PageHost {
public:
    // Whether the host keeps a TimerLog: its message hook is a cost of every
    // message under Wine, which a benchmark leaves out.
    enum class TimerLogging { On, Off };
    // The host element's rectangle in the window (window size follows it).
    explicit PageHost(RECT hostRect = RECT{20, 10, 780, 540}, TimerLogging logging = TimerLogging::On);
    ~PageHost(); // destroys a page still there
    PageHost(const PageHost&) = delete;
    PageHost& operator=(const PageHost&) = delete;

    bool Ok() const { return m_ok; }
    // CreateSiteUIPage(engine, host element, 0); the page is kept.
    ISiteUIPage* Create();
    // The export with any arguments; a page it gives is kept.
    ISiteUIPage* CreateWith(PaviloUI::Isite_engine* engine, IUnknown* host);
    void DestroyPage();
    ISiteUIPage* Page() const { return m_page; }
    // What the host does on WM_CLOSE of its window (which stays): the page
    // is asked (CanClose) and destroyed when it agrees. Whether it agreed.
    bool Close();
    // How many WM_CLOSE the window took, and how many of them closed the page.
    int CloseRequests() const { return m_closeRequests; }
    int Closes() const { return m_closes; }

    // The page's list view is up: the rescan link comes back only with it.
    bool ListShown() const;
    // The names of the program rows of the list, in order.
    std::vector<std::wstring> RowNames() const;
    // Create, then the first scan pumped until the list view shows.
    bool ScanToList();
    // The tree of CleanResultWindow.xml inside the page; null without a page.
    PvNode ResultRoot() const;
    bool ResultShown() const;
    // Clean, and OK in its confirmation: every ticked program is cleaned
    // once the loop is pumped.
    bool ConfirmClean();
    // ScanToList, then ConfirmClean.
    bool StartClean();
    // StartClean, pumped until the result view shows after the clean animation.
    bool CleanToResult();

    HWND Window() const { return m_window.Get(); }
    PaviloUI::Isite_engine* Engine() const { return m_engine.Get(); }
    PaviloUI::Isite* HostElement() const { return m_host.Get(); }
    PvNode HostNode() const { return PvTest_NodeOf(m_host.Get()); }
    // The page root: the host element's first child; null without a page.
    PvNode PageRoot() const { return PvTest_Find(HostNode(), L"#0"); }
    TimerLog& Timers() { return *m_timers; } // with TimerLogging::On only
    RECT HostRect() const { return m_hostRect; }

private:
    static LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

    TempFolder m_temp;
    RECT m_hostRect;
    TestWindow m_window;
    atl::ComPtr<PaviloUI::Isite_window> m_site;
    atl::ComPtr<PaviloUI::Isite> m_root;
    atl::ComPtr<PaviloUI::Isite> m_host;
    atl::ComPtr<PaviloUI::Isite_engine> m_engine;
    std::unique_ptr<TimerLog> m_timers;
    ISiteUIPage* m_page = nullptr;
    bool m_ok = false;
    WNDPROC m_previousProc = nullptr;
    int m_closeRequests = 0;
    int m_closes = 0;
};

} // namespace vntest

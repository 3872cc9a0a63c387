#pragma once
// A host's side of the hostile program (HostileSender.exe, built beside the
// suite folder, never in it): running it against this process, seeing what
// it posted come through this thread's queue, and the checks a host makes
// of itself afterwards, reported on its standard output.
#include "ChildProcess.h"

#include <windows.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vntest {

// <build>\hostile\HostileSender.exe: the suite folder's sibling.
std::wstring HostileSenderPath();

// Every message this thread takes from its queue: the hostile program's
// sentinels, the procedure each timer of one window carried on its real
// ticks, and the first tick of an armed timer id, at which the test may
// act before the tick is dispatched (a hook of the thread).
class QueueWatch {
public:
    explicit QueueWatch(HWND timerWindow);
    ~QueueWatch();
    QueueWatch(const QueueWatch&) = delete;
    QueueWatch& operator=(const QueueWatch&) = delete;

    int Sentinels() const { return m_sentinels; }
    // Runs at each sentinel, when everything posted before it was dispatched.
    void OnSentinel(std::function<void()> fn) { m_onSentinel = std::move(fn); }
    // Timer id -> the procedure its first tick carried.
    const std::map<UINT_PTR, LPARAM>& Procedures() const { return m_procedures; }
    // fn runs once at the next first tick of each id, before its dispatch.
    // What fn has posted, up to its sentinel, arms nothing: the ticks that
    // are not the timer's own come before the sentinel, the real ones only
    // once the queue holds no posted message.
    void ArmFirstTicks(const std::set<UINT_PTR>& ids, std::function<void(UINT_PTR)> fn);

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wp, LPARAM lp);
    void Take(const MSG& msg);

    HWND m_timerWindow;
    HHOOK m_hook = nullptr;
    UINT m_sentinelMessage;
    int m_sentinels = 0;
    std::function<void()> m_onSentinel;
    std::map<UINT_PTR, LPARAM> m_procedures;
    std::set<UINT_PTR> m_armed;
    bool m_posting = false; // from an armed tick to the next sentinel
    std::function<void(UINT_PTR)> m_onFirstTick;
};

class HostileRun {
public:
    HostileRun(std::wstring exe, std::wstring reportPath, QueueWatch& watch);

    // Runs it with the actions against this process; this thread answers
    // what it sends and dispatches what it posts until it has ended and its
    // sentinel (posted to `sentinel`, a window of this thread) came through.
    bool Answering(HWND sentinel, const std::vector<std::wstring>& actions);
    // Runs it without touching this thread's queue: what it posts waits
    // there. Only for actions that post (ticks).
    bool Held(HWND sentinel, const std::vector<std::wstring>& actions);

    // The report's lines so far.
    std::vector<std::string> Report() const;
    bool Reported(const std::string& line) const;

private:
    bool Start(ChildProcess& process, HWND sentinel, const std::vector<std::wstring>& actions);

    std::wstring m_exe;
    std::wstring m_reportPath;
    QueueWatch& m_watch;
};

// A posted-tick action for every timer of hwnd seen so far, count times each.
std::vector<std::wstring> TickActions(HWND hwnd, const std::map<UINT_PTR, LPARAM>& procedures, int count);

// "0x%08lx" of a handle, as the hostile program reports one.
std::string HandleText(const void* handle);

// Where the library's shared section lies in this process (null without it).
const void* SharedSectionOf(HMODULE library);

// What a host checks of itself: each failure on standard output, counted.
class HostChecks {
public:
    bool That(bool ok, const std::string& what);
    int Failures() const { return m_failures; }

private:
    int m_failures = 0;
};

} // namespace vntest

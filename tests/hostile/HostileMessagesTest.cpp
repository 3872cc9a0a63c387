// A second process on the desktop attacks a reminder host and a page host
// with window messages and the library's shared section only: the engine's
// messages with made-up and planted addresses, creation and destruction
// messages to every window of the library it finds, timer ticks carrying
// the page's own procedures in each step of its animations, a close during
// a clean. Each host runs in a child process of its own (WINEDEBUG=+seh),
// starts the hostile program at each point and checks itself afterwards:
// it is alive, its windows still do what they did, and the engine did only
// what the user asked. The parent checks the host's exit and its log: no
// access violation, no crash report.
#include "AppDataEnv.h"
#include "ChildProcess.h"
#include "EngineStandin.h"
#include "FrameworkKit.h"
#include "HostileRun.h"
#include "MessagePump.h"
#include "ModalScript.h"
#include "PageHost.h"
#include "PopupHost.h"
#include "StandinEnv.h"
#include "SuiteTest.h"
#include "TestEnv.h"

#include "IVarnolithPopWndMgr.h"
#include "VarnolithEng.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace vntest;
using namespace PaviloUI;
using atl::ComPtr;

namespace {

const wchar_t kMiniXml[] = L"VarnolithMiniWnd.xml";
const wchar_t kConfirmXml[] = L"ConfirmWindow.xml";
const wchar_t kRebootXml[] = L"RebootMsgbox.xml";

const std::vector<std::wstring> kEveryMessage = {L"engine", L"lifecycle"};

// What a host writes to the debug output first, so the parent knows it reads
// the host's lines.
const char kHostMark[] = "varnolith hostile host";

std::wstring Prop(PvNode node, const wchar_t* prop)
{
    return pvtest::Get(node, prop);
}

bool Shown(PvNode node)
{
    return Prop(node, L"shown") == L"1";
}

// A catalogue program, rarely used.
std::string Soft(const std::string& key, const std::string& name, const std::string& extra = "")
{
    return "[soft " + key + "]\nname = " + name + "\ninstall_days = 300\nlast_use_days = 100\n" + extra;
}

std::string HoldName(const wchar_t* host)
{
    return "Local\\VarnolithHostileHold-" + std::to_string(::GetCurrentProcessId()) + "-" + Narrow(host);
}

// The engine's call log, as the host reads it.
std::vector<EngineLogLine> EngineLog()
{
    const wchar_t* path = _wgetenv(L"VARNOLITH_ENG_LOG");
    return path ? ReadEngineLog(path) : std::vector<EngineLogLine>{};
}

size_t CountCalls(const wchar_t* call, const wchar_t* arg = nullptr, const wchar_t* value = nullptr)
{
    size_t n = 0;
    for (const EngineLogLine& line : EngineLog()) {
        if (line.call == call && (!arg || line.Arg(arg) == value))
            ++n;
    }
    return n;
}

// The keys of every clean the engine was asked for, a clean per line.
std::wstring CleanKeys()
{
    std::wstring keys;
    for (const EngineLogLine& line : EngineLog()) {
        if (line.call == L"Execute" && line.Arg(L"cmd") == L"0x00000169")
            keys += std::wstring(keys.empty() ? L"" : L"\n") + line.Arg(L"keys");
    }
    return keys;
}

// What the engine was asked and did, in the counts a user would notice.
struct EngineCounts {
    size_t scans, cleans, stops, uninits, followUps, followUpEnds, defaults, outcomes, cleanEnds;

    static EngineCounts Now()
    {
        return EngineCounts{CountCalls(L"Execute", L"cmd", L"0x00000168"),
                            CountCalls(L"Execute", L"cmd", L"0x00000169"),
                            CountCalls(L"Stop"),
                            CountCalls(L"Uninit"),
                            CountCalls(L"RunFollowUp"),
                            CountCalls(L"EndFollowUp"),
                            CountCalls(L"Control", L"kind", L"1"),
                            CountCalls(L"OnSoftItem", L"op", L"103"),
                            CountCalls(L"OnEnd", L"op", L"101")};
    }
    bool operator==(const EngineCounts& o) const
    {
        return scans == o.scans && cleans == o.cleans && stops == o.stops && uninits == o.uninits &&
               followUps == o.followUps && followUpEnds == o.followUpEnds && defaults == o.defaults &&
               outcomes == o.outcomes && cleanEnds == o.cleanEnds;
    }
};

// The hostile program against this host; it found the window and, in the
// planted cases, the shared section where this process has it.
struct Attacker {
    Attacker(const std::wstring& folder, HWND timerWindow)
        : watch(timerWindow), run(HostileSenderPath(), folder + L"hostile-report.txt", watch)
    {
    }
    void Everything(HostChecks& check, HWND sentinel, const std::string& when,
                    const std::vector<std::wstring>& extra = {})
    {
        std::vector<std::wstring> actions = kEveryMessage;
        actions.insert(actions.end(), extra.begin(), extra.end());
        check.That(run.Answering(sentinel, actions), when + ": the hostile program ran to its end");
    }
    void ExpectFound(HostChecks& check, HWND hwnd, const char* cls, const std::string& what)
    {
        check.That(run.Reported("window " + HandleText(hwnd) + " " + cls), "the hostile program found " + what);
    }
    // The fake object the messages pointed at is in this process's memory.
    static void ExpectPlanted(HostChecks& check)
    {
        auto* section = static_cast<const UINT_PTR*>(SharedSectionOf(::GetModuleHandleW(LibraryPath().c_str())));
        const UINT_PTR base = reinterpret_cast<UINT_PTR>(section);
        check.That(section && section[0x40 / sizeof(UINT_PTR)] == base + 0x80 &&
                       section[0x80 / sizeof(UINT_PTR)] == 0x42424242,
                   "the fake object is planted in this process's shared section");
    }

    QueueWatch watch;
    HostileRun run;
};

// ---- the reminder host ----------------------------------------------------

BOOL CALLBACK CollectReminder(HWND hwnd, LPARAM lp)
{
    PvNode tree = PvTest_TreeOf(hwnd);
    if (tree && Prop(tree, L"xml").find(kMiniXml) != std::wstring::npos)
        reinterpret_cast<std::vector<HWND>*>(lp)->push_back(hwnd);
    return TRUE;
}

HWND ReminderWindow()
{
    std::vector<HWND> found;
    ::EnumThreadWindows(::GetCurrentThreadId(), &CollectReminder, reinterpret_cast<LPARAM>(&found));
    return found.empty() ? nullptr : found.front();
}

BOOL CALLBACK CountDialog(HWND hwnd, LPARAM lp)
{
    wchar_t cls[16] = {};
    if (::GetClassNameW(hwnd, cls, ARRAYSIZE(cls)) && wcscmp(cls, L"#32770") == 0 && ::IsWindow(hwnd))
        ++*reinterpret_cast<int*>(lp);
    return TRUE;
}

int ThreadDialogs()
{
    int count = 0;
    ::EnumThreadWindows(::GetCurrentThreadId(), &CountDialog, reinterpret_cast<LPARAM>(&count));
    return count;
}

std::vector<std::wstring> ReminderRows(HWND hwnd)
{
    std::vector<std::wstring> names;
    for (int i = 0;; ++i) {
        PvNode row = PvTest_Find(PvTest_TreeOf(hwnd), (L"**1384/#" + std::to_wstring(i)).c_str());
        if (!row)
            return names;
        names.push_back(Prop(PvTest_Find(row, L"1387"), L"text"));
    }
}

PvNode ReminderNode(HWND hwnd, const wchar_t* path)
{
    return PvTest_Find(PvTest_TreeOf(hwnd), path);
}

std::wstring HistoryKeys()
{
    wchar_t names[1024] = {};
    const wchar_t* appData = _wgetenv(L"APPDATA");
    const std::wstring path = std::wstring(appData ? appData : L"") + L"\\Corvane\\Clean\\CleanLog.ini";
    const DWORD n = ::GetPrivateProfileSectionNamesW(names, ARRAYSIZE(names), path.c_str());
    std::wstring keys;
    for (const wchar_t* p = names; p < names + n && *p; p += wcslen(p) + 1)
        keys += std::wstring(keys.empty() ? L"" : L"|") + p;
    return keys;
}

// The reminder: attacked at rest, inside its confirmation, during a clean
// held before its first outcome (with a close), after the clean; closed by
// its button; a second one ended by the host destroying it; the library
// freed.
VN_CHILD_CASE(HostileReminderHost)
{
    if (args.size() < 2)
        return 100;
    ::OutputDebugStringA(kHostMark);
    HostChecks check;
    atl::UniqueHandleNull hold(::CreateEventW(nullptr, TRUE, FALSE, args[1].c_str()));
    {
        PopupHost host;
        if (!check.That(host.Ok(), "the library is loaded"))
            return 101;
        Attacker hostile(args[0], nullptr);
        const PvStats baseline = pvtest::Stats();
        ComPtr<Isite_engine> engine = CreateEngine();
        ComPtr<IVarnolithPopWndMgr> manager = host.CreateManager();
        if (!check.That(manager && manager->Init(engine.Get(), L"hostile") == S_OK, "the manager is initialised"))
            return 102;
        int warnings = 0;
        host.OnReady(kRebootXml, [&](HWND warn) {
            ++warnings;
            hostile.Everything(check, warn, "in the exit warning");
            hostile.ExpectFound(check, warn, "#32770", "the exit warning");
            check.That(PvTest_Click(PvTest_Find(PvTest_TreeOf(warn), L"**1374"), FALSE) == PV_CLICK_DELIVERED,
                       "the exit warning is answered Cancel");
        });
        // A pop-up attacked while it is open, then closed as the user would.
        auto attackPopup = [&](const wchar_t* xml, const char* what) {
            host.OnReady(xml, [&check, &hostile, what](HWND popup) {
                hostile.Everything(check, popup, what);
                hostile.ExpectFound(check, popup, "#32770", what);
                ::PostMessageW(popup, WM_CLOSE, 0, 0);
            });
        };

        manager->ShowPopWnd(POPWND_MINI, nullptr, 0, 0, 0, 0, 0, 0, FALSE, FALSE, FALSE, nullptr, nullptr);
        HWND hwnd = ReminderWindow();
        if (!check.That(hwnd && PumpUntil([&] { return host.ReadyCount(kMiniXml) > 0; }), "the reminder shows"))
            return 103;
        const std::vector<std::wstring> rows = ReminderRows(hwnd);
        check.That(rows.size() == 4, "four programs are listed");
        const std::wstring title = Prop(ReminderNode(hwnd, L"**1376"), L"text");

        // At rest.
        EngineCounts before = EngineCounts::Now();
        hostile.Everything(check, hwnd, "at rest");
        hostile.ExpectFound(check, hwnd, "#32770", "the reminder");
        Attacker::ExpectPlanted(check);
        check.That(::IsWindow(hwnd) && ReminderWindow() == hwnd, "at rest: the reminder lives");
        check.That(ReminderRows(hwnd) == rows, "at rest: the list is as it was");
        check.That(Prop(ReminderNode(hwnd, L"**1376"), L"text") == title, "at rest: the title is as it was");
        check.That(!Shown(ReminderNode(hwnd, L"**1413")), "at rest: no result view");
        check.That(Prop(ReminderNode(hwnd, L"**1383"), L"disabled") == L"0", "at rest: Clean stays enabled");
        check.That(EngineCounts::Now() == before, "at rest: the engine was asked nothing");
        check.That(HistoryKeys().empty(), "at rest: no history written");

        attackPopup(L"VarnolithDetailWnd.xml", "the detail pop-up");
        check.That(PvTest_Click(ReminderNode(hwnd, L"**1384/#0/1387"), FALSE) == PV_CLICK_DELIVERED &&
                       host.ReadyCount(L"VarnolithDetailWnd.xml") == 1,
                   "the detail pop-up opened over the reminder and closed");
        check.That(::IsWindow(hwnd) && ReminderRows(hwnd) == rows, "after the detail pop-up: the list is as it was");
        check.That(EngineCounts::Now() == before, "after the detail pop-up: the engine was asked nothing");

        // One program stays unticked; the confirmation is attacked while it is open.
        const auto keep = std::find(rows.begin(), rows.end(), L"Hostile D");
        const std::wstring keepRow = L"**1384/#" + std::to_wstring(keep - rows.begin());
        check.That(keep != rows.end() &&
                       PvTest_Click(PvTest_Find(ReminderNode(hwnd, keepRow.c_str()), L"1393"), FALSE) ==
                           PV_CLICK_DELIVERED,
                   "Hostile D is unticked");
        const std::map<std::wstring, std::wstring> keyOf = {
            {L"Hostile A", L"701"}, {L"Hostile B", L"702"}, {L"Hostile C", L"703"}};
        std::wstring cleanKeys; // in the list's order
        for (const std::wstring& row : rows) {
            if (keyOf.count(row))
                cleanKeys += std::wstring(cleanKeys.empty() ? L"" : L"|") + keyOf.at(row);
        }
        host.OnReady(kConfirmXml, [&](HWND confirm) {
            hostile.Everything(check, confirm, "in the confirmation");
            hostile.ExpectFound(check, confirm, "#32770", "the confirmation");
            check.That(PvTest_Click(PvTest_Find(PvTest_TreeOf(confirm), L"**1071"), FALSE) == PV_CLICK_DELIVERED,
                       "the confirmation still answers OK");
        });
        check.That(PvTest_Click(ReminderNode(hwnd, L"**1383"), FALSE) == PV_CLICK_DELIVERED, "Clean is pressed");
        check.That(CleanKeys() == cleanKeys, "the confirmed programs are handed to the engine once (" +
                                                 Narrow(CleanKeys()) + ")");

        // During the clean, before any outcome: forged ends and outcomes, ticks, a close.
        before = EngineCounts::Now();
        hostile.Everything(check, hwnd, "during the clean",
                           {L"timer=" + std::to_wstring(reinterpret_cast<UINT_PTR>(hwnd)) + L",101,0,30",
                            L"timer=" + std::to_wstring(reinterpret_cast<UINT_PTR>(hwnd)) + L",102,0,5",
                            L"close=" + std::to_wstring(reinterpret_cast<UINT_PTR>(hwnd))});
        check.That(::IsWindow(hwnd), "during the clean: the reminder lives");
        check.That(warnings == 1, "during the clean: the close asked the exit warning");
        check.That(!Shown(ReminderNode(hwnd, L"**1413")), "during the clean: no result view");
        check.That(Shown(ReminderNode(hwnd, L"**1432")), "during the clean: the progress bar stays");
        check.That(EngineCounts::Now() == before, "during the clean: no stop, no follow-up, no outcome yet");
        check.That(HistoryKeys().empty(), "during the clean: no history written");

        ::SetEvent(hold.get());
        check.That(PumpUntil([&] { return Shown(ReminderNode(hwnd, L"**1413")); }, 30000),
                   "the clean reaches its result view");
        const EngineCounts after = EngineCounts::Now();
        check.That(after.outcomes == 3 && after.cleanEnds == 1, "the engine reported three outcomes and one end");
        check.That(after.followUps == 1 && after.followUpEnds == 1, "the follow-ups ran once, after the real end");
        check.That(after.stops == 0 && after.uninits == 0, "the engine was never stopped");
        check.That(HistoryKeys() == cleanKeys, "the three programs are history (" + Narrow(HistoryKeys()) + ")");

        // After the clean.
        before = EngineCounts::Now();
        hostile.Everything(check, hwnd, "after the clean");
        check.That(::IsWindow(hwnd) && Shown(ReminderNode(hwnd, L"**1413")), "after the clean: the result stays");
        check.That(EngineCounts::Now() == before, "after the clean: the engine was asked nothing");
        attackPopup(L"CleanHistoryWindow.xml", "the history pop-up");
        check.That(PvTest_Click(ReminderNode(hwnd, L"**1416"), FALSE) == PV_CLICK_DELIVERED &&
                       host.ReadyCount(L"CleanHistoryWindow.xml") == 1,
                   "the history pop-up opened over the reminder and closed");
        check.That(::IsWindow(hwnd) && Shown(ReminderNode(hwnd, L"**1413")), "after the history: the result stays");
        check.That(EngineCounts::Now() == before, "after the history: the engine was asked nothing");

        // Its own close.
        check.That(PvTest_Click(ReminderNode(hwnd, L"**1418"), FALSE) == PV_CLICK_DELIVERED, "close is pressed");
        check.That(PumpUntil([&] { return !::IsWindow(hwnd); }, 20000), "the reminder closes by its button");
        check.That(CountCalls(L"Uninit") == 1, "its engine went with it");

        // A second reminder, ended by the host destroying it.
        manager->ShowPopWnd(POPWND_MINI, nullptr, 0, 0, 0, 0, 0, 0, FALSE, FALSE, FALSE, nullptr, nullptr);
        HWND second = ReminderWindow();
        check.That(second && ReminderRows(second) == rows, "a second reminder, with an engine of its own, lists all");
        hostile.Everything(check, second, "the second reminder");
        check.That(::IsWindow(second), "the second reminder lives");
        ::DestroyWindow(second);
        check.That(CountCalls(L"Uninit") == 2, "destroyed by the host, its engine went with it");
        check.That(ThreadDialogs() == 0, "no dialog is left");
        manager->ShowPopWnd(POPWND_MINI, nullptr, 0, 0, 0, 0, 0, 0, FALSE, FALSE, FALSE, nullptr, nullptr);
        HWND third = ReminderWindow();
        check.That(third && third != second, "the type is free again for a new reminder");
        if (third)
            ::DestroyWindow(third);
        check.That(pvtest::Stats().connections == baseline.connections, "no connection is left");
        manager.Reset();
        engine.Reset();
    } // the library is freed here
    check.That(true, "host done");
    return check.Failures();
}

// ---- the page host ----------------------------------------------------------

BOOL CALLBACK FindBridge(HWND hwnd, LPARAM lp)
{
    wchar_t cls[64] = {};
    if (!::GetClassNameW(hwnd, cls, ARRAYSIZE(cls)) || wcscmp(cls, L"VarnolithThreadMsgWindow") != 0)
        return TRUE;
    *reinterpret_cast<HWND*>(lp) = hwnd;
    return FALSE;
}

// The page's bridge window, of this thread (other tests' hosts have theirs).
HWND BridgeWindow()
{
    HWND found = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindBridge, reinterpret_cast<LPARAM>(&found));
    return found;
}

struct TickSnapshot {
    UINT_PTR id;
    bool listShown;
    bool resultShown;
};

// The page: one scan and clean unattacked, so the host has seen every
// timer's procedure on a real tick; then a second scan held after its
// first program and a clean held before its end, with ticks of every timer
// and procedure posted at the first tick of each step, the engine's and
// lifecycle messages while it holds, in the confirmation and the failure
// dialog; the page destroyed by the host at last.
VN_CHILD_CASE(HostilePageHost)
{
    if (args.size() < 2)
        return 100;
    ::OutputDebugStringA(kHostMark);
    HostChecks check;
    atl::UniqueHandleNull hold(::CreateEventW(nullptr, TRUE, TRUE, args[1].c_str()));
    PageHost host;
    if (!check.That(host.Ok(), "the page host is ready"))
        return 101;
    Attacker hostile(args[0], host.Window());
    // The page lists by name, descending.
    const std::vector<std::wstring> names = {L"Page C", L"Page B", L"Page A"};

    // Unattacked: every timer seen once.
    check.That(host.ScanToList(), "the first scan reaches its list");
    check.That(host.ConfirmClean() && PumpUntil([&] { return host.ResultShown(); }, 30000),
               "the first clean reaches its result view");
    const std::map<UINT_PTR, LPARAM> procedures = hostile.watch.Procedures();
    for (UINT_PTR id : {15000u, 15002u, 15003u, 15006u, 15010u, 15011u, 15012u, 15015u, 30000u})
        check.That(procedures.count(id) == 1, "a real tick of timer " + std::to_string(id) + " was seen");
    const std::vector<std::wstring> ticks = TickActions(host.Window(), procedures, 40);

    // Ticks of every timer at the first tick of each step of the second round.
    std::vector<TickSnapshot> snapshots;
    UINT_PTR attacked = 0;
    hostile.watch.OnSentinel([&] {
        if (attacked)
            snapshots.push_back(TickSnapshot{attacked, host.ListShown(), host.ResultShown()});
        attacked = 0;
    });
    hostile.watch.ArmFirstTicks({30000, 15015, 15012, 15002, 15003, 15010, 15011, 15006}, [&](UINT_PTR id) {
        attacked = id;
        check.That(hostile.run.Held(host.Window(), ticks), "ticks posted at the first tick of " + std::to_string(id));
    });
    auto snapshotOf = [&](UINT_PTR id) -> const TickSnapshot* {
        for (const TickSnapshot& s : snapshots)
            if (s.id == id)
                return &s;
        return nullptr;
    };

    // The second scan, held after its first program.
    ::ResetEvent(hold.get());
    EngineCounts before = EngineCounts::Now();
    check.That(PvTest_Click(PvTest_Find(host.ResultRoot(), L"1353/1356"), FALSE) == PV_CLICK_DELIVERED,
               "back to a new scan");
    check.That(PumpEachUntil([&] { return snapshotOf(30000) != nullptr; }, 30000), "the first zoom was attacked");
    if (const TickSnapshot* s = snapshotOf(30000))
        check.That(!s->listShown && !s->resultShown, "ticks while the scan runs show no list");
    hostile.Everything(check, host.Window(), "during the scan");
    hostile.ExpectFound(check, BridgeWindow(), "VarnolithThreadMsgWindow", "the bridge");
    Attacker::ExpectPlanted(check);
    check.That(hostile.run.Reported("answer 9684 " + HandleText(BridgeWindow()) + " 1"),
               "the bridge answers 9684 with 1");
    check.That(!host.ListShown(), "during the scan: no list yet");
    check.That(BridgeWindow() != nullptr, "during the scan: the bridge lives");
    ::SetEvent(hold.get());
    check.That(PumpUntil([&] { return host.ListShown(); }, 30000), "the second scan reaches its list");
    std::wstring listed;
    for (const std::wstring& row : host.RowNames())
        listed += row + L"|";
    check.That(host.RowNames() == names, "every program of the scan is listed, in order (" + Narrow(listed) + ")");
    const EngineCounts scanned = EngineCounts::Now();
    check.That(scanned.scans == before.scans + 1 && scanned.stops == before.stops, "one scan more, nothing stopped");

    // The second clean, held before its end; the confirmation attacked while open.
    ::ResetEvent(hold.get());
    {
        bool confirmed = false;
        ModalScript script(kConfirmXml, [&](HWND dialog, PvNode root) {
            hostile.Everything(check, dialog, "in the confirmation");
            hostile.ExpectFound(check, dialog, "#32770", "the confirmation");
            confirmed = PvTest_Click(PvTest_Find(root, L"1112/1071"), FALSE) == PV_CLICK_DELIVERED;
        });
        check.That(PvTest_Click(PvTest_Find(host.PageRoot(), L"1071/1073"), FALSE) == PV_CLICK_DELIVERED &&
                       script.Ran() && !script.TimedOut() && confirmed,
                   "the confirmation still answers OK and its loop ends");
    }
    check.That(PumpEachUntil([&] { return snapshotOf(15010) != nullptr; }, 30000), "the clean movie was attacked");
    for (UINT_PTR id : {15003u, 15010u}) {
        const TickSnapshot* s = snapshotOf(id);
        check.That(s && !s->resultShown, "ticks at " + std::to_string(id) + " while the engine cleans show no result");
    }
    hostile.Everything(check, host.Window(), "during the clean");
    check.That(!host.ResultShown(), "during the clean: no result view");
    check.That(EngineCounts::Now().cleanEnds == 1 && EngineCounts::Now().stops == 0,
               "during the clean: the engine has not ended, nothing stopped");
    ::SetEvent(hold.get());
    check.That(PumpUntil([&] { return host.ResultShown(); }, 30000), "the second clean reaches its result view");
    const EngineCounts cleaned = EngineCounts::Now();
    check.That(cleaned.cleans == 2 && cleaned.cleanEnds == 2, "two cleans, each ended by the engine");
    check.That(cleaned.followUps == 2 && cleaned.followUpEnds == 2, "follow-ups once per real clean end");

    // The result view, and the failure dialog attacked while open.
    hostile.watch.ArmFirstTicks({}, nullptr);
    hostile.Everything(check, host.Window(), "at the result");
    check.That(host.ResultShown(), "at the result: the result view stays");
    {
        bool closed = false;
        ModalScript script(L"CleanFailWindow.xml", [&](HWND dialog, PvNode root) {
            hostile.Everything(check, dialog, "in the failure dialog");
            hostile.ExpectFound(check, dialog, "#32770", "the failure dialog");
            closed = PvTest_Click(PvTest_Find(root, L"**1141"), FALSE) == PV_CLICK_DELIVERED;
        });
        check.That(PvTest_Click(PvTest_Find(host.ResultRoot(), L"1353/1357"), FALSE) == PV_CLICK_DELIVERED &&
                       script.Ran() && !script.TimedOut() && closed,
                   "the failure dialog still closes by its button");
    }
    check.That(ThreadDialogs() == 0, "no dialog is left");
    check.That(EngineCounts::Now() == cleaned, "at the result: the engine was asked nothing");

    // The host ends the page.
    host.DestroyPage();
    check.That(BridgeWindow() == nullptr, "the bridge went with the page");
    check.That(CountCalls(L"Uninit") == 1, "the engine went with the page");
    check.That(ArmedPageTimers(host.Window()).empty(), "no timer of the page is left");
    check.That(true, "host done");
    return check.Failures();
}

// ---- the parent ---------------------------------------------------------------

// The lines of Wine's debug output that a process wrote (+pid names it),
// from the file run_with_wine_log.sh keeps.
std::vector<std::string> WineLogOf(DWORD pid)
{
    const wchar_t* path = _wgetenv(L"VARNOLITH_WINE_LOG");
    char prefix[16];
    std::snprintf(prefix, sizeof(prefix), "%04lx:", static_cast<unsigned long>(pid));
    std::vector<std::string> lines;
    std::istringstream text(path ? ReadFileText(path) : std::string());
    for (std::string line; std::getline(text, line);) {
        if (line.compare(0, std::strlen(prefix), prefix) == 0)
            lines.push_back(line);
    }
    return lines;
}

// Runs a host child with the +seh channel on and checks what it left.
void RunHost(const wchar_t* name, const std::string& catalogue, const wchar_t* hostTag)
{
    ASSERT_NE(_wgetenv(L"VARNOLITH_WINE_LOG"), nullptr) << "run through run_with_wine_log.sh";
    const std::string hold = HoldName(hostTag);
    EngineScenario scenario("[engine]\nhold_event = " + hold + "\n" + catalogue);
    TempFolder work;
    TempFolder appData;
    StandinEnv standins;
    EnvVars env = standins.Vars();
    env.push_back({L"WINEDEBUG", L"+pid,+seh,+debugstr"});
    std::wstring appDataPath = appData.Path();
    appDataPath.pop_back(); // as Windows gives it, without the last backslash
    env.push_back({L"APPDATA", appDataPath});
    ChildProcess child;
    const std::wstring output = work.Path() + L"host.txt";
    child.SetOutputFile(output);
    ASSERT_TRUE(child.StartCase(SelfPath(), name, {work.Path(), std::wstring(hold.begin(), hold.end())}, env));
    DWORD code = 0;
    const bool ended = child.Wait(300000, &code);
    const std::string log = ReadFileText(output);
    std::string failures;
    size_t at = 0;
    while ((at = log.find("FAIL: ", at)) != std::string::npos) {
        const size_t end = log.find('\n', at);
        failures += log.substr(at, end - at) + "\n";
        at = end;
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(code, 0u) << failures;
    EXPECT_NE(log.find("ok: host done"), std::string::npos) << "the host ran to its end";
    const std::vector<std::string> seh = WineLogOf(child.Pid());
    EXPECT_TRUE(std::any_of(seh.begin(), seh.end(),
                            [](const std::string& line) { return line.find(kHostMark) != std::string::npos; }))
        << "the host's own debug output is read";
    std::string violations;
    for (const std::string& line : seh) {
        if (line.find("dispatch_exception code=c0000005") != std::string::npos)
            violations += line + "\n";
    }
    EXPECT_EQ(violations, "") << "access violations in the host";
    EXPECT_EQ(log.find("crash: exception"), std::string::npos) << "the host's crash filter reported";
}

} // namespace

TEST(HostileMessages, AReminderHostBelievesNoneOfThem)
{
    const std::string catalogue = "hold_at = clean_begin\n" + Soft("701", "Hostile A") +
                                  Soft("702", "Hostile B", "followups = 7\n") + Soft("703", "Hostile C") +
                                  Soft("704", "Hostile D");
    RunHost(L"HostileReminderHost", catalogue, L"reminder");
}

TEST(HostileMessages, APageHostBelievesNoneOfThem)
{
    const std::string catalogue = "hold_at = scan_item, clean_end\n" + Soft("801", "Page A", "clean_state = 5\n") +
                                  Soft("802", "Page B", "clean_state = 5\nfollowups = 9\n") +
                                  Soft("803", "Page C", "clean_state = 5\n");
    RunHost(L"HostilePageHost", catalogue, L"page");
}

// The engine proxy with the real engine stand-in: the messages its owner
// window gets, in order and with the lists already up to date; the intake
// of ignored, failing and unsupported programs; the recount and the program
// kept per class; the lookups; loading, unloading and retrying.
#include "AppDataEnv.h"
#include "ChildProcess.h"
#include "EngineClient.h"
#include "MessagePump.h"
#include "NewSuiteInstall.h"
#include "OtherThread.h"
#include "SuiteTest.h"
#include "UnitModule.h"

#include "atl/UniqueHandle.h"
#include "core/engine/SoftEngProxy.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace vntest;
using varnolith::CSoftEngProxy;
using varnolith::SoftCatEntry;
using varnolith::SoftFoundCounts;

namespace {

::testing::Environment* const g_appData = AddAppDataEnvironment();

struct ProxyMessage {
    UINT msg = 0;
    bool delivered = false; // the proxy had the event on record
    int op = -1;
    int code = -1;
    std::wstring key;  // the item's, for 7029 and 7030
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD thread = 0;
    int foundCount = -1; // the proxy's lists when the message came
    size_t foundItems = 0;
    int failures = -1;
};

// The owner window: records every message of the proxy with the event the
// proxy has on record for it and what its lists held at that moment.
class OwnerWindow {
public:
    OwnerWindow()
    {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = &OwnerWindow::Proc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"VarnolithProxyOwnerTest";
        ::RegisterClassW(&wc);
        m_hwnd = ::CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                   wc.hInstance, nullptr);
        ::SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~OwnerWindow() { Destroy(); }
    void Destroy()
    {
        if (m_hwnd)
            ::DestroyWindow(m_hwnd);
        m_hwnd = nullptr;
    }

    HWND Handle() const { return m_hwnd; }
    CSoftEngProxy* proxy = nullptr;
    // Runs inside each message, after it is recorded.
    std::function<void(const ProxyMessage&)> onMessage;
    std::vector<ProxyMessage> messages;

    std::vector<std::wstring> Names() const
    {
        std::vector<std::wstring> names;
        for (const ProxyMessage& m : messages)
            names.push_back(std::to_wstring(m.msg) + (m.key.empty() ? L"" : L":" + m.key));
        return names;
    }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<OwnerWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (!self || msg < varnolith::WM_SOFTENG_SCAN_BEGIN || msg > varnolith::WM_SOFTENG_ITEM_STATE)
            return ::DefWindowProcW(hwnd, msg, wParam, lParam);
        ProxyMessage m;
        m.msg = msg;
        m.wParam = wParam;
        m.lParam = lParam;
        m.thread = ::GetCurrentThreadId();
        if (self->proxy) {
            varnolith::SoftEngDelivery event;
            m.delivered = self->proxy->TakeDelivery(msg, event) != FALSE;
            m.op = event.op;
            m.code = event.code;
            if (m.delivered && event.item)
                m.key = event.item->GetKey();
            m.foundCount = self->proxy->GetFoundCount();
            std::vector<SoftCatEntry> found;
            self->proxy->GetFoundItems(found);
            m.foundItems = found.size();
            m.failures = self->proxy->CleanFailStore().GetItemCount();
        }
        self->messages.push_back(m);
        if (self->onMessage)
            self->onMessage(m);
        return 0;
    }

    HWND m_hwnd = nullptr;
};

// A proxy as its owners hold it: made with new, unloaded before it goes.
struct Proxy {
    atl::ComPtr<CSoftEngProxy> p{new CSoftEngProxy};
    ~Proxy() { p->UnloadEngine(); }
    CSoftEngProxy* operator->() const { return p.Get(); }
};

std::vector<std::wstring> Keys(const std::vector<SoftCatEntry>& entries)
{
    std::vector<std::wstring> keys;
    for (const SoftCatEntry& e : entries)
        keys.push_back(std::wstring(e.item ? e.item->GetKey() : L"(none)") + L"/" + std::to_wstring(e.category));
    return keys;
}

std::wstring ReadIni(const wchar_t* section, const wchar_t* key)
{
    wchar_t buf[256] = {};
    ::GetPrivateProfileStringW(section, key, L"", buf, ARRAYSIZE(buf), VarnolithIniPath().c_str());
    return buf;
}

INT64 KeyArray(const wchar_t* const* keys)
{
    return static_cast<INT64>(reinterpret_cast<intptr_t>(keys));
}

class EngineProxy : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(UseLibraryModule());
        ::DeleteFileW(VarnolithIniPath().c_str());
    }
    ScopedThreadLocale m_locale; // the suite's systems are Chinese
};

const char kThree[] = u8R"(
[soft 1]
name = 甲
rogue = 1
size = 10
[soft 2]
name = Beta
kind = 2
[soft 3]
name = Gamma
install_days = 100
size = 20
clean_state = 5
)";

} // namespace

TEST_F(EngineProxy, TheOwnerWindowHearsEachEventWithTheListsUpToDate)
{
    EngineScenario scenario(kThree);
    OwnerWindow owner;
    Proxy proxy;
    owner.proxy = proxy.p.Get();
    ASSERT_TRUE(proxy->LoadEngine(owner.Handle()));
    ASSERT_TRUE(proxy->Scan());
    // A synchronous scan on this thread: every message came inside the call.
    EXPECT_EQ(owner.Names(), (std::vector<std::wstring>{L"7024", L"7029:1", L"7029:2", L"7029:3", L"7026"}));
    ASSERT_EQ(owner.messages.size(), 5u);
    EXPECT_EQ(owner.messages[0].foundItems, 0u) << "the lists are reset when the scan begins";
    EXPECT_EQ(owner.messages[1].foundItems, 1u) << "the item is filed before its message";
    EXPECT_EQ(owner.messages[2].foundItems, 1u) << "an unsupported program enters no list";
    EXPECT_EQ(owner.messages[3].foundCount, 0) << "counted only at the end";
    EXPECT_EQ(owner.messages[4].foundCount, 2);
    for (const ProxyMessage& m : owner.messages) {
        EXPECT_EQ(m.thread, ::GetCurrentThreadId());
        EXPECT_TRUE(m.delivered);
        EXPECT_EQ(m.op, ENG_OP_SCAN);
        EXPECT_EQ(m.wParam, 0u) << "a doorbell carries nothing";
        EXPECT_EQ(m.lParam, 0);
    }
    EXPECT_EQ(proxy->GetTotalSize(), 30u);

    owner.messages.clear();
    const wchar_t* keys[] = {L"1", L"3"};
    ASSERT_TRUE(SUCCEEDED(proxy->Engine()->Execute(ENG_CMD_CLEAN, KeyArray(keys), 2, ENG_MODE_SYNC)));
    EXPECT_EQ(owner.Names(), (std::vector<std::wstring>{L"7025", L"7030:1", L"7030:3", L"7027"}));
    ASSERT_EQ(owner.messages.size(), 4u);
    EXPECT_EQ(owner.messages[1].failures, 0) << "a removal is no failure";
    EXPECT_EQ(owner.messages[2].failures, 1) << "the failure is recorded before its message";
    EXPECT_EQ(ReadIni(L"cleanfail", L"3"), L"1|0");
}

// Anyone can send the owner window the proxy's numbers: only the proxy's
// own sends find an event on record, each once, and what the message
// carries is never looked at.
TEST_F(EngineProxy, AMessageTheProxyDidNotSendFindsNoEvent)
{
    EngineScenario scenario(kThree);
    OwnerWindow owner;
    Proxy proxy;
    owner.proxy = proxy.p.Get();
    ASSERT_TRUE(proxy->LoadEngine(owner.Handle()));
    const WPARAM madeUp = 0x42424242;
    struct Case {
        const char* name;
        bool otherThread;
    } cases[] = {{"from the window's thread", false}, {"from another thread", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        owner.messages.clear();
        auto sendAll = [&] {
            for (UINT msg = varnolith::WM_SOFTENG_SCAN_BEGIN; msg <= varnolith::WM_SOFTENG_ITEM_STATE; ++msg)
                ::SendMessageW(owner.Handle(), msg, madeUp, static_cast<LPARAM>(madeUp));
        };
        if (c.otherThread) {
            ASSERT_TRUE(OnOtherThreadAnswering(sendAll));
        } else {
            sendAll();
        }
        ASSERT_EQ(owner.messages.size(), 7u);
        for (const ProxyMessage& m : owner.messages) {
            EXPECT_FALSE(m.delivered) << m.msg;
            EXPECT_TRUE(m.key.empty());
        }
    }

    // While the proxy sends an event, a second taker finds it gone.
    owner.messages.clear();
    std::vector<bool> nested;
    owner.onMessage = [&](const ProxyMessage& m) {
        if (m.msg != varnolith::WM_SOFTENG_ITEM_FOUND)
            return;
        varnolith::SoftEngDelivery again;
        nested.push_back(proxy->TakeDelivery(m.msg, again) != FALSE);
    };
    ASSERT_TRUE(proxy->Scan());
    EXPECT_EQ(owner.Names(), (std::vector<std::wstring>{L"7024", L"7029:1", L"7029:2", L"7029:3", L"7026"}));
    EXPECT_EQ(nested, (std::vector<bool>{false, false, false}));
    varnolith::SoftEngDelivery after;
    EXPECT_FALSE(proxy->TakeDelivery(varnolith::WM_SOFTENG_SCAN_END, after)) << "nothing stays on record";
}

TEST_F(EngineProxy, ErrorsReachTheWindowFromTheEngineThread)
{
    // Also when the engine reports before its Init has returned.
    for (const char* when : {"worker", "worker_in_init"}) {
        SCOPED_TRACE(when);
        EngineScenario scenario(std::string("[engine]\ninit_error = 2\ninit_error_thread = ") + when + "\n[soft 1]\n");
        OwnerWindow owner;
        Proxy proxy;
        owner.proxy = proxy.p.Get();
        ASSERT_TRUE(proxy->LoadEngine(owner.Handle()));
        ASSERT_TRUE(PumpUntil([&] { return !owner.messages.empty(); }));
        ASSERT_EQ(owner.messages.size(), 1u);
        EXPECT_EQ(owner.messages[0].msg, varnolith::WM_SOFTENG_ERROR);
        EXPECT_TRUE(owner.messages[0].delivered);
        EXPECT_EQ(owner.messages[0].op, 0);
        EXPECT_EQ(owner.messages[0].code, ENG_ERR_BAPI_INIT);
        EXPECT_EQ(owner.messages[0].wParam, 0u);
        EXPECT_EQ(owner.messages[0].lParam, 0);
        EXPECT_EQ(owner.messages[0].thread, ::GetCurrentThreadId()) << "sent, so handled on the window's thread";
    }
}

TEST_F(EngineProxy, WithoutAWindowOrWithAGoneOneTheListsStillFill)
{
    EngineScenario scenario(kThree);
    Proxy alone;
    ASSERT_TRUE(alone->LoadEngine(nullptr));
    ASSERT_TRUE(alone->Scan());
    EXPECT_EQ(alone->GetFoundCount(), 2);

    OwnerWindow owner;
    Proxy orphan;
    ASSERT_TRUE(orphan->LoadEngine(owner.Handle()));
    owner.Destroy();
    ASSERT_TRUE(orphan->Scan());
    EXPECT_EQ(orphan->GetFoundCount(), 2);
}

TEST_F(EngineProxy, RecountsByCategoryAndKeepsOneProgramPerClass)
{
    struct Case {
        const char* name;
        const char* catalog;
        const wchar_t* ignore;
        SoftFoundCounts counts;
        std::vector<std::wstring> found; // key/category, in name order
        size_t ignoredFound;
    } cases[] = {
        {"no class codes at all: the categories are still counted", u8R"(
[soft 1]
name = A
rogue = 1
size = 1
[soft 2]
name = B
bundled = 1
promoted = 1
size = 2
[soft 3]
name = C
install_days = 100
size = 4
[soft 4]
name = D
install_days = 100
last_use_days = 20
size = 8
)",
         nullptr, {1, 1, 0, 1, 1, 0, 7}, {L"4/4", L"3/3", L"2/1", L"1/0"}, 0},
        {"alone in its class: a rarely and a sometimes used program are kept, an unkeepable one not", u8R"(
[soft 1]
name = A
class_id = 7
install_days = 100
size = 1
[soft 2]
name = B
class_id = 8
install_days = 100
last_use_days = 20
size = 2
[soft 3]
name = C
class_id = 9
install_days = 100
keepable = 0
size = 4
[soft 4]
name = D
class_id = 22
size = 8
)",
         nullptr, {0, 0, 1, 1, 0, 2, 12}, {L"4/2", L"3/3", L"2/6", L"1/6"}, 0},
        {"two of a class: only the first in class order is kept", u8R"(
[soft 1]
name = A
class_id = 7
class_order = 2
install_days = 100
size = 1
[soft 2]
name = B
class_id = 7
class_order = 1
install_days = 200
size = 2
)",
         nullptr, {0, 0, 0, 1, 0, 1, 1}, {L"2/6", L"1/3"}, 0},
        {"a class with an often used program keeps none", u8R"(
[soft 1]
name = A
class_id = 7
install_days = 100
last_use_days = 1
[soft 2]
name = B
class_id = 7
install_days = 100
size = 2
)",
         nullptr, {0, 0, 0, 1, 0, 1, 2}, {L"2/3", L"1/5"}, 0},
        {"a class of which an ignored program was found keeps none", u8R"(
[soft 1]
name = A
class_id = 7
install_days = 100
size = 1
[soft 2]
name = B
class_id = 7
install_days = 100
size = 2
)",
         L"1;", {0, 0, 0, 1, 0, 0, 2}, {L"2/3"}, 1},
        {"only ignored programs: nothing found, nothing counted", u8R"(
[soft 1]
rogue = 1
size = 1
[soft 2]
install_days = 100
)",
         L"1;2;", {0, 0, 0, 0, 0, 0, 0}, {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineScenario scenario(c.catalog);
        WriteIgnoreList(c.ignore);
        Proxy proxy;
        ASSERT_TRUE(proxy->LoadEngine(nullptr));
        ASSERT_TRUE(proxy->Scan());
        const SoftFoundCounts counts = proxy->GetCounts();
        EXPECT_EQ(counts.bundled, c.counts.bundled);
        EXPECT_EQ(counts.rogue, c.counts.rogue);
        EXPECT_EQ(counts.plugin, c.counts.plugin);
        EXPECT_EQ(counts.rarelyUsed, c.counts.rarelyUsed);
        EXPECT_EQ(counts.sometimesUsed, c.counts.sometimesUsed);
        EXPECT_EQ(counts.oftenOrKept, c.counts.oftenOrKept);
        EXPECT_EQ(proxy->GetTotalSize(), c.counts.totalSize);
        EXPECT_EQ(proxy->GetFoundCount(), c.counts.rogue + c.counts.bundled + c.counts.plugin + c.counts.rarelyUsed);
        EXPECT_EQ(Keys(proxy->GetFoundList()), c.found);
        std::vector<atl::ComPtr<IVarnolithSoftItem>> ignored;
        proxy->IgnoreStore().GetItems(ignored);
        EXPECT_EQ(ignored.size(), c.ignoredFound);
    }
}

TEST_F(EngineProxy, ARepeatedFailureIsSetAsideUntilTheProgramIsUpdated)
{
    struct Case {
        const char* name;
        const wchar_t* record;   // "cleanfail" value of program 5
        const wchar_t* revision; // the program's revision now
        bool failing;
        const wchar_t* recordAfter;
    } cases[] = {
        {"failed twice, same revision: failing, not counted", L"2|3", L"3", true, L"2|3"},
        {"failed twice, older revision in the file: failing", L"2|4", L"3", true, L"2|4"},
        {"failed once: found", L"1|3", L"3", false, L"1|3"},
        {"updated since: found again, its record dropped", L"5|3", L"4", false, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::WritePrivateProfileStringW(L"cleanfail", L"5", c.record, VarnolithIniPath().c_str());
        EngineScenario scenario(std::string("[soft 5]\nname = Five\nrogue = 1\nsize = 9\nrevision = ") +
                                Narrow(c.revision) + "\n[soft 6]\nname = Six\nrogue = 1\nsize = 1\n");
        Proxy proxy;
        ASSERT_TRUE(proxy->LoadEngine(nullptr));
        ASSERT_TRUE(proxy->Scan());
        EXPECT_EQ(proxy->GetFoundCount(), c.failing ? 1 : 2);
        EXPECT_EQ(proxy->GetTotalSize(), c.failing ? 1u : 10u);
        EXPECT_EQ(Keys(proxy->GetFailingList()), c.failing ? std::vector<std::wstring>{L"5/7"}
                                                           : std::vector<std::wstring>{});
        EXPECT_EQ(ReadIni(L"cleanfail", L"5"), c.recordAfter);
        // A failing program is still found by its key.
        std::vector<SoftCatEntry> byKey;
        proxy->GetItemsByKeys({L"5"}, byKey);
        EXPECT_EQ(Keys(byKey), (std::vector<std::wstring>{c.failing ? L"5/7" : L"5/0"}));
    }
}

TEST_F(EngineProxy, LooksUpByClassAndByKey)
{
    EngineScenario scenario(u8R"(
[soft 1]
name = A
class_id = Browser
install_days = 100
last_use_days = 10
[soft 2]
name = B
class_id = browser
install_days = 100
last_use_days = 50
[soft 3]
name = C
class_id = Player
install_days = 100
last_use_days = 30
[soft 4]
name = D
class_id = Mail
install_days = 100
last_use_days = 20
[soft 5]
name = E
rogue = 1
)");
    WriteIgnoreList(L"4;");
    Proxy proxy;
    ASSERT_TRUE(proxy->LoadEngine(nullptr));
    ASSERT_TRUE(proxy->Scan());

    std::vector<SoftCatEntry> entries;
    proxy->GetItemsOfClass(L"BROWSER", entries);
    // The class's programs and every ignored one, whatever its class, in
    // class order (later use first across the category pairs).
    EXPECT_EQ(Keys(entries), (std::vector<std::wstring>{L"1/6", L"4/5", L"2/3"}));
    proxy->GetItemsOfClass(L"", entries);
    EXPECT_TRUE(entries.empty());
    proxy->GetItemsOfClass(nullptr, entries);
    EXPECT_TRUE(entries.empty());

    proxy->GetItemsByKeys({L"5", L"9", L"3", L"4", L"5"}, entries);
    EXPECT_EQ(Keys(entries), (std::vector<std::wstring>{L"5/0", L"3/6", L"5/0"}))
        << "an ignored or unknown key gives nothing";

    proxy->GetFoundItems(entries);
    EXPECT_EQ(Keys(entries), (std::vector<std::wstring>{L"5/0", L"2/3"})) << "categories 0 to 3, category by category";
}

TEST_F(EngineProxy, CommandsGoToTheEngineSynchronously)
{
    EngineScenario scenario("[engine]\nset_default_accept = 7\n[soft 7]\n[soft 8]\n");
    Proxy proxy;
    const wchar_t* keys[] = {L"7", nullptr, L"8"};
    EXPECT_FALSE(proxy->Scan()) << "no engine yet";
    EXPECT_FALSE(proxy->MarkKeys(keys, 3));
    EXPECT_FALSE(proxy->SetDefaultProgram(L"7", L"1"));
    ASSERT_TRUE(proxy->LoadEngine(nullptr));
    EXPECT_TRUE(proxy->MarkKeys(keys, 3));
    EXPECT_TRUE(proxy->SetDefaultProgram(L"7", L"1"));
    EXPECT_FALSE(proxy->SetDefaultProgram(L"8", L"1"));
    const auto executes = scenario.Calls(L"Execute");
    ASSERT_EQ(executes.size(), 1u);
    EXPECT_EQ(executes[0].Arg(L"cmd"), L"0x0000016A");
    EXPECT_EQ(executes[0].Arg(L"keys"), L"7|(null)|8");
    EXPECT_EQ(executes[0].Arg(L"mode"), L"2");
    const auto controls = scenario.Calls(L"Control");
    ASSERT_EQ(controls.size(), 2u);
    EXPECT_EQ(controls[0].Arg(L"key"), L"7");
    EXPECT_EQ(controls[0].Arg(L"class"), L"1");
}

TEST_F(EngineProxy, AFailedLoadIsTriedAgainAndALoadedProxyKeepsItsWindow)
{
    OwnerWindow first, second;
    Proxy proxy;
    {
        EngineScenario broken("[engine]\ncreate_fail = main\n");
        EXPECT_FALSE(proxy->LoadEngine(first.Handle()));
        EXPECT_EQ(proxy->Engine(), nullptr);
    }
    {
        EngineScenario refused("[engine]\ninit_result = E_FAIL\n");
        EXPECT_FALSE(proxy->LoadEngine(first.Handle()));
    }
    EngineScenario working("[soft 1]\n");
    EXPECT_TRUE(proxy->LoadEngine(first.Handle()));
    EXPECT_TRUE(proxy->LoadEngine(second.Handle())) << "loaded already";
    EXPECT_EQ(working.Calls(L"CreateInterface").size(), 1u);
    ASSERT_TRUE(proxy->Scan());
    EXPECT_FALSE(first.messages.empty());
    EXPECT_TRUE(second.messages.empty()) << "the window of a later load is not taken";
}

TEST_F(EngineProxy, UnloadingStopsTheEngineBeforeTheListsGo)
{
    EngineScenario scenario(kThree);
    OwnerWindow owner;
    Proxy proxy;
    ASSERT_TRUE(proxy->LoadEngine(owner.Handle()));
    ASSERT_TRUE(proxy->Scan());
    std::vector<SoftCatEntry> kept;
    proxy->GetFoundItems(kept);
    ASSERT_EQ(kept.size(), 2u);
    kept.clear();
    owner.messages.clear();

    proxy->UnloadEngine();
    EXPECT_EQ(proxy->Engine(), nullptr);
    EXPECT_EQ(proxy->GetFoundCount(), 0);
    EXPECT_TRUE(proxy->GetFoundList().empty());
    EXPECT_TRUE(owner.messages.empty());
    std::vector<std::wstring> calls;
    for (const EngineLogLine& line : scenario.Log()) {
        if (line.call == L"Stop" || line.call == L"Uninit")
            calls.push_back(line.call);
    }
    EXPECT_EQ(calls, (std::vector<std::wstring>{L"Stop", L"Uninit"}));

    // Loaded anew, with the window given now.
    ASSERT_TRUE(proxy->LoadEngine(owner.Handle()));
    EXPECT_EQ(scenario.Calls(L"CreateInterface").size(), 2u);
    ASSERT_TRUE(proxy->Scan());
    EXPECT_EQ(owner.messages.size(), 5u);
}

// The reminder window closes while the engine scans on its own thread: the
// owner unloads from inside a message the engine's thread is waiting on.
TEST_F(EngineProxy, UnloadedFromInsideAMessageOfARunningScan)
{
    std::string catalog = "[engine]\nevent_delay_ms = 10\n";
    for (int i = 1; i <= 20; ++i)
        catalog += "[soft " + std::to_string(i) + "]\nrogue = 1\n";
    EngineScenario scenario(catalog);
    Watchdog watchdog(60000);
    OwnerWindow owner;
    Proxy proxy;
    ASSERT_TRUE(proxy->LoadEngine(owner.Handle()));
    int found = 0;
    owner.onMessage = [&](const ProxyMessage& m) {
        if (m.msg == varnolith::WM_SOFTENG_ITEM_FOUND && ++found == 3)
            proxy->UnloadEngine();
    };
    ASSERT_TRUE(SUCCEEDED(proxy->Engine()->Execute(ENG_CMD_SCAN, 0, 0, ENG_MODE_ASYNC)));
    ASSERT_TRUE(PumpUntil([&] { return found >= 3; }));
    // The unload joined the engine's workers: all they posted is before this.
    ASSERT_TRUE(PumpPastSentinel());
    EXPECT_EQ(found, 3) << "nothing after the unload";
    EXPECT_NE(owner.messages[1].thread, 0u);
    EXPECT_EQ(scenario.Calls(L"Uninit").size(), 1u);
    EXPECT_EQ(proxy->Engine(), nullptr);
}

// Child: the suite's uninstall key made just now (in a view of
// HKEY_LOCAL_MACHINE of this process's own), then one scan; the exit code
// is rarely used * 100 + sometimes used * 10 + often used or kept.
VN_CHILD_CASE(ScanWithNewSuite)
{
    if (!UseLibraryModule())
        return 1;
    ScopedThreadLocale locale;
    NewSuiteInstall newSuite;
    if (!newSuite.Ok())
        return 2;
    int code = 4;
    {
        Proxy proxy;
        if (proxy->LoadEngine(nullptr) && proxy->Scan()) {
            const SoftFoundCounts counts = proxy->GetCounts();
            code = counts.rarelyUsed * 100 + counts.sometimesUsed * 10 + counts.oftenOrKept;
        }
    }
    return code;
}

TEST_F(EngineProxy, WhileTheSuiteIsNewRarelyUsedCountsAsSometimesUsed)
{
    EngineScenario scenario(u8R"(
[soft 1]
name = A
install_days = 100
[soft 2]
name = B
class_id = 7
install_days = 100
[soft 3]
name = C
usage_rule = 5|0
install_days = 100
)");
    ChildProcess child;
    ASSERT_TRUE(child.StartCase(SelfPath(), L"ScanWithNewSuite"));
    DWORD code = 0;
    ASSERT_TRUE(child.Wait(30000, &code));
    // 1 lifted and counted as sometimes used; 2 lifted, then kept for its
    // class; 3's rule ("|0") never lifts.
    EXPECT_EQ(code, 111u);
}

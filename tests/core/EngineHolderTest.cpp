// The engine holder and its bridge with the real engine stand-in: events
// reach the owner's handler on its thread in order (or directly on the
// engine's thread), payloads outlive the engine's call, messages forged by
// other threads and processes are ignored, and unloading in the middle of a
// run leaves no late event and no crash.
#include "ChildProcess.h"
#include "EngineClient.h"
#include "MessagePump.h"
#include "LibrarySuite.h"
#include "OtherThread.h"
#include "StandinEnv.h"
#include "SuiteTest.h"
#include "UnitChild.h"
#include "UnitModule.h"
#include "WindowFinder.h"

#include "core/engine/SoftEngHolder.h"
#include "core/engine/ThreadMsgWindow.h"
#include "core/trust/TrustedLoad.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <string>
#include <vector>

using namespace vntest;
using atl::ComPtr;
using varnolith::CSoftEngHolder;

namespace {

// Three programs and a status text after the scan's begin.
const char kThree[] = u8R"(
[engine]
scan_status = 扫描中
[soft 11]
name = 甲软件
[soft 22]
name = Beta
[soft 33]
name = 丙软件
)";

// Twenty programs, each event after a pause: long enough to stop halfway.
std::string SlowCatalog()
{
    std::string text = "[engine]\nevent_delay_ms = 15\n";
    for (int i = 1; i <= 20; ++i)
        text += "[soft " + std::to_string(100 + i) + "]\n";
    return text;
}

struct HandlerEvent {
    std::wstring name; // "OnBegin:100", "OnSoftItem:100:11", "OnEnd:102:11", ...
    INT64 value = 0;
    std::wstring text; // status text read from the holder
    DWORD thread = 0;
    bool busy = false;
};

// Records every call with its thread and keeps the items it is given, as
// the page does.
class RecordingHandler : public varnolith::IVarnolithHandler {
public:
    CSoftEngHolder* holder = nullptr;

    void OnSoftItem(int op, IVarnolithSoftItem* item) override
    {
        if (item) {
            atl::CritSecLock lock(m_cs);
            m_items.push_back(ComPtr<IVarnolithSoftItem>(item));
        }
        Record(Name(L"OnSoftItem", op, item ? item->GetKey() : L"(null)"), 0);
    }
    void OnBegin(int op, INT64 value) override { Record(Name(L"OnBegin", op), value); }
    void OnEnd(int op, LPARAM value) override
    {
        const wchar_t* key = op == ENG_OP_ITEM_REMOVED && value ? reinterpret_cast<const wchar_t*>(value) : nullptr;
        Record(Name(L"OnEnd", op, key), value);
    }
    void OnError(int op, LPARAM code) override { Record(Name(L"OnError", op), code); }
    void OnStatus(int op) override { Record(Name(L"OnStatus", op), 0, holder ? holder->GetStatusText() : L""); }
    void OnOuterMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        Record(L"OnOuterMessage:" + std::to_wstring(msg) + L":" + std::to_wstring(wParam) + L":" +
                   std::to_wstring(lParam),
               0);
    }

    std::vector<HandlerEvent> Events()
    {
        atl::CritSecLock lock(m_cs);
        return m_events;
    }
    std::vector<std::wstring> Names()
    {
        std::vector<std::wstring> names;
        for (const HandlerEvent& e : Events())
            names.push_back(e.name);
        return names;
    }
    bool Saw(const std::wstring& name)
    {
        for (const HandlerEvent& e : Events()) {
            if (e.name == name)
                return true;
        }
        return false;
    }
    size_t Count()
    {
        atl::CritSecLock lock(m_cs);
        return m_events.size();
    }
    void DropItems()
    {
        std::vector<ComPtr<IVarnolithSoftItem>> dropped;
        atl::CritSecLock lock(m_cs);
        dropped.swap(m_items);
    }

private:
    static std::wstring Name(const wchar_t* call, int op, const wchar_t* key = nullptr)
    {
        std::wstring name = std::wstring(call) + L":" + std::to_wstring(op);
        if (key)
            name += std::wstring(L":") + key;
        return name;
    }
    void Record(const std::wstring& name, INT64 value, const std::wstring& text = L"")
    {
        HandlerEvent e;
        e.name = name;
        e.value = value;
        e.text = text;
        e.thread = ::GetCurrentThreadId();
        e.busy = holder && holder->IsBusy();
        atl::CritSecLock lock(m_cs);
        m_events.push_back(e);
    }

    atl::CritSec m_cs;
    std::vector<HandlerEvent> m_events;
    std::vector<ComPtr<IVarnolithSoftItem>> m_items;
};

INT64 KeyArray(const wchar_t** keys)
{
    return static_cast<INT64>(reinterpret_cast<intptr_t>(keys));
}

bool EngineLoaded()
{
    return ::GetModuleHandleW(L"VarnolithEng.dll") != nullptr;
}

// The count of references an item has now.
ULONG RefCount(IUnknown* p)
{
    p->AddRef();
    return p->Release();
}

// An owner as the page is one: its handler keeps the items it is given,
// and it unloads the engine, dropping them, before its holder goes.
struct Owner {
    RecordingHandler handler;
    std::unique_ptr<CSoftEngHolder> holder;

    Owner() : holder(std::make_unique<CSoftEngHolder>(&handler)) { handler.holder = holder.get(); }
    ~Owner() { Close(); }
    void Close()
    {
        if (holder)
            holder->UnloadEngine([this] { handler.DropItems(); });
        holder.reset();
        handler.holder = nullptr;
    }
};

class EngineHolder : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(UseLibraryModule()); }

    Watchdog watchdog{60000};
    Owner owner;
    RecordingHandler& handler = owner.handler;
    CSoftEngHolder& holder = *owner.holder;
};

// What anyone who finds the window may post to it: the bridge's numbers
// with garbage, a close, the messages that end a window and a loop, and
// last 9684 (7, 8). FALSE when a post failed.
bool PostForgeries(HWND window)
{
    const UINT messages[] = {varnolith::WM_ENGCB_BEGIN, varnolith::WM_ENGCB_SOFTITEM, varnolith::WM_ENGCB_END,
                             varnolith::WM_ENGCB_ERROR, varnolith::WM_ENGCB_STATUS};
    for (UINT msg : messages) {
        if (!::PostMessageW(window, msg, ENG_OP_ITEM_REMOVED, static_cast<LPARAM>(0xDEADBEEF)))
            return false;
    }
    const UINT ends[] = {WM_CLOSE, WM_DESTROY, WM_NCDESTROY, WM_QUIT};
    for (UINT msg : ends) {
        if (!::PostMessageW(window, msg, 0, 0))
            return false;
    }
    return ::PostMessageW(window, varnolith::WM_ENGCB_SOFTITEM, ENG_OP_SCAN, 1) &&
           ::PostMessageW(window, varnolith::WM_ENGCB_OUTER, 7, 8);
}

// Child: PostForgeries to the window whose handle is the argument.
VN_CHILD_CASE(Forge)
{
    if (args.size() != 1)
        return 3;
    HWND window = reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::wcstoul(args[0].c_str(), nullptr, 10)));
    return PostForgeries(window) ? 0 : 4;
}

// Child: 10 + LoadEngine() in a private suite.
VN_CHILD_CASE(LoadEngine)
{
    std::vector<std::wstring> rest = args;
    if (!PrepareUnitChild(rest))
        return 3;
    RecordingHandler handler;
    CSoftEngHolder holder(&handler);
    return 10 + holder.LoadEngine();
}

} // namespace

TEST_F(EngineHolder, PostedEventsReachTheOwnersThreadInOrder)
{
    EngineScenario scenario(std::string(kThree) + "[engine]\nevent_delay_ms = 5\n");
    ASSERT_TRUE(holder.LoadEngine());
    ASSERT_TRUE(holder.Engine());
    holder.SetDirect(FALSE);

    ASSERT_EQ(S_OK, holder.Engine()->Execute(ENG_CMD_SCAN, 0, 0, ENG_MODE_ASYNC));
    ASSERT_TRUE(PumpUntil([&] { return handler.Saw(L"OnEnd:100"); }));
    EXPECT_EQ(handler.Names(), (std::vector<std::wstring>{L"OnBegin:100", L"OnStatus:100", L"OnSoftItem:100:11",
                                                          L"OnSoftItem:100:22", L"OnSoftItem:100:33", L"OnEnd:100"}));
    for (const HandlerEvent& e : handler.Events())
        EXPECT_EQ(::GetCurrentThreadId(), e.thread) << Narrow(e.name);
    EXPECT_FALSE(holder.IsBusy());
    EXPECT_EQ(L"", holder.GetStatusText()) << "emptied when the scan ended";

    const size_t before = handler.Count();
    const wchar_t* keys[] = {L"11", L"33"};
    ASSERT_EQ(S_OK, holder.Engine()->Execute(ENG_CMD_CLEAN, KeyArray(keys), 2, ENG_MODE_ASYNC));
    ASSERT_TRUE(PumpUntil([&] { return handler.Saw(L"OnEnd:101"); }));
    std::vector<std::wstring> names = handler.Names();
    names.erase(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(before));
    EXPECT_EQ(names, (std::vector<std::wstring>{L"OnBegin:101", L"OnSoftItem:103:11", L"OnEnd:102:11",
                                                L"OnSoftItem:103:33", L"OnEnd:102:33", L"OnEnd:101"}));
    EXPECT_EQ(2, handler.Events()[before].value) << "the clean's count";
    EXPECT_FALSE(holder.IsBusy());
}

TEST_F(EngineHolder, DirectEventsRunOnTheEngineThreadWhileStatusAndErrorsArePosted)
{
    EngineScenario scenario(std::string(kThree) + "[engine]\ninit_error = 2\n");
    holder.SetDirect(TRUE);
    ASSERT_TRUE(holder.LoadEngine());
    EXPECT_EQ(0u, handler.Count()) << "the error of Init waits for the window";
    // The owner's loop runs before it asks for the scan.
    ASSERT_TRUE(PumpUntil([&] { return handler.Saw(L"OnError:0"); }));

    ASSERT_EQ(S_OK, holder.Engine()->Execute(ENG_CMD_SCAN, 0, 0, ENG_MODE_ASYNC));
    ASSERT_TRUE(PumpUntil([&] { return handler.Saw(L"OnEnd:100") && handler.Saw(L"OnStatus:100"); }));
    const DWORD owner = ::GetCurrentThreadId();
    for (const HandlerEvent& e : handler.Events()) {
        SCOPED_TRACE(Narrow(e.name));
        const bool posted = e.name.rfind(L"OnError", 0) == 0 || e.name.rfind(L"OnStatus", 0) == 0;
        EXPECT_EQ(posted, e.thread == owner);
        if (e.name.rfind(L"OnSoftItem", 0) == 0) {
            EXPECT_TRUE(e.busy) << "busy from the scan's begin";
        }
    }
    std::vector<std::wstring> names = handler.Names();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(L"OnError:0", names[0]) << "posted during Init, handled before the scan was asked for";
    EXPECT_EQ(ENG_ERR_BAPI_INIT, handler.Events()[0].value);
    EXPECT_EQ(7u, names.size()) << "the error, begin, status, three items, end";
}

TEST_F(EngineHolder, PayloadsOutliveTheEnginesCall)
{
    EngineScenario scenario(kThree);
    ScannedItems items;
    IVarnolithSoftItem* item = items[L"22"];
    ASSERT_NE(nullptr, item);
    IVarnolithEngCallback* bridge = holder.Bridge();

    // The removed key is copied, the item held until its event is handled.
    wchar_t key[] = L"4711";
    const ULONG refs = RefCount(item);
    EXPECT_EQ(S_OK, bridge->OnEnd(ENG_OP_ITEM_REMOVED, static_cast<INT64>(reinterpret_cast<intptr_t>(key)), 0));
    EXPECT_EQ(S_OK, bridge->OnSoftItem(ENG_OP_ITEM_DONE, item));
    std::wcscpy(key, L"9999");
    EXPECT_EQ(refs + 1, RefCount(item)) << "the posted event holds a reference";
    // A begin value above 0x7FFFFFFF goes as the low 32 bits of a message would.
    EXPECT_EQ(S_OK, bridge->OnBegin(ENG_OP_CLEAN, 0x80000001LL, 0));
    PumpUntil([&] { return handler.Count() == 3; });
    EXPECT_EQ(handler.Names(),
              (std::vector<std::wstring>{L"OnEnd:102:4711", L"OnSoftItem:103:22", L"OnBegin:101"}));
    EXPECT_EQ(-2147483647LL, handler.Events()[2].value);
    handler.DropItems();
    EXPECT_EQ(refs, RefCount(item)) << "released once handled";

    // Directly, the value arrives whole.
    holder.SetDirect(TRUE);
    EXPECT_EQ(S_OK, bridge->OnBegin(ENG_OP_CLEAN, 0x80000001LL, 0));
    ASSERT_EQ(4u, handler.Count());
    EXPECT_EQ(0x80000001LL, handler.Events()[3].value);

    // The status text is kept by the holder, and its event still posted.
    EXPECT_EQ(S_OK, bridge->OnStatusText(ENG_OP_CLEAN, L"正在清理"));
    EXPECT_EQ(L"正在清理", holder.GetStatusText());
    EXPECT_EQ(4u, handler.Count());
    PumpUntil([&] { return handler.Count() == 5; });
    ASSERT_EQ(5u, handler.Count());
    EXPECT_EQ(L"OnStatus:101", handler.Events()[4].name);
    EXPECT_EQ(L"正在清理", handler.Events()[4].text);
    EXPECT_EQ(S_OK, bridge->OnStatusText(ENG_OP_CLEAN, nullptr));
    EXPECT_EQ(L"", holder.GetStatusText());
}

TEST_F(EngineHolder, ForgedMessagesFromAnotherThreadAreIgnored)
{
    const HWND window = holder.MessageWindow();
    ASSERT_TRUE(::IsWindow(window));
    IVarnolithEngCallback* bridge = holder.Bridge();
    ASSERT_TRUE(OnOtherThread([&] {
        // Garbage first, then real events among more garbage.
        ::PostMessageW(window, varnolith::WM_ENGCB_SOFTITEM, ENG_OP_SCAN, static_cast<LPARAM>(0xDEADBEEF));
        ::PostMessageW(window, varnolith::WM_ENGCB_END, ENG_OP_ITEM_REMOVED, 0x12345678);
        bridge->OnBegin(ENG_OP_SCAN, 0, 0);
        ::PostMessageW(window, varnolith::WM_ENGCB_SOFTITEM, ENG_OP_SCAN, 1);
        ::PostMessageW(window, WM_CLOSE, 0, 0);
        bridge->OnEnd(ENG_OP_SCAN, 0, 0);
        ::PostMessageW(window, varnolith::WM_ENGCB_END, ENG_OP_ITEM_REMOVED, 0x12345678);
        ::PostMessageW(window, varnolith::WM_ENGCB_ERROR, 0, 3);
    }));
    // Everything was posted before the thread ended.
    DrainQueue();
    EXPECT_EQ(handler.Names(), (std::vector<std::wstring>{L"OnBegin:100", L"OnEnd:100"}))
        << "each real event once, in order; nothing from the forged ones";
    EXPECT_TRUE(::IsWindow(window)) << "a close from outside is refused";
}

TEST_F(EngineHolder, ForgedMessagesFromAnotherProcessAreIgnored)
{
    const HWND window = holder.MessageWindow();
    ChildProcess child;
    ASSERT_TRUE(child.StartCase(SelfPath(), L"Forge",
                                {std::to_wstring(static_cast<UINT_PTR>(reinterpret_cast<UINT_PTR>(window)))}));
    DWORD code = 0xFFFF;
    ASSERT_TRUE(child.Wait(30000, &code));
    EXPECT_EQ(0u, code);
    // The outer message was posted last: once it is handled, so is the rest.
    ASSERT_TRUE(PumpUntil([&] { return handler.Count() > 0; }));
    EXPECT_EQ(handler.Names(), (std::vector<std::wstring>{L"OnOuterMessage:9684:7:8"}))
        << "only the outer message, which is meant for outsiders";
    EXPECT_TRUE(::IsWindow(window));
}

TEST_F(EngineHolder, AForgedEndNeverCutsTheBridge)
{
    struct Case {
        const char* name;
        bool otherProcess;
    } cases[] = {
        {"from another thread", false},
        {"from another process", true},
    };
    EngineScenario scenario(kThree);
    ASSERT_TRUE(holder.LoadEngine());
    holder.SetDirect(FALSE);
    const HWND window = holder.MessageWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.otherProcess) {
            ChildProcess child;
            ASSERT_TRUE(child.StartCase(SelfPath(), L"Forge",
                                        {std::to_wstring(reinterpret_cast<UINT_PTR>(window))}));
            DWORD code = 0xFFFF;
            ASSERT_TRUE(child.Wait(30000, &code));
            EXPECT_EQ(0u, code);
        } else {
            bool posted = false;
            ASSERT_TRUE(OnOtherThread([&] { posted = PostForgeries(window); }));
            EXPECT_TRUE(posted);
        }
        EXPECT_TRUE(DrainQueue()) << "no forged message ends the owner's loop";
        ASSERT_TRUE(::IsWindow(window));

        const size_t before = handler.Count();
        auto sinceScan = [&] {
            std::vector<std::wstring> names = handler.Names();
            names.erase(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(before));
            return names;
        };
        ASSERT_EQ(S_OK, holder.Engine()->Execute(ENG_CMD_SCAN, 0, 0, ENG_MODE_ASYNC));
        ASSERT_TRUE(PumpUntil([&] { return !sinceScan().empty() && sinceScan().back() == L"OnEnd:100"; }, 30000))
            << "the scan's events still reach the owner";
        EXPECT_EQ(sinceScan(), (std::vector<std::wstring>{L"OnBegin:100", L"OnStatus:100", L"OnSoftItem:100:11",
                                                    L"OnSoftItem:100:22", L"OnSoftItem:100:33", L"OnEnd:100"}));
        handler.DropItems();
    }
}

TEST_F(EngineHolder, UnloadingInTheMiddleOfARunLeavesNoLateEvent)
{
    struct Case {
        const char* name;
        int command;
        bool direct;
        bool destroy; // the holder goes instead of unloading
    } cases[] = {
        {"async scan", ENG_CMD_SCAN, false, false},
        {"async clean", ENG_CMD_CLEAN, false, false},
        {"direct scan", ENG_CMD_SCAN, true, false},
        {"holder destroyed during a clean", ENG_CMD_CLEAN, false, true},
    };
    const wchar_t* keys[] = {L"101", L"102", L"103", L"104", L"105", L"106", L"107", L"108", L"109", L"110"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineScenario scenario(SlowCatalog());
        RecordingHandler local;
        auto holder = std::make_unique<CSoftEngHolder>(&local);
        local.holder = holder.get();
        ASSERT_TRUE(holder->LoadEngine());
        holder->SetDirect(c.direct);
        const HWND window = holder->MessageWindow();
        const bool scan = c.command == ENG_CMD_SCAN;
        ASSERT_EQ(S_OK, holder->Engine()->Execute(c.command, scan ? 0 : KeyArray(keys), scan ? 0 : 10,
                                                  ENG_MODE_ASYNC));
        // Not pumping: the posted events wait in the queue, their items held.
        for (int i = 0; i < 2000 && scenario.Calls(L"OnSoftItem").size() < 3; ++i)
            ::Sleep(5);
        ASSERT_GE(scenario.Calls(L"OnSoftItem").size(), 3u);
        EXPECT_EQ(c.direct, local.Count() > 0);

        bool itemsDropped = false;
        if (c.destroy) {
            // As an owner going away does: its items first (posted events
            // add none while this thread does not pump), then the holder.
            local.DropItems();
            local.holder = nullptr;
            holder.reset();
        } else {
            EXPECT_TRUE(holder->UnloadEngine([&] {
                EXPECT_EQ(1u, scenario.Calls(L"Uninit").size()) << "the engine has stopped first";
                local.DropItems();
                itemsDropped = true;
            }));
            EXPECT_TRUE(itemsDropped);
            EXPECT_FALSE(holder->IsReady());
            EXPECT_EQ(nullptr, holder->Engine());
        }
        const size_t seen = local.Count();
        EXPECT_FALSE(EngineLoaded()) << "the library is freed";
        ASSERT_TRUE(PumpPastSentinel());
        EXPECT_EQ(seen, local.Count()) << "no event after unloading";
        EXPECT_FALSE(local.Saw(scan ? L"OnEnd:100" : L"OnEnd:101"));
        EXPECT_EQ(1u, scenario.Calls(L"Stop").size());
        if (c.destroy) {
            EXPECT_FALSE(::IsWindow(window)) << "the message window goes with the bridge";
        } else {
            EXPECT_FALSE(holder->UnloadEngine()) << "not ready any more";
        }
    }
}

TEST_F(EngineHolder, LoadsOnceAndAgainAfterUnloading)
{
    EngineScenario scenario(kThree);
    ASSERT_TRUE(holder.LoadEngine());
    EXPECT_TRUE(holder.LoadEngine());
    EXPECT_EQ(1u, scenario.Calls(L"CreateInterface").size()) << "a loaded engine is not loaded again";

    ASSERT_TRUE(holder.UnloadEngine());
    ASSERT_TRUE(holder.LoadEngine()) << "unloaded, it loads anew";
    EXPECT_EQ(2u, scenario.Calls(L"CreateInterface").size());
    ASSERT_EQ(S_OK, holder.Engine()->Execute(ENG_CMD_SCAN, 0, 0, ENG_MODE_SYNC));
    ASSERT_TRUE(PumpUntil([&] { return handler.Saw(L"OnEnd:100"); }));
    EXPECT_EQ(6u, handler.Count()) << "events reach the handler again";
}

TEST_F(EngineHolder, TheExamEngineLoadsTheLibraryOnceMoreAndFreesIt)
{
    EngineScenario scenario(kThree);
    ASSERT_TRUE(holder.LoadEngine());
    ASSERT_TRUE(holder.LoadExamEngine());
    EXPECT_TRUE(holder.IsExamReady());
    auto created = scenario.Calls(L"CreateInterface");
    ASSERT_EQ(2u, created.size());
    EXPECT_EQ(L"exam", created[1].Arg(L"kind"));

    volatile int done = 0;
    ASSERT_EQ(S_OK, holder.ExamEngine()->Examine(static_cast<INT64>(reinterpret_cast<intptr_t>(&done)), 0));
    ASSERT_TRUE(PumpUntil([&] { return handler.Saw(L"OnEnd:100"); }));
    EXPECT_TRUE(handler.Saw(L"OnSoftItem:100:33"));
    owner.Close();
    EXPECT_FALSE(EngineLoaded()) << "both loads are given back";
}

TEST_F(EngineHolder, AFailedLoadLeavesItNotReadyAndIsTriedAgain)
{
    struct Case {
        const char* name;
        const char* catalog;
        size_t inits;
    } cases[] = {
        {"CreateInterface fails", "[engine]\ncreate_fail = main\n", 0},
        {"CreateInterface gives no engine", "[engine]\ncreate_fail = main\ncreate_result = S_OK\n", 0},
        {"Init fails", "[engine]\ninit_result = E_FAIL\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineScenario scenario(c.catalog);
            EXPECT_FALSE(holder.LoadEngine());
        EXPECT_FALSE(holder.IsReady());
        EXPECT_EQ(nullptr, holder.Engine());
        EXPECT_FALSE(EngineLoaded());
        EXPECT_FALSE(holder.LoadEngine());
        EXPECT_EQ(2u, scenario.Calls(L"CreateInterface").size()) << "tried again";
        EXPECT_EQ(c.inits, scenario.Calls(L"Init").size());
        EXPECT_FALSE(holder.UnloadEngine());
    }
}

TEST_F(EngineHolder, AMissingEngineFailsAndARefusedOneEndsTheProcess)
{
    struct Case {
        const char* name;
        bool present;
        const wchar_t* level;
        bool message;
        DWORD code;
    } cases[] = {
        {"trusted engine loads", true, L"1", false, 11},
        {"missing engine", false, L"1", false, 10},
        {"refused engine that exists", true, L"3", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LibrarySuite suite(L"holder");
        ASSERT_TRUE(suite.Ok());
        if (c.present) {
            ASSERT_TRUE(suite.AddFromSuite(L"Varnolith\\VarnolithEng.dll"));
        }
        StandinEnv standins;
        standins.Set(L"TarnisBase.Levels", L"*", c.level);
        ChildProcess child;
        ASSERT_TRUE(suite.StartCase(child, L"LoadEngine", {}, standins.Vars()));
        if (c.message) {
            HWND box = WaitForProcessDialog(child.Pid(), varnolith::kSuiteName, 30000);
            ASSERT_NE(nullptr, box);
            EXPECT_NE(std::wstring::npos, MessageBoxText(box).find(suite.Path(L"Varnolith\\VarnolithEng.dll")));
            PressDialogButton(box, IDNO);
        }
        DWORD code = 0xFFFF;
        ASSERT_TRUE(child.Wait(30000, &code));
        EXPECT_EQ(c.code, code);
    }
}

TEST(ThreadMsgWindow, IsAHiddenToolWindowThatGoesWithItsBridge)
{
    ASSERT_TRUE(UseLibraryModule());
    RecordingHandler handler;
    auto holder = std::make_unique<CSoftEngHolder>(&handler);
    const HWND window = holder->MessageWindow();
    ASSERT_TRUE(::IsWindow(window));
    wchar_t cls[64] = {};
    ::GetClassNameW(window, cls, 64);
    EXPECT_STREQ(L"VarnolithThreadMsgWindow", cls);
    EXPECT_EQ(static_cast<DWORD>(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS), ::GetClassLongW(window, GCL_STYLE));
    EXPECT_EQ(static_cast<ULONG_PTR>(COLOR_WINDOW + 1), ::GetClassLongPtrW(window, GCLP_HBRBACKGROUND));
    const DWORD style = static_cast<DWORD>(::GetWindowLongW(window, GWL_STYLE));
    EXPECT_EQ(0x86000000u, style & 0x86000000u);
    EXPECT_FALSE(style & WS_VISIBLE);
    EXPECT_TRUE(::GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_EQ(nullptr, ::GetParent(window));
    EXPECT_EQ(::GetCurrentThreadId(), ::GetWindowThreadProcessId(window, nullptr));

    // The bridge's last reference let go on another thread: the window
    // closes on its own thread.
    ComPtr<IVarnolithEngCallback> bridge(holder->Bridge());
    holder.reset();
    EXPECT_TRUE(::IsWindow(window));
    // An engine that calls after the holder went reaches nobody.
    EXPECT_EQ(S_OK, bridge->OnBegin(ENG_OP_SCAN, 0, 0));
    EXPECT_EQ(S_OK, bridge->OnStatusText(ENG_OP_SCAN, L"late"));
    EXPECT_EQ(S_OK, bridge->OnEnd(ENG_OP_SCAN, 0, 0));
    ASSERT_TRUE(PumpPastSentinel()); // what the calls posted is out by now
    EXPECT_EQ(0u, handler.Count());
    ASSERT_TRUE(OnOtherThread([&] { bridge.Reset(); }));
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(window); }, 5000));
}

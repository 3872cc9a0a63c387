// The engine stand-in as the library will meet it: event order and threads
// in both modes, cleans whose key array dies with the call, stops that must
// not deadlock against a worker sending to the caller, and the call log.
#include "EngineClient.h"
#include "SuiteTest.h"
#include "atl/BStr.h"
#include "atl/UniqueHandle.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace vntest;
using atl::ComPtr;

namespace {

const char kThree[] = u8R"(
[engine]
scan_status = 正在扫描
[soft 11]
name = 第一个
class_id = 3
[soft 22]
name = Second
kind = 2
[soft 33]
name = 第三个
)";

ComPtr<RecordingCallback> NewCallback()
{
    return ComPtr<RecordingCallback>(new RecordingCallback());
}

ComPtr<IVarnolithEngine> InitMain(const EngineModule& eng, RecordingCallback* cb)
{
    auto e = eng.Make<IVarnolithEngine>(IID_IVarnolithEngine);
    if (e) {
        EXPECT_EQ(e->Init(cb), S_OK);
    }
    return e;
}

INT64 KeyArray(const wchar_t** keys)
{
    return static_cast<INT64>(reinterpret_cast<intptr_t>(keys));
}

INT64 FlagAddress(volatile int* flag)
{
    return static_cast<INT64>(reinterpret_cast<intptr_t>(flag));
}

// An examination engine of the current catalogue, initialised with cb.
ComPtr<IVarnolithExamEngine> InitExam(const EngineModule& eng, RecordingCallback* cb)
{
    auto exam = eng.Make<IVarnolithExamEngine>(IID_IVarnolithExamEngine);
    if (exam) {
        EXPECT_EQ(exam->Init(cb), S_OK);
    }
    return exam;
}

// Every worker that delivered one of events has ended: nothing more can
// come from them (a thread of this process, looked up by its id).
bool WorkersEnded(const std::vector<EngineEvent>& events)
{
    for (const EngineEvent& ev : events) {
        if (ev.threadId == ::GetCurrentThreadId())
            continue;
        HANDLE thread = ::OpenThread(SYNCHRONIZE, FALSE, ev.threadId);
        if (!thread)
            continue; // gone, its id freed
        const bool ended = ::WaitForSingleObject(thread, 0) == WAIT_OBJECT_0;
        ::CloseHandle(thread);
        if (!ended)
            return false;
    }
    return true;
}

} // namespace

TEST(EngineStandin, CreateInterfaceHandsOutANewEnginePerCall)
{
    EngineScenario scenario(kThree);
    EngineModule eng;
    ASSERT_TRUE(eng);
    ComPtr<IUnknown> a, b, exam, plugin, other;
    EXPECT_EQ(eng.Create(IID_IVarnolithEngine, a.PutVoid()), S_OK);
    EXPECT_EQ(eng.Create(IID_IVarnolithEngine, b.PutVoid()), S_OK);
    EXPECT_EQ(eng.Create(IID_IVarnolithExamEngine, exam.PutVoid()), S_OK);
    EXPECT_EQ(eng.Create(IID_IVarnolithPluginEngine, plugin.PutVoid()), S_OK);
    EXPECT_TRUE(a && b && exam && plugin);
    EXPECT_NE(a.Get(), b.Get());
    EXPECT_EQ(eng.Create(IID_IVarnolithEngCallback, other.PutVoid()), E_NOINTERFACE);
    EXPECT_FALSE(other);
    EXPECT_EQ(eng.Create(IID_IVarnolithEngine, nullptr), E_POINTER);

    auto created = scenario.Calls(L"CreateInterface");
    ASSERT_EQ(created.size(), 6u);
    EXPECT_EQ(created[0].object.substr(0, 5), L"main#");
    EXPECT_NE(created[0].object, created[1].object);
    EXPECT_EQ(created[2].Arg(L"kind"), L"exam");
    EXPECT_EQ(created[4].Arg(L"result"), L"0x80004002");
    EXPECT_EQ(created[0].module, L"VarnolithEng.dll");
    EXPECT_EQ(created[0].threadId, ::GetCurrentThreadId());
}

TEST(EngineStandin, CreateInterfaceFailsAsScripted)
{
    struct Case {
        const char* name;
        const char* catalog;
        HRESULT main, exam;
        bool mainNull;
    } cases[] = {
        {"exam refused", u8"[engine]\ncreate_fail = exam\n", S_OK, E_FAIL, false},
        {"own result", u8"[engine]\ncreate_fail = main, exam\ncreate_result = 0x80070005\n", E_ACCESSDENIED,
         E_ACCESSDENIED, true},
        {"success without interface", u8"[engine]\ncreate_fail = main\ncreate_result = S_OK\n", S_OK, S_OK, true},
        {"unknown setting", u8"[engine]\nno_such = 1\n", E_FAIL, E_FAIL, true},
        {"bad value", u8"[soft 1]\nsize = big\n", E_FAIL, E_FAIL, true},
        {"duplicate key", u8"[soft 1]\n[soft 1]\n", E_FAIL, E_FAIL, true},
    };
    EngineModule eng;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineScenario scenario(c.catalog);
        ComPtr<IUnknown> main, exam;
        EXPECT_EQ(eng.Create(IID_IVarnolithEngine, main.PutVoid()), c.main);
        EXPECT_EQ(!main, c.mainNull);
        EXPECT_EQ(eng.Create(IID_IVarnolithExamEngine, exam.PutVoid()), c.exam);
    }
    EngineScenario broken(u8"[soft 1]\nsize = big\n");
    ComPtr<IUnknown> none;
    eng.Create(IID_IVarnolithEngine, none.PutVoid());
    auto created = broken.Calls(L"CreateInterface");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_NE(created[0].Arg(L"error").find(L":2: bad value for size"), std::wstring::npos)
        << Narrow(created[0].Arg(L"error"));
}

TEST(EngineStandin, AsyncScanReportsFromAWorkerInCatalogueOrder)
{
    EngineScenario scenario(std::string(kThree) + "[engine]\nevent_delay_ms = 30\n");
    EngineModule eng;
    auto cb = NewCallback();
    auto e = InitMain(eng, cb.Get());
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Execute(ENG_CMD_SCAN, 0, 0, ENG_MODE_ASYNC), S_OK);
    EXPECT_LT(cb->Events().size(), 6u) << "async mode returns before its events";
    ASSERT_TRUE(cb->WaitForEnd(ENG_OP_SCAN));
    auto events = cb->Events();
    EXPECT_EQ(EventNames(events), (std::vector<std::wstring>{L"OnBegin:100", L"OnStatusText:100",
                                                              L"OnSoftItem:100:11", L"OnSoftItem:100:22",
                                                              L"OnSoftItem:100:33", L"OnEnd:100"}));
    for (const EngineEvent& ev : events)
        EXPECT_NE(ev.threadId, ::GetCurrentThreadId());
    EXPECT_EQ(events[1].text, L"正在扫描");
    EXPECT_EQ(events[3].item->GetKind(), SOFTKIND_UNSUPPORTED);
    e->Uninit();

    auto exec = scenario.Calls(L"Execute");
    ASSERT_EQ(exec.size(), 1u);
    EXPECT_EQ(exec[0].Arg(L"cmd"), L"0x00000168");
    EXPECT_EQ(exec[0].Arg(L"mode"), L"1");
    EXPECT_EQ(exec[0].threadId, ::GetCurrentThreadId());
    EXPECT_EQ(scenario.Calls(L"OnSoftItem").size(), 3u);
}

namespace {

struct SyncScanClient {
    IVarnolithEngine* engine;
    RecordingCallback* cb;
    HRESULT hr;
    size_t eventsAtReturn;

    static DWORD WINAPI Proc(void* p)
    {
        auto* r = static_cast<SyncScanClient*>(p);
        r->hr = r->engine->Execute(ENG_CMD_SCAN, 0, 0, ENG_MODE_SYNC);
        r->eventsAtReturn = r->cb->Events().size();
        return 0;
    }
};

} // namespace

TEST(EngineStandin, SyncScanReportsOnTheCallingThreadBeforeReturning)
{
    EngineScenario scenario(kThree);
    EngineModule eng;
    auto cb = NewCallback();
    auto e = InitMain(eng, cb.Get());
    ASSERT_TRUE(e);
    // From a client thread of its own, as the reminder window scans.
    SyncScanClient r = {e.Get(), cb.Get(), E_FAIL, 0};
    HANDLE client = ::CreateThread(nullptr, 0, &SyncScanClient::Proc, &r, 0, nullptr);
    ASSERT_TRUE(client);
    DWORD clientId = ::GetThreadId(client);
    ::WaitForSingleObject(client, INFINITE);
    ::CloseHandle(client);
    EXPECT_EQ(r.hr, S_OK);
    EXPECT_EQ(r.eventsAtReturn, 6u);
    for (const EngineEvent& ev : cb->Events())
        EXPECT_EQ(ev.threadId, clientId);
    e->Uninit();
}

TEST(EngineStandin, CleanCopiesKeysAndReportsOutcomesInKeyOrder)
{
    EngineScenario scenario(u8R"(
[soft 5]
name = 清理成功
size = 1000
freed_size = 700
followups = 0, 5, 0
[soft 6]
name = Fails
size = 2000
clean_state = 3
[soft 7]
name = 失败但已不在
size = 3000
clean_state = 19
gone_after_fail = 1
[soft 8]
name = Plain
size = 4000
clean_state = 20
)");
    EngineModule eng;
    auto cb = NewCallback();
    auto e = InitMain(eng, cb.Get());
    ASSERT_TRUE(e);
    {
        std::wstring k[] = {L"8", L"404", L"6", L"7", L"5"};
        const wchar_t* keys[] = {k[0].c_str(), k[1].c_str(), k[2].c_str(), k[3].c_str(), k[4].c_str()};
        EXPECT_EQ(e->Execute(ENG_CMD_CLEAN, KeyArray(keys), 5, ENG_MODE_ASYNC), S_OK);
        // The caller's array and texts die with the call.
        for (auto& s : k)
            s.assign(s.size(), L'x');
        for (auto& p : keys)
            p = nullptr;
    }
    ASSERT_TRUE(cb->WaitForEnd(ENG_OP_CLEAN));
    auto events = cb->Events();
    EXPECT_EQ(EventNames(events),
              (std::vector<std::wstring>{L"OnBegin:101", L"OnSoftItem:103:8", L"OnEnd:102:8", L"OnSoftItem:103:6",
                                         L"OnSoftItem:103:7", L"OnSoftItem:103:5", L"OnEnd:102:5", L"OnEnd:101"}));
    struct Want {
        const wchar_t* key;
        int state;
        INT64 freed;
        bool installed;
    } wants[] = {{L"8", 20, 4000, false}, {L"6", 3, 0, true}, {L"7", 19, 0, false}, {L"5", 0, 700, false}};
    for (const Want& w : wants) {
        SCOPED_TRACE(Narrow(w.key));
        for (const EngineEvent& ev : events) {
            if (ev.name != L"OnSoftItem" || ev.text != w.key)
                continue;
            EXPECT_EQ(ev.item->GetCleanState(), w.state);
            EXPECT_EQ(ev.item->GetFreedSize(), w.freed);
            atl::Variant v;
            EXPECT_EQ(ev.item->GetProperty(SOFTPROP_INSTALLED, &v), S_OK);
            EXPECT_EQ(v.vt, VT_BOOL);
            EXPECT_EQ(v.boolVal != 0, w.installed);
        }
    }
    // The removed key points at the item's own text.
    EXPECT_EQ(reinterpret_cast<const wchar_t*>(static_cast<intptr_t>(events[2].p1)), events[1].item->GetKey());

    // Removed programs are gone from the next scan; an empty list still begins and ends.
    EXPECT_EQ(e->Execute(ENG_CMD_SCAN, 0, 0, ENG_MODE_SYNC), S_OK);
    EXPECT_EQ(e->Execute(ENG_CMD_CLEAN, 0, 0, ENG_MODE_SYNC), S_OK);
    const wchar_t* one[] = {L"6"};
    EXPECT_EQ(e->Execute(ENG_CMD_CLEAN, KeyArray(one), -1, ENG_MODE_SYNC), S_OK);
    auto later = EventNames(cb->Events());
    later.erase(later.begin(), later.begin() + 8);
    EXPECT_EQ(later, (std::vector<std::wstring>{L"OnBegin:100", L"OnSoftItem:100:6", L"OnEnd:100", L"OnBegin:101",
                                                L"OnEnd:101", L"OnBegin:101", L"OnEnd:101"}));

    ComPtr<IVarnolithSoftItem> five = events[5].item;
    e->Uninit();
    e.Reset();
    // Items outlive the engine while held.
    EXPECT_STREQ(five->GetName(), L"清理成功");
    ASSERT_EQ(five->GetFollowUpCount(), 3);
    int v = -1;
    EXPECT_EQ(five->GetFollowUp(1, &v), S_OK);
    EXPECT_EQ(v, 5);
    EXPECT_EQ(five->GetFollowUp(3, &v), E_INVALIDARG);
    EXPECT_EQ(five->GetFollowUp(0, nullptr), E_POINTER);
    EXPECT_EQ(five->RunFollowUp(5), S_OK);
    EXPECT_EQ(five->EndFollowUp(0), S_OK);

    auto exec = scenario.Calls(L"Execute");
    ASSERT_GE(exec.size(), 1u);
    EXPECT_EQ(exec[0].Arg(L"keys"), L"8|404|6|7|5");
    EXPECT_EQ(exec[0].Arg(L"count"), L"5");
    auto run = scenario.Calls(L"RunFollowUp");
    ASSERT_EQ(run.size(), 1u);
    EXPECT_EQ(run[0].object, L"item:5");
    EXPECT_EQ(run[0].Arg(L"value"), L"5");
}

TEST(EngineStandin, ACleanMayBeScriptedToFinishLastFirstAndToPassOverAProgram)
{
    const std::string programs = "[soft 5]\nclean_state = 3\n[soft 6]\nclean_skip = 1\n[soft 7]\nnull_key = 1\n";
    struct Case {
        const char* name;
        std::string catalogue;
        std::vector<std::wstring> events;
    } cases[] = {
        {"in the order given", programs,
         {L"OnBegin:101", L"OnSoftItem:103:5", L"OnSoftItem:103", L"OnEnd:101"}},
        {"last first", "[engine]\nclean_order = reverse\n" + programs,
         {L"OnBegin:101", L"OnSoftItem:103", L"OnSoftItem:103:5", L"OnEnd:101"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineScenario scenario(c.catalogue);
        EngineModule eng;
        auto cb = NewCallback();
        auto e = InitMain(eng, cb.Get());
        ASSERT_TRUE(e);
        const wchar_t* keys[] = {L"5", L"6", L"7"};
        EXPECT_EQ(e->Execute(ENG_CMD_CLEAN, KeyArray(keys), 3, ENG_MODE_SYNC), S_OK);
        const auto events = cb->Events();
        // The program without a key is removed all the same; its removal
        // notice carries no text.
        std::vector<std::wstring> names = EventNames(events);
        names.erase(std::remove(names.begin(), names.end(), L"OnEnd:102"), names.end());
        EXPECT_EQ(names, c.events);
        for (const EngineEvent& ev : events) {
            if (ev.name == L"OnSoftItem" && ev.text.empty()) {
                EXPECT_EQ(ev.item->GetKey(), nullptr);
                EXPECT_STREQ(ev.item->GetName(), L"7") << "named after its section";
            }
            if (ev.name == L"OnEnd" && ev.op == ENG_OP_ITEM_REMOVED) {
                EXPECT_EQ(ev.p1, 0);
            }
        }
        e->Uninit();
    }
}

TEST(EngineStandin, ItemPropertiesAnswerAsScripted)
{
    EngineScenario scenario(u8R"(
[soft 900]
name = 属性
size = 123456789012
install_time = 1500000000
last_use_days = 2
icon = C:\windows\notepad.exe,0
location = "C:\Program Files (x86)\Prop\uninst.exe" /S
url = https://soft.example.com/900
class_id = 22
class_name = 浏览器插件
class_order = 2
is_default = 1
rogue = true
revision = 7
usage_rule = 3|10
detail = 说明
unset = 9, 11, 16
[soft 901]
name = Defaults
)");
    EngineModule eng;
    auto cb = NewCallback();
    auto e = InitMain(eng, cb.Get());
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Execute(ENG_CMD_SCAN, 0, 0, ENG_MODE_SYNC), S_OK);
    auto events = cb->Events();
    ASSERT_EQ(events.size(), 4u);
    IVarnolithSoftItem* set = events[1].item.Get();
    IVarnolithSoftItem* plain = events[2].item.Get();
    EXPECT_STREQ(set->GetKey(), L"900");
    EXPECT_EQ(set->GetSize(), 123456789012LL);
    EXPECT_EQ(set->GetInstallTime(), 1500000000);
    EXPECT_NEAR(static_cast<double>(set->GetLastUseTime()), static_cast<double>(_time64(nullptr) - 2 * 86400), 60);
    EXPECT_STREQ(set->GetIconPath(), L"C:\\windows\\notepad.exe,0");
    EXPECT_STREQ(set->GetLocation(), L"\"C:\\Program Files (x86)\\Prop\\uninst.exe\" /S");
    EXPECT_EQ(set->GetKind(), SOFTKIND_NORMAL);
    EXPECT_EQ(plain->GetInstallTime(), 0);
    EXPECT_EQ(plain->GetLastUseTime(), 0);
    EXPECT_STREQ(plain->GetIconPath(), L"");

    struct Case {
        const char* name;
        IVarnolithSoftItem* item;
        int id;
        HRESULT hr;
        VARTYPE vt;
        int flag;            // VT_BOOL: 0 or 1
        const wchar_t* text; // VT_BSTR
    } cases[] = {
        {"url", set, SOFTPROP_URL, S_OK, VT_BSTR, 0, L"https://soft.example.com/900"},
        {"class", set, SOFTPROP_CLASS_ID, S_OK, VT_BSTR, 0, L"22"},
        {"class name", set, SOFTPROP_CLASS_NAME, S_OK, VT_BSTR, 0, L"浏览器插件"},
        {"order", set, SOFTPROP_CLASS_ORDER, S_OK, VT_BSTR, 0, L"2"},
        {"default", set, SOFTPROP_IS_DEFAULT, S_OK, VT_BOOL, 1, nullptr},
        {"rogue", set, SOFTPROP_ROGUE, S_OK, VT_BOOL, 1, nullptr},
        {"revision", set, SOFTPROP_REVISION, E_NOTIMPL, VT_I4, 0, nullptr},
        {"installed unset", set, SOFTPROP_INSTALLED, E_NOTIMPL, VT_I4, 0, nullptr},
        {"rule", set, SOFTPROP_USAGE_RULE, S_OK, VT_BSTR, 0, L"3|10"},
        {"detail", set, SOFTPROP_DETAIL_TEXT, S_OK, VT_BSTR, 0, L"说明"},
        {"keepable unset", set, SOFTPROP_KEEPABLE, E_NOTIMPL, VT_I4, 0, nullptr},
        {"id 12 unknown", set, 12, E_INVALIDARG, VT_I4, 0, nullptr},
        {"plain bundled", plain, SOFTPROP_BUNDLED, S_OK, VT_BOOL, 0, nullptr},
        {"plain installed", plain, SOFTPROP_INSTALLED, S_OK, VT_BOOL, 1, nullptr},
        {"plain keepable", plain, SOFTPROP_KEEPABLE, S_OK, VT_BOOL, 1, nullptr},
        {"plain exam", plain, SOFTPROP_EXAM_ITEM, S_OK, VT_BOOL, 0, nullptr},
        {"plain source", plain, SOFTPROP_SOURCE, S_OK, VT_BSTR, 0, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The caller's preset: an integer that only an unanswered call leaves.
        atl::Variant v;
        v.vt = VT_I4;
        v.lVal = 4242;
        EXPECT_EQ(c.item->GetProperty(c.id, &v), c.hr);
        ASSERT_EQ(v.vt, c.vt);
        if (c.vt == VT_BOOL)
            EXPECT_EQ(v.boolVal, c.flag ? VARIANT_TRUE : VARIANT_FALSE);
        else if (c.vt == VT_BSTR)
            EXPECT_STREQ(v.bstrVal, c.text);
        else
            EXPECT_EQ(v.lVal, 4242);
    }
    EXPECT_EQ(set->GetProperty(SOFTPROP_URL, nullptr), E_POINTER);
    e->Uninit();
}

TEST(EngineStandin, ControlAnswersAndRecords)
{
    EngineScenario scenario(u8R"(
[engine]
set_default_accept = -39, sys_def
set_default_refuse = E_FAIL
[soft 105037]
name = 浏览器
accept_default = 1
)");
    EngineModule eng;
    auto cb = NewCallback();
    auto e = InitMain(eng, cb.Get());
    ASSERT_TRUE(e);
    struct Case {
        const wchar_t* key;
        HRESULT hr;
    } cases[] = {{L"-50", E_FAIL}, {L"-39", S_OK}, {L"105037", S_OK}, {L"SYS_DEF", S_OK}, {nullptr, E_FAIL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key ? Narrow(c.key) : "null");
        EXPECT_EQ(e->Control(ENG_CTRL_SET_DEFAULT, reinterpret_cast<intptr_t>(c.key), reinterpret_cast<intptr_t>(L"1")),
                  c.hr);
    }
    EXPECT_EQ(e->Control(ENG_CTRL_STATS, reinterpret_cast<intptr_t>(L"&cl=5|7"), 0), S_OK);
    EXPECT_EQ(e->Control(ENG_CTRL_HOMEPAGE, 1, reinterpret_cast<intptr_t>(L"https://nav.example.com/?safe_c")), S_OK);
    EXPECT_EQ(e->Control(ENG_CTRL_HOMEPAGE, 0, 0), S_OK);
    EXPECT_EQ(e->Control(9, 0, 0), E_INVALIDARG);
    EXPECT_EQ(e->ExecuteEx(1, 2, 3), E_NOTIMPL);
    EXPECT_EQ(e->Reserved13(), E_NOTIMPL);
    e->Uninit();

    auto controls = scenario.Calls(L"Control");
    ASSERT_EQ(controls.size(), 9u);
    EXPECT_EQ(controls[0].Arg(L"key"), L"-50");
    EXPECT_EQ(controls[0].Arg(L"class"), L"1");
    EXPECT_EQ(controls[0].Arg(L"result"), L"0x80004005");
    EXPECT_EQ(controls[5].Arg(L"text"), L"&cl=5|7");
    EXPECT_EQ(controls[6].Arg(L"flag"), L"1");
    EXPECT_EQ(controls[6].Arg(L"url"), L"https://nav.example.com/?safe_c");
    EXPECT_EQ(controls[7].Arg(L"url"), L"(null)");
    EXPECT_EQ(scenario.Calls(L"ExecuteEx").size(), 1u);
    EXPECT_EQ(scenario.Calls(L"Reserved13").size(), 1u);
}

namespace {

// A window on the test's thread that engine workers send to, as the
// engine proxy does with its owner window.
const UINT kItemMessage = WM_APP + 1;

struct SendTarget {
    HWND hwnd = nullptr;
    std::function<void()> onItem;

    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
    {
        if (msg == kItemMessage) {
            auto* self = reinterpret_cast<SendTarget*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
            if (self && self->onItem)
                self->onItem();
            return 0;
        }
        return ::DefWindowProcW(hwnd, msg, wp, lp);
    }
    SendTarget()
    {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = &SendTarget::Proc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"EngineStandinSendTarget";
        ::RegisterClassW(&wc);
        hwnd = ::CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~SendTarget() { ::DestroyWindow(hwnd); }
};

const char kSlowScan[] = u8R"(
[engine]
event_delay_ms = 20
[soft 1]
[soft 2]
[soft 3]
[soft 4]
[soft 5]
[soft 6]
)";

} // namespace

TEST(EngineStandin, StopWaitsWithoutDeadlockWhileAWorkerSendsToTheCaller)
{
    Watchdog watchdog(60000);
    EngineScenario scenario(kSlowScan);
    EngineModule eng;
    SendTarget target;
    auto cb = NewCallback();
    HANDLE sending = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    cb->onEvent = [&](const EngineEvent& ev) {
        if (ev.name == L"OnSoftItem") {
            ::SetEvent(sending);
            ::SendMessageW(target.hwnd, kItemMessage, 0, 0);
        }
    };
    auto e = InitMain(eng, cb.Get());
    ASSERT_TRUE(e);
    ASSERT_EQ(e->Execute(ENG_CMD_SCAN, 0, 0, ENG_MODE_ASYNC), S_OK);
    // No message is pumped here: the worker is stuck in SendMessage until
    // the engine's own wait answers it.
    ASSERT_EQ(::WaitForSingleObject(sending, 10000), WAIT_OBJECT_0);
    EXPECT_EQ(e->StopScan(), S_OK);
    const size_t atStop = cb->Events().size();
    EXPECT_TRUE(WorkersEnded(cb->Events())) << "StopScan joined the scan's worker";
    EXPECT_EQ(cb->Events().size(), atStop) << "no event after StopScan returned";
    EXPECT_LT(atStop, 8u);
    for (const EngineEvent& ev : cb->Events())
        EXPECT_NE(ev.name, L"OnEnd") << "a stopped scan does not end";

    // Stop of a clean, the same way.
    ::ResetEvent(sending);
    const wchar_t* keys[] = {L"1", L"2", L"3", L"4"};
    ASSERT_EQ(e->Execute(ENG_CMD_CLEAN, KeyArray(keys), 4, ENG_MODE_ASYNC), S_OK);
    ASSERT_EQ(::WaitForSingleObject(sending, 10000), WAIT_OBJECT_0);
    EXPECT_EQ(e->Stop(), S_OK);
    EXPECT_EQ(e->Uninit(), S_OK);
    ::CloseHandle(sending);
}

// A run that reached a hold point, as the call log records it.
bool WaitForHold(const EngineScenario& scenario, const wchar_t* point, size_t count)
{
    for (DWORD start = ::GetTickCount(); ::GetTickCount() - start < 10000; ::Sleep(10)) {
        size_t held = 0;
        for (const EngineLogLine& line : scenario.Calls(L"Hold"))
            held += line.Arg(L"at") == point && line.Arg(L"event") == L"open";
        if (held >= count)
            return true;
    }
    return false;
}

TEST(EngineStandin, RunsWaitAtTheirHoldPointsUntilTheEventIsSetOrTheyStop)
{
    Watchdog watchdog(60000);
    const std::wstring name = L"Local\\VarnolithEngineHold-" + std::to_wstring(::GetCurrentProcessId());
    atl::UniqueHandleNull hold(::CreateEventW(nullptr, TRUE, FALSE, name.c_str()));
    ASSERT_TRUE(hold);
    EngineScenario scenario("[engine]\nhold_event = " + Narrow(name) +
                            "\nhold_at = scan_item, clean_begin, clean_end\n[soft 1]\n[soft 2]\n");
    EngineModule eng;
    auto cb = NewCallback();
    auto e = InitMain(eng, cb.Get());
    ASSERT_TRUE(e);

    // A scan waits after its first program.
    ASSERT_EQ(e->Execute(ENG_CMD_SCAN, 0, 0, ENG_MODE_ASYNC), S_OK);
    ASSERT_TRUE(WaitForHold(scenario, L"scan_item", 1));
    EXPECT_EQ(EventNames(cb->Events()), (std::vector<std::wstring>{L"OnBegin:100", L"OnSoftItem:100:1"}));
    ::SetEvent(hold.get());
    ASSERT_TRUE(cb->WaitForEnd(ENG_OP_SCAN));
    EXPECT_EQ(cb->Events().size(), 4u);

    // A clean, set free, passes its points; held again, it waits after its
    // begin until it is stopped, and sends nothing more.
    const wchar_t* keys[] = {L"1"};
    ASSERT_EQ(e->Execute(ENG_CMD_CLEAN, KeyArray(keys), 1, ENG_MODE_ASYNC), S_OK);
    ASSERT_TRUE(cb->WaitForEnd(ENG_OP_CLEAN));
    ::ResetEvent(hold.get());
    const wchar_t* more[] = {L"2"};
    ASSERT_EQ(e->Execute(ENG_CMD_CLEAN, KeyArray(more), 1, ENG_MODE_ASYNC), S_OK);
    ASSERT_TRUE(WaitForHold(scenario, L"clean_begin", 2));
    const size_t atHold = cb->Events().size();
    EXPECT_EQ(cb->Events().back().name, L"OnBegin");
    EXPECT_EQ(e->Stop(), S_OK);
    EXPECT_EQ(cb->Events().size(), atHold) << "a stopped hold sends no outcome and no end";
    EXPECT_EQ(e->Uninit(), S_OK);
}

TEST(EngineStandin, CallsFromInsideASentEventDoNotBlock)
{
    Watchdog watchdog(60000);
    EngineScenario scenario(std::string(kSlowScan) + u8"[engine]\nset_default_accept = 2\n");
    EngineModule eng;
    SendTarget target;
    auto cb = NewCallback();
    auto e = InitMain(eng, cb.Get());
    ASSERT_TRUE(e);
    int handled = 0;
    HRESULT control = E_FAIL;
    // The reminder window repairs a default program, and may close, while
    // the worker waits in SendMessage for it.
    target.onItem = [&] {
        if (++handled == 2) {
            control = e->Control(ENG_CTRL_SET_DEFAULT, reinterpret_cast<intptr_t>(L"2"), reinterpret_cast<intptr_t>(L"7"));
            e->Stop();
        }
    };
    cb->onEvent = [&](const EngineEvent& ev) {
        if (ev.name == L"OnSoftItem")
            ::SendMessageW(target.hwnd, kItemMessage, 0, 0);
    };
    ASSERT_EQ(e->Execute(ENG_CMD_SCAN, 0, 0, ENG_MODE_ASYNC), S_OK);
    const DWORD start = ::GetTickCount();
    while (handled < 2 && ::GetTickCount() - start < 10000) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageW(&msg);
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    EXPECT_EQ(handled, 2);
    EXPECT_EQ(control, S_OK);
    EXPECT_EQ(e->Uninit(), S_OK);
    size_t items = 0;
    for (const EngineEvent& ev : cb->Events())
        items += ev.name == L"OnSoftItem";
    EXPECT_EQ(items, 2u) << "nothing after the event that stopped the scan";
}

TEST(EngineStandin, UninitJoinsWorkersAndReleasesTheCallbackOnTheCaller)
{
    Watchdog watchdog(60000);
    EngineScenario scenario(kSlowScan);
    EngineModule eng;
    auto cb = NewCallback();
    auto e = InitMain(eng, cb.Get());
    ASSERT_TRUE(e);
    ASSERT_EQ(e->Execute(ENG_CMD_SCAN, 0, 0, ENG_MODE_ASYNC), S_OK);
    ::Sleep(50);
    EXPECT_EQ(e->Uninit(), S_OK);
    EXPECT_EQ(cb->ReleasedOnThread(), ::GetCurrentThreadId());
    const size_t atUninit = cb->Events().size();
    EXPECT_TRUE(WorkersEnded(cb->Events())) << "Uninit joined the workers";
    EXPECT_EQ(cb->Events().size(), atUninit);
    EXPECT_EQ(e->Execute(ENG_CMD_SCAN, 0, 0, ENG_MODE_SYNC), E_UNEXPECTED);
    EXPECT_EQ(cb->Events().size(), atUninit);
    // Init again after Uninit works.
    EXPECT_EQ(e->Init(cb.Get()), S_OK);
    EXPECT_EQ(e->Execute(ENG_CMD_SCAN, 0, 0, ENG_MODE_SYNC), S_OK);
    EXPECT_TRUE(cb->WaitForEnd(ENG_OP_SCAN, 0));
    EXPECT_EQ(e->Init(nullptr), E_INVALIDARG);
    e.Reset(); // the final release uninitialises too
    EXPECT_EQ(cb->ReleasedOnThread(), ::GetCurrentThreadId());
    auto names = scenario.Calls(L"Uninit");
    EXPECT_EQ(names.size(), 1u);
}

TEST(EngineStandin, InitResultsAndErrorsAreScripted)
{
    struct Case {
        const char* name;
        const char* catalog;
        HRESULT hr;
        int code;
        bool onWorker;
    } cases[] = {
        {"plain", u8"", S_OK, 0, false},
        {"refused", u8"[engine]\ninit_result = E_FAIL\n", E_FAIL, 0, false},
        {"damaged config, inline", u8"[engine]\ninit_error = 1\n", S_OK, 1, false},
        {"data init, worker", u8"[engine]\ninit_error = 4\ninit_error_thread = worker\n", S_OK, 4, true},
    };
    EngineModule eng;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineScenario scenario(c.catalog);
        auto cb = NewCallback();
        auto e = eng.Make<IVarnolithEngine>(IID_IVarnolithEngine);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->Init(cb.Get()), c.hr);
        if (c.code) {
            ASSERT_TRUE(cb->WaitForEnd(-1));
            auto events = cb->Events();
            ASSERT_EQ(events.size(), 1u);
            EXPECT_EQ(events[0].name, L"OnError");
            EXPECT_EQ(events[0].code, c.code);
            EXPECT_EQ(events[0].p1, 0);
            EXPECT_EQ(events[0].threadId != ::GetCurrentThreadId(), c.onWorker);
        } else {
            EXPECT_TRUE(cb->Events().empty());
        }
        if (FAILED(c.hr)) {
            EXPECT_EQ(e->Execute(ENG_CMD_SCAN, 0, 0, ENG_MODE_SYNC), E_UNEXPECTED);
        }
        e->Uninit();
    }
}

TEST(EngineStandin, MarkRecordsKeysAndAnswersAsScripted)
{
    EngineScenario scenario(u8"[engine]\nmark_result = 0x80004006\n[soft 5]\n");
    EngineModule eng;
    auto cb = NewCallback();
    auto e = InitMain(eng, cb.Get());
    ASSERT_TRUE(e);
    const wchar_t* keys[] = {L"5", nullptr, L"7"};
    EXPECT_EQ(e->Execute(ENG_CMD_MARK, KeyArray(keys), 3, ENG_MODE_SYNC), static_cast<HRESULT>(0x80004006));
    EXPECT_EQ(e->Execute(ENG_CMD_CLEAN, 0, 2, ENG_MODE_SYNC), E_POINTER);
    EXPECT_EQ(e->Execute(0x999, 0, 0, ENG_MODE_SYNC), E_INVALIDARG);
    EXPECT_EQ(e->Execute(ENG_CMD_SCAN, 0, 0, 3), E_INVALIDARG);
    EXPECT_TRUE(cb->Events().empty());
    e->Uninit();
    auto exec = scenario.Calls(L"Execute");
    ASSERT_EQ(exec.size(), 4u);
    EXPECT_EQ(exec[0].Arg(L"cmd"), L"0x0000016A");
    EXPECT_EQ(exec[0].Arg(L"keys"), L"5|(null)|7");
}

TEST(EngineStandin, ExamEngineExaminesOnAWorkerAndStopsAtFinalRelease)
{
    Watchdog watchdog(60000);
    EngineModule eng;
    {
        EngineScenario scenario(kThree);
        auto cb = NewCallback();
        auto exam = InitExam(eng, cb.Get());
        ASSERT_TRUE(exam);
        volatile int done = 0;
        EXPECT_EQ(exam->Examine(FlagAddress(&done), 0), S_OK);
        ASSERT_TRUE(cb->WaitForEnd(ENG_OP_SCAN));
        for (int i = 0; i < 200 && !done; ++i)
            ::Sleep(10);
        EXPECT_EQ(done, 1);
        auto events = cb->Events();
        ASSERT_EQ(events.size(), 6u);
        EXPECT_NE(events[0].threadId, ::GetCurrentThreadId());
        EXPECT_EQ(exam->Examine(0, 0), E_POINTER);
        EXPECT_EQ(exam->Reserved4(), E_NOTIMPL);
    }
    {
        EngineScenario scenario(std::string(kSlowScan) + "[engine]\nexam_done = 0\n");
        auto cb = NewCallback();
        auto exam = InitExam(eng, cb.Get());
        ASSERT_TRUE(exam);
        volatile int done = 0;
        EXPECT_EQ(exam->Examine(FlagAddress(&done), 0), S_OK);
        ::Sleep(50);
        exam.Reset(); // no Uninit on this interface: the final release stops it
        EXPECT_EQ(cb->ReleasedOnThread(), ::GetCurrentThreadId());
        const size_t atRelease = cb->Events().size();
        EXPECT_TRUE(WorkersEnded(cb->Events())) << "the final release joined the worker";
        EXPECT_EQ(cb->Events().size(), atRelease);
        EXPECT_EQ(done, 0);
        EXPECT_EQ(scenario.Calls(L"FinalRelease").size(), 1u);
    }
    {
        EngineScenario scenario(std::string(kThree) + "[engine]\nexam_sync = 1\n");
        auto cb = NewCallback();
        auto exam = InitExam(eng, cb.Get());
        ASSERT_TRUE(exam);
        volatile int done = 0;
        EXPECT_EQ(exam->Examine(FlagAddress(&done), 0), S_OK);
        EXPECT_EQ(done, 1);
        EXPECT_EQ(cb->Events().size(), 6u);
        EXPECT_EQ(exam->StopExamine(), S_OK);
        EXPECT_EQ(scenario.Calls(L"StopExamine").size(), 1u);
    }
}

TEST(EngineStandin, PluginEngineExaminesAndCleansSynchronously)
{
    EngineScenario scenario(u8"[soft 1]\nname = 一\n[soft 2]\nname = 二\nclean_state = 4\n");
    EngineModule eng;
    auto cb = NewCallback();
    auto plugin = eng.Make<IVarnolithPluginEngine>(IID_IVarnolithPluginEngine);
    ASSERT_TRUE(plugin);
    EXPECT_EQ(plugin->Init(cb.Get()), S_OK);
    volatile int done = 0;
    EXPECT_EQ(plugin->Examine(FlagAddress(&done), 0), S_OK);
    EXPECT_EQ(done, 1);
    const wchar_t* keys[] = {L"2", L"1"};
    EXPECT_EQ(plugin->CleanList(KeyArray(keys), 2), S_OK);
    for (const EngineEvent& ev : cb->Events())
        EXPECT_EQ(ev.threadId, ::GetCurrentThreadId());
    EXPECT_EQ(EventNames(cb->Events()),
              (std::vector<std::wstring>{L"OnBegin:100", L"OnSoftItem:100:1", L"OnSoftItem:100:2", L"OnEnd:100",
                                         L"OnBegin:101", L"OnSoftItem:103:2", L"OnSoftItem:103:1", L"OnEnd:102:1",
                                         L"OnEnd:101"}));
    EXPECT_EQ(plugin->Stop(), S_OK);
    EXPECT_EQ(plugin->Uninit(), S_OK);
    auto cleans = scenario.Calls(L"CleanList");
    ASSERT_EQ(cleans.size(), 1u);
    EXPECT_EQ(cleans[0].Arg(L"keys"), L"2|1");
    EXPECT_EQ(cleans[0].object, L"plugin#1");
}

TEST(EngineStandin, ExamCopyKeepsItsOwnStateAndSettings)
{
    EngineScenario scenario(u8"[soft 1]\nname = main list\n");
    TempFolder copyFolder;
    const std::wstring copy = copyFolder.Path() + L"VarnolithEngExam.dll";
    ASSERT_TRUE(::CopyFileW(EnginePath().c_str(), copy.c_str(), FALSE));
    const std::wstring examCatalog = scenario.Folder() + L"exam.catalog";
    ASSERT_TRUE(WriteUtf8File(examCatalog, u8"[soft 7]\nname = exam list\n[soft 8]\n"));
    ScopedEnv examEnv(L"VARNOLITH_ENGEXAM_CATALOG", examCatalog);
    {
        EngineModule main;
        EngineModule exam(copy);
        ASSERT_TRUE(main);
        ASSERT_TRUE(exam);
        auto cbMain = NewCallback();
        auto cbExam = NewCallback();
        auto m = main.Make<IVarnolithEngine>(IID_IVarnolithEngine);
        auto p = exam.Make<IVarnolithPluginEngine>(IID_IVarnolithPluginEngine);
        ASSERT_TRUE(m && p);
        m->Init(cbMain.Get());
        p->Init(cbExam.Get());
        m->Execute(ENG_CMD_SCAN, 0, 0, ENG_MODE_SYNC);
        volatile int done = 0;
        p->Examine(FlagAddress(&done), 0);
        EXPECT_EQ(cbMain->Events().size(), 3u);
        EXPECT_EQ(cbExam->Events().size(), 4u);
        m->Uninit();
        p->Uninit();
    }
    auto created = scenario.Calls(L"CreateInterface");
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(created[0].module, L"VarnolithEng.dll");
    EXPECT_EQ(created[1].module, L"VarnolithEngExam.dll");
    // Each module counts its own objects: the copy starts afresh.
    EXPECT_EQ(created[0].object.substr(0, 5), L"main#");
    EXPECT_EQ(created[1].object, L"plugin#1");
    EXPECT_EQ(created[1].Arg(L"catalog"), examCatalog);
}

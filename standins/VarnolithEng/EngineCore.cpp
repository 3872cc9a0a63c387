#include "EngineCore.h"

#include "CallLog.h"
#include "EngineModule.h"

#include <algorithm>
#include <memory>

namespace eng {

namespace {

bool IsFailure(int state)
{
    return state >= SOFTSTATE_FAIL_FIRST && state <= SOFTSTATE_FAIL_LAST;
}

std::wstring Num(INT64 v)
{
    return std::to_wstring(v);
}

} // namespace

struct EngineCore::WorkerStart {
    std::shared_ptr<EngineCore> core;
    std::shared_ptr<Run> run;
    Body body;
    HMODULE moduleRef;
};

EngineCore::EngineCore(std::wstring name, const Catalog& catalog)
    : m_name(std::move(name)), m_catalog(catalog)
{
    for (const SoftRecord& record : m_catalog.softs)
        m_items.emplace_back(new CSoftItem(record));
}

EngineCore::~EngineCore() = default;

HRESULT EngineCore::Init(IVarnolithEngCallback* callback)
{
    if (!callback)
        return E_INVALIDARG;
    const EngineScript& s = Script();
    if (FAILED(s.initResult))
        return s.initResult;
    atl::ComPtr<IVarnolithEngCallback> previous(callback);
    {
        atl::CritSecLock lock(m_cs);
        previous.Swap(m_callback);
    }
    previous.Reset(); // a callback of an earlier Init goes outside the lock
    if (s.initError != 0) {
        const int code = s.initError;
        auto reported = std::make_shared<atl::UniqueHandleNull>(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
        Start(RunKind::Init, s.initErrorOnWorker ? ENG_MODE_ASYNC : ENG_MODE_SYNC, [this, code, reported](Run& run) {
            Deliver(run, L"OnError", {{L"op", L"0"}, {L"code", Num(code)}},
                    [code](IVarnolithEngCallback* cb) { cb->OnError(0, code, 0); });
            ::SetEvent(reported->get());
        });
        // The report arrives while the caller is still inside Init.
        if (s.initErrorBeforeReturn && *reported)
            PumpingWait(reported->get());
    }
    return s.initResult;
}

void EngineCore::Uninit()
{
    atl::ComPtr<IVarnolithEngCallback> callback;
    std::vector<std::shared_ptr<Run>> runs;
    {
        atl::CritSecLock lock(m_cs);
        callback.Swap(m_callback);
        for (const auto& run : m_runs)
            run->cancelled = true;
        runs = m_runs;
    }
    WaitFor(runs);
    // The last reference goes here, on the caller's thread, after every worker.
    callback.Reset();
}

void EngineCore::Stop(const RunKind* kind)
{
    std::vector<std::shared_ptr<Run>> runs;
    {
        atl::CritSecLock lock(m_cs);
        for (const auto& run : m_runs) {
            if (!kind || run->kind == *kind) {
                run->cancelled = true;
                runs.push_back(run);
            }
        }
    }
    WaitFor(runs);
}

HRESULT EngineCore::Scan(int mode, volatile LONG* doneFlag)
{
    return Start(RunKind::Scan, mode, [this, doneFlag](Run& run) { RunScan(run, doneFlag); });
}

HRESULT EngineCore::Clean(std::vector<std::wstring> keys, int mode)
{
    // The keys are ours now: the caller's array dies with its call.
    return Start(RunKind::Clean, mode, [this, keys = std::move(keys)](Run& run) { RunClean(run, keys); });
}

HRESULT EngineCore::SetDefault(const wchar_t* key) const
{
    if (key) {
        for (const std::wstring& accepted : Script().defaultAccept) {
            if (::lstrcmpiW(accepted.c_str(), key) == 0)
                return S_OK;
        }
    }
    return Script().defaultRefuse;
}

bool EngineCore::ReadKeys(INT64 array, INT64 count, std::vector<std::wstring>& keys, std::wstring& logText)
{
    keys.clear();
    logText.clear();
    if (count <= 0)
        return true;
    const wchar_t* const* texts = reinterpret_cast<const wchar_t* const*>(static_cast<intptr_t>(array));
    if (!texts || count > 0x7FFFFFFF)
        return false;
    for (INT64 i = 0; i < count; ++i) {
        if (i > 0)
            logText += L'|';
        logText += TextOrNull(texts[i]);
        if (texts[i])
            keys.emplace_back(texts[i]);
    }
    return true;
}

HRESULT EngineCore::Start(RunKind kind, int mode, Body body)
{
    if (mode != ENG_MODE_ASYNC && mode != ENG_MODE_SYNC)
        return E_INVALIDARG;
    auto run = std::make_shared<Run>(kind);
    {
        atl::CritSecLock lock(m_cs);
        if (!m_callback)
            return E_UNEXPECTED;
        m_runs.erase(std::remove_if(m_runs.begin(), m_runs.end(),
                                    [](const std::shared_ptr<Run>& r) {
                                        return r->thread && ::WaitForSingleObject(r->thread.get(), 0) == WAIT_OBJECT_0;
                                    }),
                     m_runs.end());
        m_runs.push_back(run);
    }
    if (mode == ENG_MODE_SYNC) {
        try {
            body(*run);
        } catch (...) {
        }
        Finish(run);
        return S_OK;
    }
    auto* start = new WorkerStart{shared_from_this(), run, std::move(body), AddModuleRef()};
    DWORD id = 0;
    HANDLE thread = ::CreateThread(nullptr, 0, &EngineCore::WorkerProc, start, CREATE_SUSPENDED, &id);
    if (!thread) {
        if (start->moduleRef)
            ::FreeLibrary(start->moduleRef);
        delete start;
        Finish(run);
        return E_OUTOFMEMORY;
    }
    {
        atl::CritSecLock lock(m_cs);
        run->thread.reset(thread);
        run->threadId = id;
    }
    ::ResumeThread(thread);
    return S_OK;
}

// Worker thread of one asynchronous run.
DWORD WINAPI EngineCore::WorkerProc(void* param)
{
    HMODULE moduleRef = nullptr;
    {
        std::unique_ptr<WorkerStart> start(static_cast<WorkerStart*>(param));
        moduleRef = start->moduleRef;
        try {
            start->body(*start->run);
        } catch (...) {
        }
        start->core->Finish(start->run);
    }
    // The engine may have been released meanwhile; this thread's own module
    // reference keeps the code mapped until it is out of it.
    if (moduleRef)
        ::FreeLibraryAndExitThread(moduleRef, 0);
    return 0;
}

void EngineCore::Finish(const std::shared_ptr<Run>& run)
{
    atl::CritSecLock lock(m_cs);
    if (!run->thread)
        m_runs.erase(std::remove(m_runs.begin(), m_runs.end(), run), m_runs.end());
}

void EngineCore::WaitFor(const std::vector<std::shared_ptr<Run>>& runs)
{
    // Called while handling a message a worker sent: that worker waits for
    // this very thread, so waiting for it would never end. The runs are
    // stopped already and send nothing after the event in progress.
    if (::InSendMessage())
        return;
    const DWORD self = ::GetCurrentThreadId();
    for (const auto& run : runs) {
        HANDLE thread = nullptr;
        {
            atl::CritSecLock lock(m_cs);
            if (run->threadId != self)
                thread = run->thread.get();
        }
        // A run on this very thread (a call from inside an event) stops at
        // its next event; it cannot be waited for.
        if (thread)
            PumpingWait(thread);
    }
    atl::CritSecLock lock(m_cs);
    m_runs.erase(std::remove_if(m_runs.begin(), m_runs.end(),
                                [](const std::shared_ptr<Run>& r) {
                                    return r->thread && ::WaitForSingleObject(r->thread.get(), 0) == WAIT_OBJECT_0;
                                }),
                 m_runs.end());
}

void EngineCore::PumpingWait(HANDLE handle)
{
    for (;;) {
        MSG msg;
        // Only sent messages: a worker blocked in SendMessage to this thread
        // gets its answer; posted messages stay queued for the caller.
        ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        DWORD r = ::MsgWaitForMultipleObjectsEx(1, &handle, INFINITE, QS_SENDMESSAGE, MWMO_INPUTAVAILABLE);
        if (r != WAIT_OBJECT_0 + 1)
            return;
    }
}

bool EngineCore::Deliver(Run& run, const wchar_t* event, const LogArgs& args,
                         const std::function<void(IVarnolithEngCallback*)>& call)
{
    if (Script().eventDelayMs)
        ::Sleep(Script().eventDelayMs);
    atl::ComPtr<IVarnolithEngCallback> callback;
    {
        atl::CritSecLock lock(m_cs);
        if (run.cancelled)
            return false;
        callback = m_callback;
    }
    if (!callback)
        return false;
    LogCall(m_name, event, args);
    call(callback.Get());
    return !run.cancelled;
}

void EngineCore::RunScan(Run& run, volatile LONG* doneFlag)
{
    const int op = ENG_OP_SCAN;
    if (!Deliver(run, L"OnBegin", {{L"op", Num(op)}}, [](IVarnolithEngCallback* cb) { cb->OnBegin(ENG_OP_SCAN, 0, 0); }))
        return;
    const std::wstring& status = Script().scanStatus;
    if (!status.empty() &&
        !Deliver(run, L"OnStatusText", {{L"op", Num(op)}, {L"text", status}},
                 [&status](IVarnolithEngCallback* cb) { cb->OnStatusText(ENG_OP_SCAN, status.c_str()); }))
        return;
    bool first = true;
    for (const auto& item : m_items) {
        if (item->IsGone())
            continue;
        IVarnolithSoftItem* p = item.Get();
        if (!Deliver(run, L"OnSoftItem", {{L"op", Num(op)}, {L"key", item->Key()}},
                     [p](IVarnolithEngCallback* cb) { cb->OnSoftItem(ENG_OP_SCAN, p); }))
            return;
        if (first && !HoldUnlessCancelled(run, L"scan_item"))
            return;
        first = false;
    }
    if (!Deliver(run, L"OnEnd", {{L"op", Num(op)}}, [](IVarnolithEngCallback* cb) { cb->OnEnd(ENG_OP_SCAN, 0, 0); }))
        return;
    if (doneFlag)
        ::InterlockedExchange(doneFlag, Script().examDone);
}

atl::ComPtr<CSoftItem> EngineCore::FindItem(const std::wstring& key)
{
    for (const auto& item : m_items) {
        if (::lstrcmpiW(item->Key().c_str(), key.c_str()) == 0)
            return item->IsGone() ? nullptr : item;
    }
    const int state = Script().unknownKeyState;
    if (state < 0)
        return nullptr;
    SoftRecord record;
    record.key = key;
    record.name = key;
    record.cleanState = state;
    atl::ComPtr<CSoftItem> made(new CSoftItem(record));
    atl::CritSecLock lock(m_cs);
    m_extraItems.push_back(made);
    return made;
}

void EngineCore::RunClean(Run& run, const std::vector<std::wstring>& keys)
{
    const INT64 count = static_cast<INT64>(keys.size());
    if (!Deliver(run, L"OnBegin", {{L"op", Num(ENG_OP_CLEAN)}, {L"count", Num(count)}},
                 [count](IVarnolithEngCallback* cb) { cb->OnBegin(ENG_OP_CLEAN, count, 0); }))
        return;
    if (!HoldUnlessCancelled(run, L"clean_begin"))
        return;
    std::vector<std::wstring> order = keys;
    if (Script().cleanReversed)
        std::reverse(order.begin(), order.end());
    for (const std::wstring& key : order) {
        atl::ComPtr<CSoftItem> item = FindItem(key);
        if (!item || item->SkipsClean())
            continue;
        const CSoftItem::Outcome outcome = item->Clean();
        IVarnolithSoftItem* p = item.Get();
        if (!Deliver(run, L"OnSoftItem",
                     {{L"op", Num(ENG_OP_ITEM_DONE)}, {L"key", item->Key()}, {L"state", Num(outcome.cleanState)},
                      {L"freed", Num(outcome.freedSize)}, {L"gone", outcome.gone ? L"1" : L"0"}},
                     [p](IVarnolithEngCallback* cb) { cb->OnSoftItem(ENG_OP_ITEM_DONE, p); }))
            return;
        if (IsFailure(outcome.cleanState))
            continue;
        // The key text is the item's own: valid for as long as the item lives.
        const wchar_t* keyText = p->GetKey();
        if (!Deliver(run, L"OnEnd", {{L"op", Num(ENG_OP_ITEM_REMOVED)}, {L"key", item->Key()}},
                     [keyText](IVarnolithEngCallback* cb) {
                         cb->OnEnd(ENG_OP_ITEM_REMOVED, static_cast<INT64>(reinterpret_cast<intptr_t>(keyText)), 0);
                     }))
            return;
    }
    if (!PauseUnlessCancelled(run, Script().cleanEndDelayMs) || !HoldUnlessCancelled(run, L"clean_end"))
        return;
    Deliver(run, L"OnEnd", {{L"op", Num(ENG_OP_CLEAN)}}, [](IVarnolithEngCallback* cb) { cb->OnEnd(ENG_OP_CLEAN, 0, 0); });
}

bool EngineCore::PauseUnlessCancelled(Run& run, DWORD ms)
{
    const DWORD start = ::GetTickCount();
    for (;;) {
        {
            atl::CritSecLock lock(m_cs);
            if (run.cancelled)
                return false;
        }
        const DWORD passed = ::GetTickCount() - start;
        if (passed >= ms)
            return true;
        ::Sleep(std::min<DWORD>(ms - passed, 20));
    }
}

bool EngineCore::HoldUnlessCancelled(Run& run, const wchar_t* point)
{
    const EngineScript& script = Script();
    if (script.holdEvent.empty() || !script.holdAt.count(point))
        return true;
    atl::UniqueHandleNull event(::OpenEventW(SYNCHRONIZE, FALSE, script.holdEvent.c_str()));
    LogCall(m_name, L"Hold", {{L"at", point}, {L"event", event ? L"open" : L"missing"}});
    if (!event)
        return true;
    for (;;) {
        {
            atl::CritSecLock lock(m_cs);
            if (run.cancelled)
                return false;
        }
        if (::WaitForSingleObject(event.get(), 20) == WAIT_OBJECT_0)
            return true;
    }
}

} // namespace eng

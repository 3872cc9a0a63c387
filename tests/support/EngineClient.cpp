#include "EngineClient.h"

#include <cstdio>

namespace vntest {

RecordingCallback::RecordingCallback() : m_changed(::CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

RecordingCallback::~RecordingCallback()
{
    ::CloseHandle(m_changed);
}

ULONG RecordingCallback::Release()
{
    m_releasedOn = ::GetCurrentThreadId();
    return ComObject::Release();
}

void RecordingCallback::Record(EngineEvent e)
{
    e.threadId = ::GetCurrentThreadId();
    {
        atl::CritSecLock lock(m_cs);
        m_events.push_back(e);
    }
    if (onEvent)
        onEvent(e);
    ::SetEvent(m_changed);
}

HRESULT RecordingCallback::OnBegin(int op, INT64 p1, INT64)
{
    EngineEvent e;
    e.name = L"OnBegin";
    e.op = op;
    e.p1 = p1;
    Record(e);
    return S_OK;
}

HRESULT RecordingCallback::OnSoftItem(int op, IVarnolithSoftItem* item)
{
    EngineEvent e;
    e.name = L"OnSoftItem";
    e.op = op;
    e.item = item;
    const wchar_t* key = item ? item->GetKey() : nullptr;
    e.text = key ? key : L"";
    Record(e);
    return S_OK;
}

HRESULT RecordingCallback::OnEnd(int op, INT64 p1, INT64)
{
    EngineEvent e;
    e.name = L"OnEnd";
    e.op = op;
    e.p1 = p1;
    if (op == ENG_OP_ITEM_REMOVED && p1)
        e.text = reinterpret_cast<const wchar_t*>(static_cast<intptr_t>(p1));
    Record(e);
    return S_OK;
}

HRESULT RecordingCallback::OnStatusText(int op, const wchar_t* text)
{
    EngineEvent e;
    e.name = L"OnStatusText";
    e.op = op;
    e.text = text ? text : L"";
    Record(e);
    return S_OK;
}

HRESULT RecordingCallback::OnError(int op, int code, INT64 p)
{
    EngineEvent e;
    e.name = L"OnError";
    e.op = op;
    e.code = code;
    e.p1 = p;
    Record(e);
    return S_OK;
}

std::vector<EngineEvent> RecordingCallback::Events()
{
    atl::CritSecLock lock(m_cs);
    return m_events;
}

bool RecordingCallback::WaitForEnd(int op, DWORD ms)
{
    const DWORD start = ::GetTickCount();
    for (;;) {
        for (const EngineEvent& e : Events()) {
            if ((e.name == L"OnEnd" && e.op == op) || e.name == L"OnError")
                return true;
        }
        const DWORD spent = ::GetTickCount() - start;
        if (spent >= ms)
            return false;
        MSG msg;
        ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        ::MsgWaitForMultipleObjects(1, &m_changed, FALSE, ms - spent, QS_SENDMESSAGE);
    }
}

std::vector<std::wstring> EventNames(const std::vector<EngineEvent>& events)
{
    std::vector<std::wstring> names;
    for (const EngineEvent& e : events) {
        std::wstring n = e.name + L":" + std::to_wstring(e.op);
        if (!e.text.empty() && e.name != L"OnStatusText")
            n += L":" + e.text;
        names.push_back(n);
    }
    return names;
}

EngineModule::EngineModule(const std::wstring& path) : m_module(path)
{
    if (m_module)
        m_create = m_module.Export<PFN_VarnolithEngCreateInterface>("CreateInterface");
}

ScannedItems::ScannedItems()
{
    auto engine = m_module.Make<IVarnolithEngine>(IID_IVarnolithEngine);
    if (!engine)
        return;
    atl::ComPtr<RecordingCallback> cb(new RecordingCallback());
    if (FAILED(engine->Init(cb.Get())))
        return;
    engine->Execute(ENG_CMD_SCAN, 0, 0, ENG_MODE_SYNC);
    engine->Uninit();
    for (const EngineEvent& e : cb->Events()) {
        if (e.name == L"OnSoftItem" && e.item)
            m_items.push_back(e.item);
    }
}

ScannedItems::~ScannedItems()
{
    m_items.clear(); // before the module goes
}

IVarnolithSoftItem* ScannedItems::operator[](const wchar_t* key) const
{
    for (const auto& item : m_items) {
        if (::lstrcmpW(item->GetKey(), key) == 0)
            return item.Get();
    }
    return nullptr;
}

Watchdog::Watchdog(DWORD ms) : m_done(::CreateEventW(nullptr, TRUE, FALSE, nullptr)), m_ms(ms)
{
    m_thread = ::CreateThread(nullptr, 0, &Watchdog::Proc, this, 0, nullptr);
}

Watchdog::~Watchdog()
{
    ::SetEvent(m_done);
    ::WaitForSingleObject(m_thread, INFINITE);
    ::CloseHandle(m_thread);
    ::CloseHandle(m_done);
}

DWORD WINAPI Watchdog::Proc(void* self)
{
    auto* w = static_cast<Watchdog*>(self);
    if (::WaitForSingleObject(w->m_done, w->m_ms) == WAIT_TIMEOUT) {
        std::fprintf(stderr, "watchdog: the test did not finish within %lu ms (deadlock?)\n", w->m_ms);
        std::fflush(stderr);
        ::ExitProcess(99);
    }
    return 0;
}

} // namespace vntest

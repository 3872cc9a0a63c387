#include "core/engine/SoftEngProxy.h"

#include "core/engine/EngineLibrary.h"
#include "core/engine/EngineValue.h"

#include <utility>

namespace varnolith {

CSoftEngProxy::~CSoftEngProxy()
{
    UnloadEngine();
}

BOOL CSoftEngProxy::LoadEngine(HWND notify)
{
    if (m_loaded)
        return TRUE;
    // Before Init: an engine may report its Init error from a thread of its
    // own while Init is still running.
    m_notify.store(notify);
    atl::UniqueModule module = LoadEngineLibrary();
    atl::ComPtr<IVarnolithEngine> engine = CreateEngineObject<IVarnolithEngine>(module.get(), IID_IVarnolithEngine);
    if (engine && SUCCEEDED(engine->Init(this))) {
        m_engine = std::move(engine);
        m_module = std::move(module);
        m_loaded = TRUE;
    }
    return m_loaded;
}

void CSoftEngProxy::UnloadEngine()
{
    m_notify.store(nullptr);
    if (!m_loaded)
        return;
    // Every event is over before the items go, and every item before the
    // code they run.
    m_engine->Stop();
    m_engine->Uninit();
    m_lists.Clear();
    m_engine.Reset();
    m_module.reset();
    m_loaded = FALSE;
}

BOOL CSoftEngProxy::Execute(int command, INT64 p1, INT64 p2)
{
    if (!m_engine)
        return FALSE;
    return SUCCEEDED(m_engine->Execute(command, p1, p2, ENG_MODE_SYNC)) ? TRUE : FALSE;
}

BOOL CSoftEngProxy::Scan()
{
    return Execute(ENG_CMD_SCAN, 0, 0);
}

BOOL CSoftEngProxy::MarkKeys(const wchar_t* const* keys, int count)
{
    return Execute(ENG_CMD_MARK, AsEngineValue(keys), static_cast<INT64>(count));
}

BOOL CSoftEngProxy::SetDefaultProgram(const wchar_t* key, const wchar_t* classId)
{
    if (!m_engine)
        return FALSE;
    // Only S_OK is done: an engine answers a refused candidate with S_FALSE.
    return m_engine->Control(ENG_CTRL_SET_DEFAULT, AsEngineValue(key), AsEngineValue(classId)) == S_OK ? TRUE : FALSE;
}

void CSoftEngProxy::Notify(SoftEngDelivery event)
{
    const HWND window = m_notify.load();
    if (!window || !::IsWindow(window))
        return;
    const UINT message = event.message;
    ULONG serial = 0;
    {
        atl::CritSecLock lock(m_deliveryLock);
        serial = ++m_lastSerial;
        m_deliveries.push_back(PendingDelivery{serial, false, std::move(event)});
    }
    ::SendMessageW(window, message, 0, 0);
    // Not taken (the window was gone or did not look): its item is let go
    // here, outside the lock.
    PendingDelivery done;
    {
        atl::CritSecLock lock(m_deliveryLock);
        for (auto it = m_deliveries.begin(); it != m_deliveries.end(); ++it) {
            if (it->serial == serial) {
                done = std::move(*it);
                m_deliveries.erase(it);
                break;
            }
        }
    }
}

BOOL CSoftEngProxy::TakeDelivery(UINT message, SoftEngDelivery& delivery)
{
    SoftEngDelivery dropped = std::move(delivery); // what the caller held goes outside the lock
    atl::CritSecLock lock(m_deliveryLock);
    for (PendingDelivery& pending : m_deliveries) {
        if (pending.taken || pending.event.message != message)
            continue;
        pending.taken = true;
        delivery = std::move(pending.event);
        return TRUE;
    }
    return FALSE;
}

} // namespace varnolith

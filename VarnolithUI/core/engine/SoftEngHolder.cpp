#include "core/engine/SoftEngHolder.h"

#include "core/engine/EngineLibrary.h"
#include "core/engine/VarnolithEngCallBack.h"

#include <utility>

namespace varnolith {

CSoftEngHolder::CSoftEngHolder(IVarnolithHandler* handler) : m_handler(handler)
{
    m_bridge = new CVarnolithEngCallBack(handler, this);
}

CSoftEngHolder::~CSoftEngHolder()
{
    UnloadEngine();
    m_bridge.Reset();
}

IVarnolithEngCallback* CSoftEngHolder::Bridge() const
{
    return m_bridge.Get();
}

HWND CSoftEngHolder::MessageWindow() const
{
    return m_bridge->MessageWindow();
}

void CSoftEngHolder::DropPendingEvents()
{
    m_bridge->ClearPending();
}

template <class EngineApi>
BOOL CSoftEngHolder::Load(REFIID iid, atl::ComPtr<EngineApi>& engine, atl::UniqueModule& moduleSlot)
{
    atl::UniqueModule module = LoadEngineLibrary();
    // Released before its module on failure.
    atl::ComPtr<EngineApi> created = CreateEngineObject<EngineApi>(module.get(), iid);
    if (!created)
        return FALSE;
    m_bridge->Link(m_handler, this);
    if (FAILED(created->Init(m_bridge.Get())))
        return FALSE;
    engine = std::move(created);
    moduleSlot = std::move(module);
    return TRUE;
}

BOOL CSoftEngHolder::LoadEngine()
{
    if (!m_ready)
        m_ready = Load(IID_IVarnolithEngine, m_engine, m_engineModule);
    return m_ready;
}

BOOL CSoftEngHolder::LoadExamEngine()
{
    if (!m_examReady)
        m_examReady = Load(IID_IVarnolithExamEngine, m_examEngine, m_examModule);
    return m_examReady;
}

BOOL CSoftEngHolder::UnloadEngine(const std::function<void()>& releaseItems)
{
    // First no event reaches the owner any more, then the engines stop,
    // then every item goes, and only then the code they run.
    m_bridge->Link(nullptr, nullptr);
    BOOL result = FALSE;
    if (m_ready && m_engine) {
        m_engine->Stop();
        result = SUCCEEDED(m_engine->Uninit()) ? TRUE : FALSE;
    }
    m_engine.Reset();
    m_ready = FALSE;
    // The examination engine has no Uninit: its last release stops it.
    if (m_examEngine)
        m_examEngine->StopExamine();
    m_examEngine.Reset();
    m_examReady = FALSE;
    if (releaseItems)
        releaseItems();
    m_bridge->ClearPending();
    m_engineModule.reset();
    m_examModule.reset();
    return result;
}

atl::CString CSoftEngHolder::GetStatusText() const
{
    atl::CritSecLock lock(m_statusCs);
    return m_statusText;
}

void CSoftEngHolder::SetStatusText(const wchar_t* text)
{
    atl::CString copy(text); // built outside the lock
    atl::CritSecLock lock(m_statusCs);
    m_statusText.swap(copy);
}

} // namespace varnolith

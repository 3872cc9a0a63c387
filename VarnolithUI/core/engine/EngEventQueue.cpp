#include "core/engine/EngEventQueue.h"

#include <utility>

namespace varnolith {

namespace {

// What a message shows of its record: the operation and a number, never an
// address.
LPARAM PlainValue(const EngEventRecord& record)
{
    switch (record.message) {
    case WM_ENGCB_BEGIN:
    case WM_ENGCB_ERROR:
        return static_cast<LPARAM>(static_cast<LONG>(record.value));
    case WM_ENGCB_END:
        return record.hasKeyText ? 0 : static_cast<LPARAM>(static_cast<LONG>(record.value));
    default:
        return 0;
    }
}

} // namespace

void CEngEventQueue::SetHandler(IVarnolithHandler* handler)
{
    atl::CritSecLock lock(m_cs);
    m_handler = m_closed ? nullptr : handler;
}

IVarnolithHandler* CEngEventQueue::Handler()
{
    atl::CritSecLock lock(m_cs);
    return m_handler;
}

bool CEngEventQueue::Post(HWND window, EngEventRecord record)
{
    EngEventRecord dropped;
    {
        atl::CritSecLock lock(m_cs);
        if (m_closed || !window)
            return false;
        const UINT message = record.message;
        const WPARAM op = static_cast<WPARAM>(record.op);
        const LPARAM value = PlainValue(record);
        m_records.push_back(std::move(record));
        // PostMessage does not wait for the window's thread.
        if (::PostMessageW(window, message, op, value))
            return true;
        dropped = std::move(m_records.back());
        m_records.pop_back();
    }
    return false; // the dropped item is released here, outside the lock
}

bool CEngEventQueue::Take(UINT message, EngEventRecord& record, IVarnolithHandler** handler)
{
    atl::CritSecLock lock(m_cs);
    if (m_records.empty() || m_records.front().message != message)
        return false;
    record = std::move(m_records.front());
    m_records.pop_front();
    *handler = m_handler;
    return true;
}

void CEngEventQueue::Clear()
{
    std::deque<EngEventRecord> dropped;
    {
        atl::CritSecLock lock(m_cs);
        dropped.swap(m_records);
    }
}

void CEngEventQueue::Close()
{
    {
        atl::CritSecLock lock(m_cs);
        m_closed = true;
        m_handler = nullptr;
    }
    Clear();
}

bool CEngEventQueue::IsClosed()
{
    atl::CritSecLock lock(m_cs);
    return m_closed;
}

} // namespace varnolith

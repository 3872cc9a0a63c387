/*
 * Carries engine events from the engine's threads to the owner's handler. In direct mode, begin,
 * item and end events call the handler at once on the engine's thread; otherwise they are queued
 * as records, and the hidden window delivers them on the thread that constructed this object.
 * Status and error events are queued in both modes. The holder's busy flag and status text are
 * updated before the handler is called or a record is posted, and without a holder events are
 * dropped.
 */
#include "core/engine/VarnolithEngCallBack.h"

#include "atl/NoThrow.h"
#include "core/engine/SoftEngHolder.h"
#include "core/engine/ThreadMsgWindow.h"

#include <utility>

namespace varnolith {

namespace {

EngEventRecord MakeRecord(UINT message, int op, INT64 value = 0)
{
    EngEventRecord record;
    record.message = message;
    record.op = op;
    record.value = value;
    return record;
}

} // namespace

CVarnolithEngCallBack::CVarnolithEngCallBack(IVarnolithHandler* handler, CSoftEngHolder* holder)
    : m_handler(handler), m_holder(holder), m_queue(std::make_shared<CEngEventQueue>())
{
    m_queue->SetHandler(handler);
    m_windowHandle = CThreadMsgWindow::CreateHidden(m_queue);
    // The window belongs to the thread that runs this constructor; the destructor compares thread
    // ids to choose how to end it.
    if (m_windowHandle)
        m_windowThread = ::GetCurrentThreadId();
}

CVarnolithEngCallBack::~CVarnolithEngCallBack()
{
    // Comes first because the window ignores WM_CLOSE while the queue is open. The window shares
    // ownership of the queue, so it can still use it after this object is gone.
    m_queue->Close();
    if (!m_windowHandle)
        return;
    // A window can be destroyed only by its own thread; elsewhere it is
    // asked to close, which it does now that the queue is closed.
    if (::GetCurrentThreadId() == m_windowThread)
        ::DestroyWindow(m_windowHandle);
    else
        ::PostMessageW(m_windowHandle, WM_CLOSE, 0, 0);
}

void CVarnolithEngCallBack::Link(IVarnolithHandler* handler, CSoftEngHolder* holder)
{
    {
        // Both pointers change under one lock, so GetTarget cannot pair the handler of one link
        // with the holder of another.
        atl::CritSecLock lock(m_cs);
        m_handler = handler;
        m_holder = holder;
    }
    m_queue->SetHandler(handler);
    if (!holder)
        m_queue->Clear();
}

void CVarnolithEngCallBack::ClearPending()
{
    m_queue->Clear();
}

CVarnolithEngCallBack::Target CVarnolithEngCallBack::GetTarget()
{
    // The pair is copied out so that the handler and the holder are called with this lock
    // released.
    atl::CritSecLock lock(m_cs);
    return Target{m_handler, m_holder};
}

void CVarnolithEngCallBack::Post(EngEventRecord record)
{
    m_queue->Post(m_windowHandle, std::move(record));
}

// The event operations run on the engine's threads. Nothing thrown leaves them.

HRESULT CVarnolithEngCallBack::OnBegin(int op, INT64 value1, INT64)
{
    atl::NoThrow([&] {
        Target target = GetTarget();
        if (!target.holder)
            return;
        // Set ahead of the mode test, so the holder is busy before the handler hears of the start
        // in either mode.
        target.holder->SetBusy(TRUE);
        if (target.holder->IsDirect()) {
            if (target.handler)
                target.handler->OnBegin(op, value1);
            return;
        }
        Post(MakeRecord(WM_ENGCB_BEGIN, op, value1));
    });
    return S_OK;
}

HRESULT CVarnolithEngCallBack::OnSoftItem(int op, IVarnolithSoftItem* item)
{
    atl::NoThrow([&] {
        Target target = GetTarget();
        // Without a handler there is nothing to do for an item, whereas OnBegin and OnEnd go on
        // without one because they also update the holder.
        if (!target.holder || !target.handler)
            return;
        if (target.holder->IsDirect()) {
            target.handler->OnSoftItem(op, item);
            return;
        }
        // The item travels with a reference of its own.
        EngEventRecord record = MakeRecord(WM_ENGCB_SOFTITEM, op);
        record.item = item;
        Post(std::move(record));
    });
    return S_OK;
}

HRESULT CVarnolithEngCallBack::OnEnd(int op, INT64 value1, INT64)
{
    atl::NoThrow([&] {
        Target target = GetTarget();
        if (!target.holder)
            return;
        // The end of any other operation, such as ENG_OP_ITEM_REMOVED, leaves the busy flag as it
        // is.
        if (op == ENG_OP_SCAN || op == ENG_OP_CLEAN)
            target.holder->SetBusy(FALSE);
        target.holder->SetStatusText(nullptr);
        const LPARAM low = static_cast<LPARAM>(static_cast<LONG>(value1));
        if (target.holder->IsDirect()) {
            if (target.handler)
                target.handler->OnEnd(op, low);
            return;
        }
        EngEventRecord record = MakeRecord(WM_ENGCB_END, op, value1);
        // The engine's key text lives only for this call: it travels as a copy.
        if (op == ENG_OP_ITEM_REMOVED && low) {
            record.keyText = reinterpret_cast<const wchar_t*>(low);
            record.hasKeyText = true;
        }
        Post(std::move(record));
    });
    return S_OK;
}

HRESULT CVarnolithEngCallBack::OnStatusText(int op, const wchar_t* text)
{
    atl::NoThrow([&] {
        Target target = GetTarget();
        if (!target.holder)
            return;
        // The record carries only the operation. The text waits in the holder, where a later event
        // can replace it before this message is handled.
        target.holder->SetStatusText(text);
        Post(MakeRecord(WM_ENGCB_STATUS, op));
    });
    return S_OK;
}

HRESULT CVarnolithEngCallBack::OnError(int op, int code, INT64)
{
    atl::NoThrow([&] {
        Target target = GetTarget();
        if (!target.holder)
            return;
        // The error code travels as the record's value, which DispatchEvent hands to the handler
        // as its second argument.
        Post(MakeRecord(WM_ENGCB_ERROR, op, code));
    });
    return S_OK;
}

} // namespace varnolith

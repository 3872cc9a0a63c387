#include "core/VarnolithEngCallBack.h"

#include "core/SoftEngHolder.h"
#include "core/ThreadMsgWindow.h"

#include <utility>

namespace varnolith {

CVarnolithEngCallBack::CVarnolithEngCallBack(IVarnolithHandler* handler, CSoftEngHolder* holder)
    : m_handler(handler), m_holder(holder), m_queue(std::make_shared<CEngEventQueue>())
{
    m_queue->SetHandler(handler);
    m_windowHandle = CThreadMsgWindow::CreateHidden(m_queue);
    if (m_windowHandle)
        m_windowThread = ::GetCurrentThreadId();
}

CVarnolithEngCallBack::~CVarnolithEngCallBack()
{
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
    try {
        Target target = GetTarget();
        if (!target.holder)
            return S_OK;
        target.holder->SetBusy(TRUE);
        if (target.holder->IsDirect()) {
            if (target.handler)
                target.handler->OnBegin(op, value1);
            return S_OK;
        }
        EngEventRecord record;
        record.message = WM_ENGCB_BEGIN;
        record.op = op;
        record.value = value1;
        Post(std::move(record));
    } catch (...) {
    }
    return S_OK;
}

HRESULT CVarnolithEngCallBack::OnSoftItem(int op, IVarnolithSoftItem* item)
{
    try {
        Target target = GetTarget();
        if (!target.holder || !target.handler)
            return S_OK;
        if (target.holder->IsDirect()) {
            target.handler->OnSoftItem(op, item);
            return S_OK;
        }
        // The item travels with a reference of its own.
        EngEventRecord record;
        record.message = WM_ENGCB_SOFTITEM;
        record.op = op;
        record.item = item;
        Post(std::move(record));
    } catch (...) {
    }
    return S_OK;
}

HRESULT CVarnolithEngCallBack::OnEnd(int op, INT64 value1, INT64)
{
    try {
        Target target = GetTarget();
        if (!target.holder)
            return S_OK;
        if (op == ENG_OP_SCAN || op == ENG_OP_CLEAN)
            target.holder->SetBusy(FALSE);
        target.holder->SetStatusText(nullptr);
        const LPARAM low = static_cast<LPARAM>(static_cast<LONG>(value1));
        if (target.holder->IsDirect()) {
            if (target.handler)
                target.handler->OnEnd(op, low);
            return S_OK;
        }
        EngEventRecord record;
        record.message = WM_ENGCB_END;
        record.op = op;
        record.value = value1;
        // The engine's key text lives only for this call: it travels as a copy.
        if (op == ENG_OP_ITEM_REMOVED && low) {
            record.keyText = reinterpret_cast<const wchar_t*>(low);
            record.hasKeyText = true;
        }
        Post(std::move(record));
    } catch (...) {
    }
    return S_OK;
}

HRESULT CVarnolithEngCallBack::OnStatusText(int op, const wchar_t* text)
{
    try {
        Target target = GetTarget();
        if (!target.holder)
            return S_OK;
        target.holder->SetStatusText(text);
        EngEventRecord record;
        record.message = WM_ENGCB_STATUS;
        record.op = op;
        Post(std::move(record));
    } catch (...) {
    }
    return S_OK;
}

HRESULT CVarnolithEngCallBack::OnError(int op, int code, INT64)
{
    try {
        Target target = GetTarget();
        if (!target.holder)
            return S_OK;
        EngEventRecord record;
        record.message = WM_ENGCB_ERROR;
        record.op = op;
        record.value = code;
        Post(std::move(record));
    } catch (...) {
    }
    return S_OK;
}

} // namespace varnolith

/*
 * Makes a hidden window on the calling thread and turns the engine event messages it receives into
 * handler calls on that thread. A message only tells which kind of event is due; the content comes
 * from the shared queue. The window ignores a close request until the queue is closed, and its
 * object is deleted once the window is gone.
 */
#include "core/engine/ThreadMsgWindow.h"

#include <new>
#include <utility>

namespace varnolith {

CThreadMsgWindow::CThreadMsgWindow(std::shared_ptr<CEngEventQueue> queue) : m_queue(std::move(queue)) {}

HWND CThreadMsgWindow::CreateHidden(std::shared_ptr<CEngEventQueue> queue)
{
    auto* window = new (std::nothrow) CThreadMsgWindow(std::move(queue));
    if (!window)
        return nullptr;
    const RECT empty = {};
    const HWND hwnd = window->Create(nullptr, empty, nullptr, kStyle, kExStyle);
    if (!hwnd) {
        // m_created is still false, so OnFinalMessage has not deleted the object, even if the
        // window got as far as its last message.
        delete window;
        return nullptr;
    }
    window->m_created = true;
    ::ShowWindow(hwnd, SW_HIDE);
    return hwnd;
}

BOOL CThreadMsgWindow::ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (msg) {
    case WM_ENGCB_BEGIN:
    case WM_ENGCB_SOFTITEM:
    case WM_ENGCB_END:
    case WM_ENGCB_ERROR:
    case WM_ENGCB_STATUS:
        DispatchEvent(msg);
        result = 1;
        return TRUE;
    case WM_ENGCB_OUTER:
        // This message has no record in the queue; its parameters go to the handler as they came.
        if (IVarnolithHandler* handler = m_queue->Handler())
            handler->OnOuterMessage(msg, wParam, lParam);
        result = 1;
        return TRUE;
    case WM_CLOSE:
        // Anyone may post a close; the window goes only once its bridge has.
        if (m_queue->IsClosed())
            ::DestroyWindow(hwnd);
        result = 0;
        return TRUE;
    default:
        return FALSE;
    }
}

void CThreadMsgWindow::DispatchEvent(UINT msg)
{
    // The local record keeps the item and the key text alive for the length of the handler call. A
    // handler that needs them longer must take its own reference or copy.
    EngEventRecord record;
    IVarnolithHandler* handler = nullptr;
    if (!m_queue->Take(msg, record, &handler) || !handler)
        return;
    switch (msg) {
    // Sign-extended from 32 bits: 0x100000005 arrives as 5 and 0xFFFFFFFF as -1.
    case WM_ENGCB_BEGIN:
        // The value travels as the low 32 bits of a message parameter would.
        handler->OnBegin(record.op, static_cast<INT64>(static_cast<LONG>(record.value)));
        break;
    case WM_ENGCB_SOFTITEM:
        handler->OnSoftItem(record.op, record.item.Get());
        break;
    case WM_ENGCB_END:
        handler->OnEnd(record.op, record.hasKeyText
                                      ? reinterpret_cast<LPARAM>(record.keyText.c_str())
                                      : static_cast<LPARAM>(static_cast<LONG>(record.value)));
        break;
    case WM_ENGCB_ERROR:
        handler->OnError(record.op, static_cast<LPARAM>(record.value));
        break;
    case WM_ENGCB_STATUS:
        handler->OnStatus(record.op);
        break;
    }
}

void CThreadMsgWindow::OnFinalMessage(HWND)
{
    if (m_created)
        delete this;
}

} // namespace varnolith

#include "core/ThreadMsgWindow.h"

#include <utility>

namespace varnolith {

CThreadMsgWindow::CThreadMsgWindow(std::shared_ptr<CEngEventQueue> queue) : m_queue(std::move(queue)) {}

bool CThreadMsgWindow::CreateHidden()
{
    const RECT empty = {};
    if (!Create(nullptr, empty, nullptr, kStyle, kExStyle))
        return false;
    ::ShowWindow(m_hWnd, SW_HIDE);
    return true;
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
    EngEventRecord record;
    IVarnolithHandler* handler = nullptr;
    if (!m_queue->Take(msg, record, &handler) || !handler)
        return;
    switch (msg) {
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
    delete this;
}

} // namespace varnolith

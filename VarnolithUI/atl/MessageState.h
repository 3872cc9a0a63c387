#pragma once
// What the window and dialog bases share: the nesting depth of the messages
// a window is handling, so that the object is finished (OnFinalMessage) only
// after the outermost message of a destroyed window has been handled. A
// window may so destroy itself, and be deleted, from inside its own handlers.
//
// Any thread or process may post or send any message to a window it can
// find, WM_NCDESTROY included. The system never posts the messages that
// bind and unbind the object, so a bound window has a hook on its thread
// that blanks them when they come through the queue.
#include "atl/UniqueHandle.h"

#include <windows.h>

namespace atl {

class MessageState {
public:
    // At the window's first message with its object: marks the window as
    // ours and guards its thread's queue. On the window's thread.
    void Bind(HWND hwnd) noexcept;
    // At the window's real WM_NCDESTROY.
    void Unbind(HWND hwnd) noexcept;

    void Enter() noexcept { ++m_depth; }
    // Leaves one message; true when the window was destroyed and this was
    // the outermost message: time for OnFinalMessage.
    bool Leave(UINT msg) noexcept
    {
        if (msg == WM_NCDESTROY)
            m_destroyed = true;
        --m_depth;
        if (m_depth > 0 || !m_destroyed)
            return false;
        m_destroyed = false;
        return true;
    }

private:
    int m_depth = 0;
    bool m_destroyed = false;
    UniqueHook m_queueGuard;
};

// Runs the class's message map. Nothing leaves a window procedure: a
// handler that throws counts as not having handled the message.
template <class T>
BOOL CallMessageMap(T* self, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) noexcept
{
    try {
        return self->ProcessWindowMessage(hwnd, msg, wp, lp, result);
    } catch (...) {
        return FALSE;
    }
}

} // namespace atl

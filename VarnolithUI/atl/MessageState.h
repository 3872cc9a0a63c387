#pragma once
// What the window and dialog bases share: the nesting depth of the messages
// a window is handling, so that the object is finished (OnFinalMessage) only
// after the outermost message of a destroyed window has been handled. A
// window may so destroy itself, and be deleted, from inside its own handlers.
#include <windows.h>

namespace atl {

class MessageState {
public:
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

#pragma once
// What the window and dialog bases share: the guard of a bound window and
// the nesting depth of the messages it is handling, so that the object is
// finished (OnFinalMessage) only after the outermost message of a really
// destroyed window. A window may so destroy itself, and be deleted, from
// inside its own handlers. Which lifecycle messages are believed is
// LifecycleGuard's; which object a window has, WindowBinding's.
#include "atl/LifecycleGuard.h"
#include "atl/WindowBinding.h"

#include <windows.h>

namespace atl {

class MessageState {
public:
    // Right after the object was bound from its creation record, in the
    // window's first message. On the window's thread.
    void Bind(HWND hwnd) noexcept { m_guarded = GuardWindow(hwnd); }
    // After another layer subclassed the window (the framework's).
    void KeepGuardOutermost(HWND hwnd) noexcept
    {
        if (hwnd)
            m_guarded = atl::KeepGuardOutermost(hwnd);
    }
    // At the window's real WM_NCDESTROY.
    void Unbind(HWND hwnd) noexcept
    {
        UnguardWindow(hwnd);
        ReleaseWindowObject(hwnd);
        m_guarded = false;
    }

    // Whether this delivery reaches the object. The guard judged every
    // lifecycle message that passed it; the one that bound the object, or
    // any while no guard stands, is judged here.
    bool Admits(HWND hwnd, UINT msg, bool bindingMessage) const noexcept
    {
        if (!IsLifecycleMessage(msg) || (m_guarded && !bindingMessage))
            return true;
        return IsBelievedLifecycle(hwnd, msg);
    }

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
    bool m_guarded = false;
};

// When a creation call returns: a window that took its record and was
// refused while it was made is gone without a believed end, so its binding
// and guard go here. TRUE then: the object was not finished, its creator
// still owns it.
inline bool SettleCreation(const CreationScope& creation) noexcept
{
    const HWND made = creation.Window();
    if (!made || ::IsWindow(made) || !IsBoundWindow(made))
        return false;
    UnguardWindow(made);
    ReleaseWindowObject(made);
    return true;
}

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

#pragma once
// Which object a window of ours belongs to. The creator leaves a record on
// its own thread for the length of the creation call (CreationScope); the
// window's procedure binds the object from that record at the window's
// first message and finds it here from then on. Nothing a message carries,
// and nothing another process can write into a window (its user data, its
// properties), ever names the object.
#include <windows.h>

namespace atl {

// The creation messages a window still awaits once its object is bound.
// Each is believed once, and only while its creation call runs.
enum : unsigned {
    AWAIT_NCCREATE = 1,
    AWAIT_CREATE = 2,
    AWAIT_INITDIALOG = 4,
};

class CreationScope {
public:
    // kind: one tag per window class of the bases, so that a window is only
    // ever taken for an object of its own class.
    CreationScope(const void* kind, void* object, unsigned awaited) noexcept;
    ~CreationScope();
    CreationScope(const CreationScope&) = delete;
    CreationScope& operator=(const CreationScope&) = delete;

    // The window that took this record; null while none has.
    HWND Window() const noexcept;

private:
    friend struct BindingTable;
    const void* m_kind;
    void* m_object;
    unsigned m_awaited;
    DWORD m_thread;
    HWND m_hwnd = nullptr; // the window that took this record
    bool m_open = false;   // entered in the table
};

// In the window's procedure, on its thread: the object of hwnd. A window
// without one takes it now from the innermost open record of its kind on
// this thread (*bound is set then); null when there is none.
void* FindWindowObject(HWND hwnd, const void* kind, bool* bound) noexcept;

// TRUE once for each creation message the window awaits, while its
// creation record is open; FALSE for any other, and for every later one.
bool TakeCreationMessage(HWND hwnd, UINT msg) noexcept;

// The window has an object of one of the bases.
bool IsBoundWindow(HWND hwnd) noexcept;

// At the window's real end.
void ReleaseWindowObject(HWND hwnd) noexcept;

} // namespace atl

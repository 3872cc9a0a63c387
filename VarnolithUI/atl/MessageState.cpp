#include "atl/MessageState.h"

namespace atl {

namespace {

// The property that marks a window whose object one of the bases keeps.
const wchar_t kBoundProp[] = L"VarnolithWindowObject";

bool IsLifecycleMessage(UINT msg)
{
    switch (msg) {
    case WM_NCCREATE:
    case WM_INITDIALOG:
    case WM_DESTROY:
    case WM_NCDESTROY:
        return true;
    default:
        return false;
    }
}

// The system never posts these to a window; a WM_QUIT addressed to one of
// ours would end its owner's loop.
LRESULT CALLBACK GuardQueue(int code, WPARAM wParam, LPARAM lParam) noexcept
{
    if (code == HC_ACTION) {
        MSG* msg = reinterpret_cast<MSG*>(lParam);
        if (msg && msg->hwnd && (IsLifecycleMessage(msg->message) || msg->message == WM_QUIT) &&
            ::GetPropW(msg->hwnd, kBoundProp))
            msg->message = WM_NULL;
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

void MessageState::Bind(HWND hwnd) noexcept
{
    ::SetPropW(hwnd, kBoundProp, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(1)));
    // Thread-local hooks need no module.
    m_queueGuard.reset(::SetWindowsHookExW(WH_GETMESSAGE, &GuardQueue, nullptr, ::GetCurrentThreadId()));
}

void MessageState::Unbind(HWND hwnd) noexcept
{
    ::RemovePropW(hwnd, kBoundProp);
    m_queueGuard.reset();
}

} // namespace atl

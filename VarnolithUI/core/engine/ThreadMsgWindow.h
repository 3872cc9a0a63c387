#pragma once
// The hidden window through which engine events reach the owner's thread.
// It is made on that thread; its procedure takes each event's record from
// the bridge's queue and calls the owner's handler.
#include "atl/WindowImpl.h"
#include "core/engine/EngEventQueue.h"

#include <memory>

namespace varnolith {

class CThreadMsgWindow : public atl::CWindowImpl<CThreadMsgWindow> {
public:
    static constexpr DWORD kStyle = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    static constexpr DWORD kExStyle = WS_EX_TOOLWINDOW;

    // Makes the hidden window on the calling thread; its object deletes
    // itself after the window's last message. Null when it cannot be made.
    static HWND CreateHidden(std::shared_ptr<CEngEventQueue> queue);
    virtual ~CThreadMsgWindow() = default;

    static const wchar_t* GetWndClassName() { return L"VarnolithThreadMsgWindow"; }
    static UINT GetWndClassStyle() { return CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS; }
    static HBRUSH GetWndBackground() { return reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)); }

    virtual BOOL ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // The object goes with its window.
    virtual void OnFinalMessage(HWND hwnd);

private:
    explicit CThreadMsgWindow(std::shared_ptr<CEngEventQueue> queue);

    // Calls the handler with the record of this message, when there is one.
    void DispatchEvent(UINT msg);

    std::shared_ptr<CEngEventQueue> m_queue;
    bool m_created = false; // a window that fails while being made is deleted by its maker
};

} // namespace varnolith

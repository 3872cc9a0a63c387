#pragma once
// A window class as a small CRTP base. The derived class T gives
//   static const wchar_t* GetWndClassName();
//   BOOL ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT& result);
// (TRUE when it handled the message) and may hide OnFinalMessage(HWND),
// which runs after the window is gone and may delete the object, and
// GetWndClassStyle() / GetWndBackground(), the class style and brush. The
// object is kept in the window from WM_NCCREATE on; messages before it go
// to DefWindowProc. A WM_NCDESTROY or WM_DESTROY posted by anyone never
// reaches the object: only the window's real end finishes it. The class is registered once per process with the
// library's module.
#include "Module.h"
#include "atl/MessageState.h"

#include <windows.h>

namespace atl {

template <class T>
class CWindowImpl {
public:
    HWND m_hWnd = nullptr;

    CWindowImpl() = default;
    CWindowImpl(const CWindowImpl&) = delete;
    CWindowImpl& operator=(const CWindowImpl&) = delete;

    HWND Create(HWND parent, const RECT& rect, const wchar_t* title, DWORD style, DWORD exStyle = 0,
                HMENU menuOrId = nullptr)
    {
        if (!Register())
            return nullptr;
        return ::CreateWindowExW(exStyle, T::GetWndClassName(), title, style, rect.left, rect.top,
                                 rect.right - rect.left, rect.bottom - rect.top, parent, menuOrId,
                                 ModuleInstance(), static_cast<T*>(this));
    }

    BOOL DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }
    BOOL IsWindow() const { return m_hWnd && ::IsWindow(m_hWnd); }

    void OnFinalMessage(HWND) {}
    static UINT GetWndClassStyle() { return 0; }
    static HBRUSH GetWndBackground() { return nullptr; }

    static HINSTANCE ModuleInstance() { return g_hModule ? g_hModule : ::GetModuleHandleW(nullptr); }

    // Registers the class once; later calls answer from the class table.
    static bool Register()
    {
        WNDCLASSEXW existing = {};
        existing.cbSize = sizeof(existing);
        if (::GetClassInfoExW(ModuleInstance(), T::GetWndClassName(), &existing))
            return true;
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof(wc);
        wc.style = T::GetWndClassStyle();
        wc.lpfnWndProc = &CWindowImpl::StartWindowProc;
        wc.hInstance = ModuleInstance();
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = T::GetWndBackground();
        wc.lpszClassName = T::GetWndClassName();
        return ::RegisterClassExW(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }

protected:
    ~CWindowImpl() = default;

private:
    // Nothing thrown leaves the procedure: a message whose handling threw
    // answers 0.
    static LRESULT CALLBACK StartWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept
    {
        try {
            T* self;
            if (msg == WM_NCCREATE) {
                self = static_cast<T*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
                self->m_hWnd = hwnd;
                ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
                self->m_state.Bind(hwnd);
            } else {
                self = reinterpret_cast<T*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
            }
            if (!self)
                return ::DefWindowProcW(hwnd, msg, wp, lp);
            return self->Dispatch(hwnd, msg, wp, lp);
        } catch (...) {
            return 0;
        }
    }

    LRESULT Dispatch(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
    {
        T* self = static_cast<T*>(this);
        m_state.Enter();
        LRESULT result = 0;
        if (!CallMessageMap(self, hwnd, msg, wp, lp, result))
            result = ::DefWindowProcW(hwnd, msg, wp, lp);
        if (msg == WM_NCDESTROY) {
            ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            m_state.Unbind(hwnd);
            m_hWnd = nullptr;
        }
        if (m_state.Leave(msg))
            self->OnFinalMessage(hwnd); // may delete the object
        return result;
    }

    MessageState m_state;
};

} // namespace atl

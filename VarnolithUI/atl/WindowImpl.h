#pragma once
// A window class as a small CRTP base. The derived class T gives
//   static const wchar_t* GetWndClassName();
//   BOOL ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT& result);
// (TRUE when it handled the message) and may hide OnFinalMessage(HWND),
// which runs after the window is gone and may delete the object, and
// GetWndClassStyle() / GetWndBackground(), the class style and brush. The
// object is bound once, at the window's first message, from the record
// Create leaves on its thread (never from a message's parameter); a
// creation or destruction message that the system did not make never
// reaches it, and only the window's real end finishes it
// (atl/LifecycleGuard.h). The class is registered once per process under the
// module that holds this code.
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
        CreationScope creation(Kind(), static_cast<T*>(this), AWAIT_NCCREATE | AWAIT_CREATE);
        const HWND hwnd = ::CreateWindowExW(exStyle, T::GetWndClassName(), title, style, rect.left, rect.top,
                                            rect.right - rect.left, rect.bottom - rect.top, parent, menuOrId,
                                            ClassInstance(), nullptr);
        if (SettleCreation(creation))
            m_hWnd = nullptr;
        return hwnd;
    }

    BOOL DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }
    BOOL IsWindow() const { return m_hWnd && ::IsWindow(m_hWnd); }

    void OnFinalMessage(HWND) {}
    static UINT GetWndClassStyle() { return 0; }
    static HBRUSH GetWndBackground() { return nullptr; }

    static HINSTANCE ModuleInstance() { return g_hModule ? g_hModule : ::GetModuleHandleW(nullptr); }
    // The module holding this copy of the procedure: the class is registered
    // under it, so a second copy of this code in the process (a program that
    // links it beside the loaded library) has a class of its own and never
    // sends the library's windows to its own binding table.
    static HINSTANCE ClassInstance()
    {
        HMODULE module = nullptr;
        if (::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                 reinterpret_cast<LPCWSTR>(&CWindowImpl::StartWindowProc), &module) &&
            module)
            return module;
        return ModuleInstance();
    }

    // Registers the class once; later calls answer from the class table.
    static bool Register()
    {
        WNDCLASSEXW existing = {};
        existing.cbSize = sizeof(existing);
        if (::GetClassInfoExW(ClassInstance(), T::GetWndClassName(), &existing))
            return true;
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof(wc);
        wc.style = T::GetWndClassStyle();
        wc.lpfnWndProc = &CWindowImpl::StartWindowProc;
        wc.hInstance = ClassInstance();
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = T::GetWndBackground();
        wc.lpszClassName = T::GetWndClassName();
        return ::RegisterClassExW(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }

protected:
    ~CWindowImpl() = default;

private:
    // The tag of this class's windows in the binding table.
    static const void* Kind()
    {
        static const char tag = 0;
        return &tag;
    }

    // Nothing thrown leaves the procedure: a message whose handling threw
    // answers 0.
    static LRESULT CALLBACK StartWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept
    {
        try {
            bool bound = false;
            T* self = static_cast<T*>(FindWindowObject(hwnd, Kind(), &bound));
            if (!self)
                return ::DefWindowProcW(hwnd, msg, wp, lp);
            if (bound) {
                self->m_hWnd = hwnd;
                self->m_state.Bind(hwnd);
            }
            return self->Dispatch(hwnd, msg, wp, lp, bound);
        } catch (...) {
            return 0;
        }
    }

    LRESULT Dispatch(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, bool bindingMessage)
    {
        // Made up by someone else: answered here, seen by nobody.
        if (!m_state.Admits(hwnd, msg, bindingMessage))
            return 0;
        T* self = static_cast<T*>(this);
        m_state.Enter();
        LRESULT result = 0;
        if (!CallMessageMap(self, hwnd, msg, wp, lp, result))
            result = ::DefWindowProcW(hwnd, msg, wp, lp);
        if (msg == WM_NCDESTROY) {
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

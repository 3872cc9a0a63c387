#pragma once
// A dialog over a template of the library's module, as a small CRTP base.
// The derived class T gives
//   BOOL ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT& result);
// (TRUE when it handled the message; result is what the message answers)
// and may hide OnFinalMessage(HWND), which runs once a modeless dialog is
// gone, after its outermost message, and may delete the object. The object
// is bound once, at the dialog's first message, from the record DoModal or
// Create leaves on its thread (never from a message's parameter); earlier
// messages get the default handling. Only the real WM_INITDIALOG reaches
// the object, and only the dialog's real end finishes it
// (atl/LifecycleGuard.h).
#include "Module.h"
#include "atl/MessageState.h"

#include <windows.h>

namespace atl {

template <class T>
class CDialogImpl {
public:
    HWND m_hWnd = nullptr;

    explicit CDialogImpl(UINT templateId) : m_templateId(templateId) {}
    CDialogImpl(const CDialogImpl&) = delete;
    CDialogImpl& operator=(const CDialogImpl&) = delete;

    UINT TemplateId() const { return m_templateId; }
    bool IsModal() const { return m_modal; }

    // Runs the dialog modally over owner (the active window when null);
    // the result is the value given to EndDialog, -1 when it could not be made.
    INT_PTR DoModal(HWND owner = nullptr)
    {
        m_modal = true;
        CreationScope creation(Kind(), static_cast<T*>(this), AWAIT_INITDIALOG);
        const INT_PTR result = ::DialogBoxParamW(ModuleInstance(), MAKEINTRESOURCEW(m_templateId),
                                                 owner ? owner : ::GetActiveWindow(), &CDialogImpl::StartDialogProc, 0);
        if (SettleCreation(creation))
            m_hWnd = nullptr;
        return result;
    }

    // A modeless dialog; null when it could not be made.
    HWND Create(HWND owner = nullptr)
    {
        m_modal = false;
        CreationScope creation(Kind(), static_cast<T*>(this), AWAIT_INITDIALOG);
        const HWND hwnd = ::CreateDialogParamW(ModuleInstance(), MAKEINTRESOURCEW(m_templateId),
                                               owner ? owner : ::GetActiveWindow(), &CDialogImpl::StartDialogProc, 0);
        if (SettleCreation(creation))
            m_hWnd = nullptr;
        return hwnd;
    }

    BOOL EndDialog(INT_PTR result) { return m_hWnd ? ::EndDialog(m_hWnd, result) : FALSE; }
    BOOL DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }
    BOOL IsWindow() const { return m_hWnd && ::IsWindow(m_hWnd); }

    // Centres the dialog on center (the owner when null), kept inside the
    // work area of that monitor.
    BOOL CenterWindow(HWND center = nullptr)
    {
        if (!m_hWnd)
            return FALSE;
        if (!center)
            center = ::GetWindow(m_hWnd, GW_OWNER);
        RECT self{}, area{};
        ::GetWindowRect(m_hWnd, &self);
        HMONITOR monitor = ::MonitorFromWindow(center ? center : m_hWnd, MONITOR_DEFAULTTONEAREST);
        MONITORINFO mi = {};
        mi.cbSize = sizeof(mi);
        ::GetMonitorInfoW(monitor, &mi);
        area = mi.rcWork;
        RECT around = area;
        if (center && ::IsWindowVisible(center) && !::IsIconic(center))
            ::GetWindowRect(center, &around);
        long w = self.right - self.left, h = self.bottom - self.top;
        long x = around.left + ((around.right - around.left) - w) / 2;
        long y = around.top + ((around.bottom - around.top) - h) / 2;
        if (x + w > area.right)
            x = area.right - w;
        if (x < area.left)
            x = area.left;
        if (y + h > area.bottom)
            y = area.bottom - h;
        if (y < area.top)
            y = area.top;
        return ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    void OnFinalMessage(HWND) {}

    static HINSTANCE ModuleInstance() { return g_hModule ? g_hModule : ::GetModuleHandleW(nullptr); }

protected:
    ~CDialogImpl() = default;

    // After another layer (the framework) subclassed the dialog: the
    // guard of its lifecycle messages stays the outermost.
    void KeepGuardOutermost() noexcept { m_state.KeepGuardOutermost(m_hWnd); }

private:
    // The tag of this class's dialogs in the binding table.
    static const void* Kind()
    {
        static const char tag = 0;
        return &tag;
    }

    // Nothing thrown leaves the procedure: a message whose handling threw
    // counts as not handled.
    static INT_PTR CALLBACK StartDialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept
    {
        try {
            bool bound = false;
            T* self = static_cast<T*>(FindWindowObject(hwnd, Kind(), &bound));
            if (!self)
                return FALSE;
            if (bound) {
                self->m_hWnd = hwnd;
                self->m_state.Bind(hwnd);
            }
            return self->Dispatch(hwnd, msg, wp, lp, bound);
        } catch (...) {
            return FALSE;
        }
    }

    // Messages whose answer is the procedure's result itself rather than
    // DWLP_MSGRESULT.
    static bool AnswersDirectly(UINT msg)
    {
        switch (msg) {
        case WM_INITDIALOG:
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
        case WM_COMPAREITEM:
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM:
        case WM_QUERYDRAGICON:
            return true;
        default:
            return false;
        }
    }

    INT_PTR Dispatch(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, bool bindingMessage)
    {
        // Made up by someone else: answered here (0), so that not even the
        // dialog manager's default handling sees it.
        if (!m_state.Admits(hwnd, msg, bindingMessage)) {
            if (!AnswersDirectly(msg))
                ::SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, 0);
            return TRUE;
        }
        T* self = static_cast<T*>(this);
        m_state.Enter();
        LRESULT result = 0;
        INT_PTR answer = FALSE;
        if (CallMessageMap(self, hwnd, msg, wp, lp, result)) {
            if (AnswersDirectly(msg)) {
                answer = static_cast<INT_PTR>(result);
            } else {
                ::SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, result);
                answer = TRUE;
            }
        }
        if (msg == WM_NCDESTROY) {
            m_state.Unbind(hwnd);
            m_hWnd = nullptr;
        }
        bool finished = m_state.Leave(msg);
        if (finished && !m_modal)
            self->OnFinalMessage(hwnd); // may delete the object
        return answer;
    }

    UINT m_templateId;
    bool m_modal = false;
    MessageState m_state;
};

} // namespace atl

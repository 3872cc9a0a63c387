#pragma once
// Answering one of the page's modal dialogs from inside the page's modal
// loop, through the framework's ready hook.
#include "FrameworkKit.h"
#include "SuiteTest.h"

#include <functional>
#include <string>

namespace vntest {

// Answers the first window the framework builds from xmlName (by file name)
// from its ready hook, inside the page's modal loop. A thread timer closes
// any dialog of the thread that never became ready, so no test hangs there.
class ModalScript {
public:
    using Script = std::function<void(HWND, PvNode)>;

    ModalScript(const wchar_t* xmlName, Script script) : m_name(Lower(std::wstring(L"\\") + xmlName)),
                                                         m_script(std::move(script))
    {
        s_current = this;
        PvTest_SetReadyHook(&ModalScript::OnReady, this);
        m_timer = ::SetTimer(nullptr, 0, 15000, &ModalScript::Watchdog);
    }
    ~ModalScript()
    {
        ::KillTimer(nullptr, m_timer);
        PvTest_SetReadyHook(nullptr, nullptr);
        s_current = nullptr;
    }
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    bool Ran() const { return m_dialog != nullptr; }
    bool TimedOut() const { return m_timedOut; }
    HWND Dialog() const { return m_dialog; }

private:
    static void __stdcall OnReady(HWND hwnd, const wchar_t* xmlPath, void* self)
    {
        auto* script = static_cast<ModalScript*>(self);
        const std::wstring path = Lower(xmlPath ? xmlPath : L"");
        const std::wstring& name = script->m_name;
        if (script->m_dialog || path.size() < name.size() ||
            path.compare(path.size() - name.size(), name.size(), name) != 0)
            return;
        script->m_dialog = hwnd;
        script->m_script(hwnd, PvTest_TreeOf(hwnd));
    }
    static BOOL CALLBACK CloseDialog(HWND hwnd, LPARAM)
    {
        wchar_t cls[16] = {};
        if (::GetClassNameW(hwnd, cls, ARRAYSIZE(cls)) && wcscmp(cls, L"#32770") == 0)
            ::PostMessageW(hwnd, WM_CLOSE, 0, 0);
        return TRUE;
    }
    static void CALLBACK Watchdog(HWND, UINT, UINT_PTR, DWORD)
    {
        if (!s_current)
            return;
        s_current->m_timedOut = true;
        ::EnumThreadWindows(::GetCurrentThreadId(), &ModalScript::CloseDialog, 0);
    }

    static ModalScript* s_current;
    std::wstring m_name;
    Script m_script;
    UINT_PTR m_timer = 0;
    HWND m_dialog = nullptr;
    bool m_timedOut = false;
};

inline ModalScript* ModalScript::s_current = nullptr;

} // namespace vntest

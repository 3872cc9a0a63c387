#include "WindowFinder.h"

#include <vector>

namespace vntest {

namespace {

struct FindState {
    DWORD pid;
    const wchar_t* caption;
    bool shown; // only a window that is shown counts
    HWND found;
};

BOOL CALLBACK FindTopLevel(HWND hwnd, LPARAM param)
{
    auto* state = reinterpret_cast<FindState*>(param);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hwnd, &pid);
    if (pid != state->pid)
        return TRUE;
    wchar_t text[256] = {};
    ::GetWindowTextW(hwnd, text, ARRAYSIZE(text));
    if (std::wstring(text) != state->caption)
        return TRUE;
    if (state->shown && !::IsWindowVisible(hwnd))
        return TRUE;
    state->found = hwnd;
    return FALSE;
}

BOOL CALLBACK CollectStaticText(HWND hwnd, LPARAM param)
{
    wchar_t cls[32] = {};
    ::GetClassNameW(hwnd, cls, ARRAYSIZE(cls));
    if (::lstrcmpiW(cls, L"Static") != 0)
        return TRUE;
    int n = ::GetWindowTextLengthW(hwnd);
    std::vector<wchar_t> text(static_cast<size_t>(n) + 1, L'\0');
    ::GetWindowTextW(hwnd, text.data(), n + 1);
    auto* longest = reinterpret_cast<std::wstring*>(param);
    if (static_cast<size_t>(n) > longest->size())
        longest->assign(text.data(), static_cast<size_t>(n));
    return TRUE;
}

HWND WaitForTopLevel(DWORD pid, const wchar_t* caption, bool shown, DWORD timeoutMs)
{
    DWORD start = ::GetTickCount();
    for (;;) {
        FindState state = {pid, caption, shown, nullptr};
        ::EnumWindows(FindTopLevel, reinterpret_cast<LPARAM>(&state));
        if (state.found)
            return state.found;
        if (::GetTickCount() - start > timeoutMs)
            return nullptr;
        ::Sleep(50);
    }
}

} // namespace

HWND WaitForProcessWindow(DWORD pid, const wchar_t* caption, DWORD timeoutMs)
{
    return WaitForTopLevel(pid, caption, false, timeoutMs);
}

HWND WaitForProcessDialog(DWORD pid, const wchar_t* caption, DWORD timeoutMs)
{
    return WaitForTopLevel(pid, caption, true, timeoutMs);
}

std::wstring MessageBoxText(HWND box)
{
    std::wstring longest;
    ::EnumChildWindows(box, CollectStaticText, reinterpret_cast<LPARAM>(&longest));
    return longest;
}

bool HasDialogButton(HWND box, int id)
{
    return ::GetDlgItem(box, id) != nullptr;
}

bool PressDialogButton(HWND box, int id)
{
    HWND button = ::GetDlgItem(box, id);
    if (!button)
        return false;
    return ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button)) != FALSE;
}

} // namespace vntest

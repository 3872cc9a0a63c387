#include "atl/LifecycleGuard.h"

#include "atl/CritSec.h"
#include "atl/UniqueHandle.h"
#include "atl/WindowBinding.h"

#include <commctrl.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace atl {

namespace {

const UINT_PTR kGuardId = 0x564E4C47; // one guard per window

struct ThreadGuard {
    UniqueHook queueHook;
    UniqueHook cbtHook;
    std::vector<HWND> windows;    // guarded, of this thread
    std::vector<HWND> destroying; // DestroyWindow has begun for these
};

struct GuardTable {
    CritSec cs;
    std::map<DWORD, ThreadGuard> threads;

    static GuardTable& Get()
    {
        static GuardTable table;
        return table;
    }
    // The calling thread's record, under cs; null when it has none.
    ThreadGuard* ThisThread()
    {
        auto it = threads.find(::GetCurrentThreadId());
        return it == threads.end() ? nullptr : &it->second;
    }
};

void Erase(std::vector<HWND>& windows, HWND hwnd)
{
    windows.erase(std::remove(windows.begin(), windows.end(), hwnd), windows.end());
}

bool IsCreationMessage(UINT msg)
{
    return msg == WM_NCCREATE || msg == WM_CREATE || msg == WM_INITDIALOG;
}

// The system never posts a lifecycle message; a WM_QUIT addressed to one
// of our windows would end its owner's loop.
LRESULT CALLBACK QueueHook(int code, WPARAM wParam, LPARAM lParam) noexcept
{
    if (code == HC_ACTION) {
        MSG* msg = reinterpret_cast<MSG*>(lParam);
        if (msg && msg->hwnd && (IsLifecycleMessage(msg->message) || msg->message == WM_QUIT) &&
            IsBoundWindow(msg->hwnd))
            msg->message = WM_NULL;
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

void MarkDestroying(HWND hwnd) noexcept
{
    GuardTable& table = GuardTable::Get();
    CritSecLock lock(table.cs);
    ThreadGuard* thread = table.ThisThread();
    if (!thread)
        return;
    std::vector<HWND>& marks = thread->destroying;
    // Windows whose destruction is over are handles no more.
    marks.erase(std::remove_if(marks.begin(), marks.end(), [](HWND w) { return !::IsWindow(w); }), marks.end());
    try {
        marks.push_back(hwnd);
    } catch (...) {
        // Unmarked: the window's end is not believed, its object stays.
    }
}

// Sees each DestroyWindow of the thread before it goes on; one that a hook
// further down the chain refuses marks nothing.
LRESULT CALLBACK CbtHook(int code, WPARAM wParam, LPARAM lParam) noexcept
{
    const LRESULT result = ::CallNextHookEx(nullptr, code, wParam, lParam);
    if (code == HCBT_DESTROYWND && result == 0)
        MarkDestroying(reinterpret_cast<HWND>(wParam));
    return result;
}

bool IsBeingDestroyed(HWND hwnd) noexcept
{
    std::vector<HWND> marks;
    {
        GuardTable& table = GuardTable::Get();
        CritSecLock lock(table.cs);
        ThreadGuard* thread = table.ThisThread();
        // Without the hook nothing tells a real end apart: believe it
        // rather than keep an object whose window may be gone.
        if (!thread || !thread->cbtHook)
            return true;
        try {
            marks = thread->destroying;
        } catch (...) {
            return true;
        }
    }
    // A child goes with its parent and has no DestroyWindow of its own.
    const HWND desktop = ::GetDesktopWindow();
    for (HWND w = hwnd; w && w != desktop; w = ::GetAncestor(w, GA_PARENT)) {
        if (std::find(marks.begin(), marks.end(), w) != marks.end())
            return true;
    }
    return false;
}

LRESULT CALLBACK GuardProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) noexcept
{
    if (IsLifecycleMessage(msg) && !IsBelievedLifecycle(hwnd, msg))
        return 0;
    const LRESULT result = ::DefSubclassProc(hwnd, msg, wParam, lParam);
    if (msg == WM_NCDESTROY)
        ::RemoveWindowSubclass(hwnd, &GuardProc, kGuardId);
    return result;
}

} // namespace

bool IsLifecycleMessage(UINT msg)
{
    return IsCreationMessage(msg) || msg == WM_DESTROY || msg == WM_NCDESTROY;
}

bool IsBelievedLifecycle(HWND hwnd, UINT msg) noexcept
{
    if (IsCreationMessage(msg))
        return TakeCreationMessage(hwnd, msg);
    if (msg == WM_DESTROY || msg == WM_NCDESTROY)
        return IsBeingDestroyed(hwnd);
    return true;
}

bool GuardWindow(HWND hwnd) noexcept
{
    {
        GuardTable& table = GuardTable::Get();
        CritSecLock lock(table.cs);
        try {
            ThreadGuard& thread = table.threads[::GetCurrentThreadId()];
            if (thread.windows.empty()) {
                // Thread-local hooks need no module.
                const DWORD id = ::GetCurrentThreadId();
                thread.queueHook.reset(::SetWindowsHookExW(WH_GETMESSAGE, &QueueHook, nullptr, id));
                thread.cbtHook.reset(::SetWindowsHookExW(WH_CBT, &CbtHook, nullptr, id));
            }
            if (std::find(thread.windows.begin(), thread.windows.end(), hwnd) == thread.windows.end())
                thread.windows.push_back(hwnd);
        } catch (...) {
            return false;
        }
    }
    return ::SetWindowSubclass(hwnd, &GuardProc, kGuardId, 0) != FALSE;
}

bool KeepGuardOutermost(HWND hwnd) noexcept
{
    // The last subclass set is the first called.
    ::RemoveWindowSubclass(hwnd, &GuardProc, kGuardId);
    return ::SetWindowSubclass(hwnd, &GuardProc, kGuardId, 0) != FALSE;
}

void UnguardWindow(HWND hwnd) noexcept
{
    ::RemoveWindowSubclass(hwnd, &GuardProc, kGuardId);
    ThreadGuard gone; // unhooked outside the lock
    {
        GuardTable& table = GuardTable::Get();
        CritSecLock lock(table.cs);
        ThreadGuard* thread = table.ThisThread();
        if (!thread)
            return;
        Erase(thread->destroying, hwnd);
        Erase(thread->windows, hwnd);
        if (!thread->windows.empty())
            return;
        gone = std::move(*thread);
        table.threads.erase(::GetCurrentThreadId());
    }
}

} // namespace atl

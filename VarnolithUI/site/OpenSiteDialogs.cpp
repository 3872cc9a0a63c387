/*
 * Keeps the open frame dialogs of the process in one locked list, so that those of the calling
 * thread can be ended together. New windows go to the end, which is why walking the list backwards
 * meets the innermost first.
 */
#include "site/OpenSiteDialogs.h"

#include "atl/CritSec.h"

#include <algorithm>
#include <vector>

namespace varnolith {

namespace {

// Innermost last; a frame dialog may run on any thread.
struct OpenDialogs {
    atl::CritSec lock;
    std::vector<HWND> windows;
};

OpenDialogs& Open()
{
    static OpenDialogs open;
    return open;
}

} // namespace

void NoteOpenSiteDialog(HWND hwnd)
{
    OpenDialogs& open = Open();
    atl::CritSecLock hold(open.lock);
    open.windows.push_back(hwnd);
}

void ForgetOpenSiteDialog(HWND hwnd)
{
    OpenDialogs& open = Open();
    atl::CritSecLock hold(open.lock);
    auto it = std::find(open.windows.begin(), open.windows.end(), hwnd);
    if (it != open.windows.end())
        open.windows.erase(it);
}

// Dialogs of other threads are left alone. A handle whose window has gone meanwhile is passed over
// too, as its thread id comes back as 0.
void CancelOpenSiteDialogs()
{
    std::vector<HWND> windows;
    {
        OpenDialogs& open = Open();
        atl::CritSecLock hold(open.lock);
        windows = open.windows;
    }
    // Ended outside the lock: EndDialog may send messages.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (::GetWindowThreadProcessId(*it, nullptr) == ::GetCurrentThreadId())
            ::EndDialog(*it, IDCANCEL);
}

} // namespace varnolith

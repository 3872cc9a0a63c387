#include "Redraw.h"

#include "Store.h"
#include "atl/UniqueHandle.h"

#include <map>

namespace pv {

namespace {

using UniqueRegion = atl::UniqueHandle<atl::GdiTraits<HRGN>>;

// What one window has to draw again, and the thread timer that hands it over.
struct Pending {
    UniqueRegion area;
    UINT_PTR timer = 0;
    DWORD due = 0; // tick count
};

std::map<HWND, Pending>& PendingDraws()
{
    static std::map<HWND, Pending> pending;
    return pending;
}

void CALLBACK OnDrawDue(HWND, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(nullptr, id);
    HWND hwnd = nullptr;
    UniqueRegion area;
    {
        Lock lock;
        for (auto it = PendingDraws().begin(); it != PendingDraws().end(); ++it) {
            if (it->second.timer == id) {
                hwnd = it->first;
                area = std::move(it->second.area);
                PendingDraws().erase(it);
                break;
            }
        }
    }
    if (hwnd && area && ::IsWindow(hwnd))
        ::InvalidateRgn(hwnd, area.get(), FALSE);
}

} // namespace

void DrawAgain(HWND hwnd, const RECT& area, DWORD ms)
{
    if (!hwnd || ::IsRectEmpty(&area))
        return;
    if (::GetWindowThreadProcessId(hwnd, nullptr) != ::GetCurrentThreadId()) {
        ::InvalidateRect(hwnd, &area, FALSE);
        return;
    }
    const DWORD now = ::GetTickCount();
    UniqueRegion piece(::CreateRectRgnIndirect(&area));
    Lock lock;
    Pending& pending = PendingDraws()[hwnd];
    if (!pending.area)
        pending.area = std::move(piece);
    else if (piece)
        ::CombineRgn(pending.area.get(), pending.area.get(), piece.get(), RGN_OR);
    // Armed once per frame; only a nearer time (a movie's frame) arms it again.
    if (pending.timer && static_cast<LONG>(now + ms - pending.due) >= 0)
        return;
    const UINT_PTR timer = ::SetTimer(nullptr, pending.timer, ms, &OnDrawDue);
    if (!timer) {
        ::InvalidateRgn(hwnd, pending.area.get(), FALSE);
        PendingDraws().erase(hwnd);
        return;
    }
    pending.timer = timer;
    pending.due = now + ms;
}

} // namespace pv

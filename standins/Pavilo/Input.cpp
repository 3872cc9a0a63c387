#include "Input.h"

#include "Events.h"
#include "Scroll.h"
#include "Store.h"
#include "Window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <climits>

namespace pv {

namespace {

using namespace PaviloUI;

bool TakesHits(const Node* n)
{
    return (n->style & SITE_STYLE_VISIBLE) && !(n->style & SITE_STYLE_DISABLED) && n->kind != Kind::ClassInfo;
}

Node* Hit(Node* n, POINT pt, const RECT& clip)
{
    if (!TakesHits(n))
        return nullptr;
    const bool inside = ::PtInRect(&clip, pt) && ::PtInRect(&n->rect, pt);
    RECT childClip = clip;
    if (n->kind == Kind::List) {
        // A list paints only the rows inside it, its bar over them.
        if (!inside)
            return nullptr;
        ScrollBar bar;
        if (ScrollBarOf(n, &bar) && ::PtInRect(&bar.track, pt))
            return n;
        ::IntersectRect(&childClip, &clip, &n->rect);
    }
    for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) {
        if (Node* h = Hit(*it, pt, childClip))
            return h;
    }
    return inside ? n : nullptr;
}

Node* Alive(Node* n)
{
    return n ? LiveNode(n) : nullptr;
}

void Repaint(HWND hwnd, Node* n)
{
    if ((n = Alive(n)) != nullptr)
        ::InvalidateRect(hwnd, &n->rect, FALSE);
}

POINT PointOf(LPARAM lp)
{
    return POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
}

// The list under pt that can scroll, from the element hit upwards.
Node* ScrollableAt(Node* root, POINT pt)
{
    for (Node* n = HitTest(root, pt); n; n = n->parent) {
        if (n->kind == Kind::List && MaxScroll(n) > 0)
            return n;
    }
    return nullptr;
}

void ScrollByWheel(HWND hwnd, Node* list, int delta)
{
    if (ScrollBy(list, -static_cast<long>(delta) * kWheelStep / WHEEL_DELTA) && hwnd)
        ::InvalidateRect(hwnd, &list->rect, FALSE);
}

void FindDefault(Node* n, Node** found)
{
    if (!TakesHits(n))
        return;
    const std::wstring* mark = n->desc.element ? n->desc.element->Attr(L"default") : nullptr;
    if (mark && (*mark == L"1" || *mark == L"true"))
        *found = n;
    for (Node* c : n->children)
        FindDefault(c, found);
}

LRESULT ButtonDown(WindowObject* window, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    InputState& st = window->Input();
    const POINT pt = PointOf(lp);
    Node* hit = HitTest(window->Root(), pt);
    ScrollBar bar;
    if (hit && hit->kind == Kind::List && ScrollBarOf(hit, &bar) && ::PtInRect(&bar.track, pt)) {
        if (::PtInRect(&bar.thumb, pt)) {
            st.dragged = hit;
            st.grab = pt.y - bar.thumb.top;
            ::SetCapture(hwnd);
        } else {
            // A click on the track pages towards it.
            const long page = hit->rect.bottom - hit->rect.top;
            ScrollBy(hit, pt.y < bar.thumb.top ? -page : page);
        }
        ::InvalidateRect(hwnd, &hit->rect, FALSE);
    } else {
        Repaint(hwnd, st.hot);
        st.pressed = hit;
        st.hot = hit;
        if (hit) {
            ::SetCapture(hwnd);
            Repaint(hwnd, hit);
        }
    }
    return ::DefSubclassProc(hwnd, msg, wp, lp);
}

LRESULT ButtonUp(WindowObject* window, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    InputState& st = window->Input();
    if (Node* list = Alive(std::exchange(st.dragged, nullptr))) {
        Repaint(hwnd, list);
        if (::GetCapture() == hwnd)
            ::ReleaseCapture();
        return ::DefSubclassProc(hwnd, msg, wp, lp);
    }
    Node* target = Alive(std::exchange(st.pressed, nullptr));
    if (::GetCapture() == hwnd)
        ::ReleaseCapture();
    Node* hit = HitTest(window->Root(), PointOf(lp));
    st.hot = hit;
    Repaint(hwnd, target);
    Repaint(hwnd, hit);
    const LRESULT result = ::DefSubclassProc(hwnd, msg, wp, lp);
    // Down and up on the same element make a click; the click comes last,
    // since it may close the window.
    if (target && hit == target)
        ClickNode(target, false);
    return result;
}

LRESULT MouseMove(WindowObject* window, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    InputState& st = window->Input();
    const POINT pt = PointOf(lp);
    if (Node* list = Alive(st.dragged)) {
        if (ScrollTo(list, OffsetForThumb(list, pt.y - st.grab)))
            ::InvalidateRect(hwnd, &list->rect, FALSE);
        return ::DefSubclassProc(hwnd, msg, wp, lp);
    }
    Node* hit = HitTest(window->Root(), pt);
    if (hit != st.hot) {
        Repaint(hwnd, st.hot);
        Repaint(hwnd, hit);
        st.hot = hit;
    }
    if (!st.leaveAsked) {
        TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, hwnd, 0};
        st.leaveAsked = ::TrackMouseEvent(&track) != FALSE;
    }
    return ::DefSubclassProc(hwnd, msg, wp, lp);
}

LRESULT Wheel(WindowObject* window, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    InputState& st = window->Input();
    const int delta = GET_WHEEL_DELTA_WPARAM(wp);
    POINT pt = PointOf(lp); // screen coordinates
    ::ScreenToClient(hwnd, &pt);
    st.wheelOpen = true;
    st.wheelTaken = false;
    st.wheelDelta = delta;
    // Keeps the window object while its own procedure runs.
    window->AddRef();
    const LRESULT result = ::DefSubclassProc(hwnd, msg, wp, lp);
    const bool taken = st.wheelTaken;
    st.wheelOpen = false;
    // A wheel the window left unanswered scrolls the list under the pointer.
    if (!taken && result == 0 && window->Hwnd() == hwnd) {
        if (Node* list = ScrollableAt(window->Root(), pt))
            ScrollByWheel(hwnd, list, delta);
    }
    window->Release();
    return result;
}

LRESULT SetCursorFor(WindowObject* window, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (reinterpret_cast<HWND>(wp) == hwnd && LOWORD(lp) == HTCLIENT) {
        POINT pt{};
        ::GetCursorPos(&pt);
        ::ScreenToClient(hwnd, &pt);
        for (Node* n = HitTest(window->Root(), pt); n; n = n->parent) {
            if (n->cursor) {
                ::SetCursor(n->cursor);
                return TRUE;
            }
        }
    }
    return ::DefSubclassProc(hwnd, msg, wp, lp);
}

LRESULT KeyDown(WindowObject* window, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    const bool repeat = (lp & (1L << 30)) != 0;
    if (wp == VK_ESCAPE) {
        if (!repeat)
            ::PostMessageW(hwnd, WM_CLOSE, 0, 0);
        return 0;
    }
    if (wp == VK_RETURN) {
        if (Node* element = repeat ? nullptr : DefaultElement(window->Root()))
            ClickNode(element, false); // last: it may close the window
        return 0;
    }
    return ::DefSubclassProc(hwnd, msg, wp, lp);
}

} // namespace

Node* HitTest(Node* root, POINT pt)
{
    const RECT everywhere{LONG_MIN / 2, LONG_MIN / 2, LONG_MAX / 2, LONG_MAX / 2};
    return root ? Hit(root, pt, everywhere) : nullptr;
}

Look StateOf(Node* node)
{
    WindowObject* window = node->Window();
    if (!window)
        return Look::Normal;
    const InputState& st = window->Input();
    if (st.pressed)
        return st.pressed == node && st.hot == node ? Look::Pressed : Look::Normal;
    return st.hot == node ? Look::Hover : Look::Normal;
}

Node* DefaultElement(Node* root)
{
    Node* found = nullptr;
    if (root)
        FindDefault(root, &found);
    return found;
}

bool IsInputMessage(UINT msg)
{
    switch (msg) {
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
    case WM_SETCURSOR:
    case WM_MOUSEWHEEL:
    case WM_GETDLGCODE:
    case WM_KEYDOWN:
        return true;
    default:
        return false;
    }
}

LRESULT HandleInput(WindowObject* window, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    InputState& st = window->Input();
    switch (msg) {
    case WM_MOUSEMOVE:
        return MouseMove(window, hwnd, msg, wp, lp);
    case WM_MOUSELEAVE:
        st.leaveAsked = false;
        Repaint(hwnd, st.hot);
        st.hot = nullptr;
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: // a quick second click is a click too
        return ButtonDown(window, hwnd, msg, wp, lp);
    case WM_LBUTTONUP:
        return ButtonUp(window, hwnd, msg, wp, lp);
    case WM_CAPTURECHANGED:
        // Taken by another window: the press and the drag are over.
        if (reinterpret_cast<HWND>(lp) != hwnd) {
            Repaint(hwnd, std::exchange(st.pressed, nullptr));
            Repaint(hwnd, std::exchange(st.dragged, nullptr));
        }
        break;
    case WM_SETCURSOR:
        return SetCursorFor(window, hwnd, msg, wp, lp);
    case WM_MOUSEWHEEL:
        return Wheel(window, hwnd, msg, wp, lp);
    case WM_GETDLGCODE:
        // Esc and Enter come to the window as keys, not as a dialog's
        // IDCANCEL and IDOK (the wParam of the key's query is its code).
        if (wp == VK_ESCAPE || wp == VK_RETURN)
            return ::DefSubclassProc(hwnd, msg, wp, lp) | DLGC_WANTMESSAGE;
        break;
    case WM_KEYDOWN:
        return KeyDown(window, hwnd, msg, wp, lp);
    default:
        break;
    }
    return ::DefSubclassProc(hwnd, msg, wp, lp);
}

void WheelFromWindow(Node* list)
{
    WindowObject* window = list->Window();
    if (!window)
        return;
    InputState& st = window->Input();
    if (!st.wheelOpen || st.wheelTaken)
        return;
    st.wheelTaken = true;
    ScrollByWheel(window->Hwnd(), list, st.wheelDelta);
}

} // namespace pv

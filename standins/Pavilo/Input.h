#pragma once
// What a person does to a window with a tree: the pointer (hit-testing,
// button down and up with capture, hover, cursors, the wheel, scroll bars)
// and the keys Esc and Enter. A click made here goes through ClickNode, as
// the test interface's clicks do.
#include "Node.h"

#include <windows.h>

namespace pv {

class WindowObject;

// A window's pointer state. Elements are held weakly: each use checks that
// the element still lives, since the library removes rows at any time.
struct InputState {
    Node* hot = nullptr;      // under the pointer
    Node* pressed = nullptr;  // the button went down on it; capture held
    Node* dragged = nullptr;  // a list whose scroll thumb is held
    long grab = 0;            // the pointer's distance from the thumb's top
    bool leaveAsked = false;  // WM_MOUSELEAVE requested
    // The wheel message the window is handling, for a list's OnMouseWheel.
    bool wheelOpen = false;
    bool wheelTaken = false;
    int wheelDelta = 0;
};

// The topmost visible, enabled element under pt (the window's client
// coordinates), in the order the tree paints; null when there is none.
// A disabled or hidden element and everything in it take no hit; a list's
// rows count only inside the list, and its scroll bar is the list's.
Node* HitTest(Node* root, POINT pt);

// How an element is drawn now.
enum class Look { Normal, Hover, Pressed };
Look StateOf(Node* node);

// The element Enter clicks: the last one in paint order that the window
// file marks default="1" and that is shown and enabled; null when none.
Node* DefaultElement(Node* root);

// Whether msg is one HandleInput takes.
bool IsInputMessage(UINT msg);
// Handles one input message of window (subclassed hwnd); the window's own
// procedure gets it too (through DefSubclassProc) unless the stand-in
// answers it alone. Nothing of window is used after a click was delivered:
// the click may close the window.
LRESULT HandleInput(WindowObject* window, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// A list's OnMouseWheel: scrolls it by the wheel message its window is
// handling, if any.
void WheelFromWindow(Node* list);

} // namespace pv

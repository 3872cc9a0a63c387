#pragma once
// Lists whose rows do not fit their view scroll: the rows move up by the
// list's scroll offset, and a scroll bar at the list's right edge shows and
// moves the offset (wheel, track clicks, thumb drags).
#include "Node.h"

namespace pv {

struct ScrollBar {
    RECT track; // the bar's whole height, inside the list at its right edge
    RECT thumb; // the part that stands for the rows in view
};

// The rows' extent from the list's top when nothing is scrolled.
long ContentHeight(const Node* list);
// How far the list can scroll: 0 when its rows fit.
long MaxScroll(const Node* list);
// The list's bar; false when its rows fit and it has none.
bool ScrollBarOf(const Node* list, ScrollBar* bar);
// Moves the rows so the list shows from offset (kept within 0..MaxScroll);
// true when they moved.
bool ScrollTo(Node* list, long offset);
bool ScrollBy(Node* list, long delta);
// The offset that puts the thumb's top at thumbTop (a drag).
long OffsetForThumb(const Node* list, long thumbTop);

// Pixels one notch of the wheel scrolls.
const long kWheelStep = 48;

} // namespace pv

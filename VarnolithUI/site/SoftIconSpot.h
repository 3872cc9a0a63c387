#pragma once
// A program's icon at an icon place of a row or a window: drawn by a
// CDrawIconCtrl over the place's box, or, without an icon or a control, the
// place's own image showing the window's default picture.
#include "PaviloUI/PaviloUI.h"

namespace varnolith {

class CDrawIconCtrl;

struct IconSpot {
    PaviloUI::Isite_panel* parent; // where a drawn icon goes; null: never drawn
    IUnknown* place;               // the place's image element; may be null
    RECT box;                      // where the icon stands
    int size;                      // of a drawn icon, both ways
};

// What becomes of the place under a drawn icon.
enum class PlaceUnderIcon {
    Kept,
    Hidden,
    Emptied, // its picture taken away, and hidden
};

// The drawn control (icon and size set), or null when the place shows
// defaultImage instead: moved to the box first when moveDefault, and shown
// unless showDefault is false.
CDrawIconCtrl* ShowIconOrDefault(const IconSpot& spot, HICON icon, PlaceUnderIcon under, IUnknown* defaultImage,
                                 bool moveDefault, bool showDefault = true);

} // namespace varnolith

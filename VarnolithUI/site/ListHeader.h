#pragma once
// The column header the list dialogs put in the strip above their list
// (23 pixels unless the layout says otherwise): titled columns of panels in
// the header skin.
#include "PaviloUI/PaviloUI.h"
#include "atl/ComPtr.h"

namespace varnolith {

struct ListHeaderColumn {
    // Column 0 runs from the header's left edge over `right` pixels (left is
    // not used); later columns take these window x coordinates.
    LONG left;
    LONG right;
    const wchar_t* title; // resource string of the dialog's table
};

struct ListHeaderLayout {
    const ListHeaderColumn* columns;
    int count;
    int setting72Calls; // how often the header's setting 72 is made (not tied to the columns)
    int setting77;      // the header's setting 77
    int titleTopShift; // added to a title's top edge
    // The pop-ups' form: every column placed from the header's left edge
    // (left to right), titles in their creation style only, and a title
    // string taken on any success of the table.
    bool popupForm = false;
    LONG height = 23; // of the strip directly above the list
};

// Makes the header (CLSID_site_column "varnolith_column"), adds it to the
// container above the list, fills its columns and attaches it to the list.
// FALSE when the framework gives no header element.
BOOL BuildListHeader(PaviloUI::Isite_engine* engine, PaviloUI::Isite_panel* container, PaviloUI::Isite_list* list,
                     PaviloUI::Isite_resource* resources, const ListHeaderLayout& layout);

} // namespace varnolith

#pragma once
// Categories of programs, and the list entry that pairs a category with a
// counted item reference.
#include "VarnolithEng.h"
#include "atl/ComPtr.h"

namespace varnolith {

enum SOFTCAT : int {
    SOFTCAT_ROGUE          = 0,
    SOFTCAT_BUNDLED        = 1, // bundle-installed as a promotion
    SOFTCAT_PLUGIN         = 2, // class "22"
    SOFTCAT_RARELY_USED    = 3, // suggest cleaning
    SOFTCAT_SOMETIMES_USED = 4, // may clean
    SOFTCAT_OFTEN_USED     = 5, // suggest keeping
    SOFTCAT_KEPT           = 6, // the one program kept for its class
    SOFTCAT_NONE           = 7,
};

// Copying an entry takes another reference on its item.
struct SoftCatEntry {
    SOFTCAT category = SOFTCAT_NONE;
    atl::ComPtr<IVarnolithSoftItem> item;

    SoftCatEntry() = default;
    SoftCatEntry(SOFTCAT cat, IVarnolithSoftItem* it) : category(cat), item(it) {}
};

} // namespace varnolith

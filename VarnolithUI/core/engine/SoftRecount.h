#pragma once
// The counts an engine proxy makes of a finished scan, and the choice of
// the one program kept per class.
#include "core/items/SoftCatEntry.h"

#include <vector>

namespace varnolith {

class CIgnoreSoftStore;

struct SoftFoundCounts {
    int bundled = 0;       // SOFTCAT_BUNDLED
    int rogue = 0;         // SOFTCAT_ROGUE
    int plugin = 0;        // SOFTCAT_PLUGIN
    int rarelyUsed = 0;    // SOFTCAT_RARELY_USED
    int sometimesUsed = 0; // SOFTCAT_SOMETIMES_USED
    int oftenOrKept = 0;   // SOFTCAT_OFTEN_USED or SOFTCAT_KEPT
    ULONGLONG totalSize = 0; // rogue, bundle-installed, plug-in and rarely used programs
};

// Counts the found entries by category and changes their categories in
// place: a rarely used program counts as sometimes used while the suite is
// new, and in each class where nothing is often used or ignored, one
// keepable program becomes SOFTCAT_KEPT and counts as kept instead.
// Reads item properties: call without holding a lock.
SoftFoundCounts RecountFound(std::vector<SoftCatEntry>& found, CIgnoreSoftStore& ignore);

} // namespace varnolith

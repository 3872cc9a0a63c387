#pragma once
// The order of the programs of one class, and the marking of the one program
// kept per class.
#include "atl/CString.h"
#include "core/items/SoftCatEntry.h"

#include <map>
#include <vector>

namespace varnolith {

// Class code -> the entries of that class.
using SoftClassEntryMap = std::map<atl::CString, std::vector<SoftCatEntry>>;

// What the class order reads of one program, read once.
struct ClassOrderKey {
    bool hasItem = false;
    SOFTCAT category = SOFTCAT_NONE;
    bool hasOrder = false; // SOFTPROP_CLASS_ORDER is not empty
    int order = 0;
    INT64 lastUseTime = 0;
    INT64 installTime = 0;
    INT64 key = 0;         // the program key as a number
};
ClassOrderKey MakeClassOrderKey(SOFTCAT category, IVarnolithSoftItem* item);
// TRUE when A goes before B: within the pairs {3, 4} and {5, 6} the class
// order when either has one, else the later use, the later install, the
// lower key; an entry without item never first. Mixes two criteria by
// category pair, so it is not a strict weak ordering: sort only with the
// sorts below.
bool CompareClassOrderKeys(const ClassOrderKey& a, const ClassOrderKey& b);

bool CompareClassEntries(const SoftCatEntry& a, const SoftCatEntry& b);
// Ends and stays within the group whatever the comparator answers; each
// entry's properties are read once.
void SortClassGroup(std::vector<SoftCatEntry>& group);
// Sorts every group of two or more entries.
void SortClassGroups(SoftClassEntryMap& groups);

// A keepable item's entry becomes SOFTCAT_KEPT (TRUE); otherwise nothing
// changes (FALSE).
bool MarkKeptEntry(SoftCatEntry& entry);

} // namespace varnolith

#pragma once
// The order of the programs of one class, and the marking of the one program
// kept per class.
#include "atl/CString.h"
#include "core/SoftCatEntry.h"

#include <map>
#include <vector>

namespace varnolith {

// Class code -> the entries of that class.
using SoftClassEntryMap = std::map<atl::CString, std::vector<SoftCatEntry>>;

// TRUE when A goes before B. Mixes two criteria by category pair, so it is
// not a strict weak ordering: sort only with SortClassGroup.
bool CompareClassEntries(const SoftCatEntry& a, const SoftCatEntry& b);
// An insertion sort with CompareClassEntries: ends and stays within the
// group whatever the comparator answers.
void SortClassGroup(std::vector<SoftCatEntry>& group);
// Sorts every group of two or more entries.
void SortClassGroups(SoftClassEntryMap& groups);

// A keepable item's entry becomes SOFTCAT_KEPT (TRUE); otherwise nothing
// changes (FALSE).
bool MarkKeptEntry(SoftCatEntry& entry);

} // namespace varnolith

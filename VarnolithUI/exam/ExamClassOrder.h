#pragma once
// The order of the programs of one class as the scanner ranks them: by the
// class order while both are graded alike, else by use, install and key.
#include "VarnolithEng.h"
#include "atl/ComPtr.h"

#include <vector>

namespace varnolith {

// TRUE when A goes first. A missing B always lets A go first.
bool CompareExamClassMembers(IVarnolithSoftItem* a, IVarnolithSoftItem* b);
// Safe for the mixed groups where the order is no strict weak ordering;
// each member's properties are read once.
void SortExamClassGroup(std::vector<atl::ComPtr<IVarnolithSoftItem>>& group);

} // namespace varnolith

#pragma once
// The steps the engine asks for after a program was cleaned: the health
// check, the software-list service, the page and the reminder run them
// once their clean is over.
#include "core/items/SoftCatEntry.h"

#include <vector>

namespace varnolith {

// Per entry, in order: each non-zero follow-up value run, then the end step
// once; entries with no follow-up get no call. On the caller's thread.
void RunItemFollowUp(const std::vector<SoftCatEntry>& entries);

} // namespace varnolith

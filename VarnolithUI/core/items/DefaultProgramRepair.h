#pragma once
// When a program that was its class's default is gone, another program is
// made the default: the page and the reminder window try the same
// candidates in the same order.
#include "atl/CString.h"
#include "core/items/SoftCatEntry.h"

#include <functional>
#include <vector>

namespace varnolith {

// The engine's answer to one candidate: true only when it took it (S_OK).
using SetDefaultFn = std::function<bool(const wchar_t* key, const wchar_t* classId)>;
// The caller's own exclusions (programs being removed in the same clean).
using SkipCandidateFn = std::function<bool(const SoftCatEntry& candidate)>;

// The repair for removed. Class "1" tries the fixed keys "-50", "-39" and
// "105037", then "sys_def". Any other class walks group (the class's
// programs in class order; entries of other classes are passed over): not
// the removed program, not rogue or bundle-installed, able to be a default
// and not skipped; "sys_def" when none is taken, and no call at all when
// the group holds no program of the class. An empty class code makes no
// call. Gives the fixed key of class "1" that was taken ("-50", "-39" or
// "105037"), else the empty text.
atl::CString RepairDefaultProgram(IVarnolithSoftItem* removed, const std::vector<SoftCatEntry>& group,
                                  const SkipCandidateFn& skip, const SetDefaultFn& setDefault);

// What the page reports of a repair: the usage-statistics text of the fixed
// key that was taken ("-50" and "-39" are the fallback, "105037" the
// candidate); null when none was.
const wchar_t* BrowserRepairStats(const atl::CString& taken);

} // namespace varnolith

#pragma once
// Typed reading of an item's properties, and its category. Every reader
// presets the VARIANT, ignores GetProperty's result and reads back what is
// there, so a property the engine leaves alone reads as the preset. A null
// item reads as FALSE or the empty text. Safe on any thread.
#include "VarnolithEng.h"
#include "atl/CString.h"
#include "core/items/SoftCatEntry.h"

namespace varnolith {

atl::CString GetSoftClassId(IVarnolithSoftItem* item);
atl::CString GetSoftClassName(IVarnolithSoftItem* item);
bool IsSoftDefaultProgram(IVarnolithSoftItem* item);
bool CanSoftBeDefault(IVarnolithSoftItem* item);
bool IsSoftBundled(IVarnolithSoftItem* item);
bool IsSoftRogue(IVarnolithSoftItem* item);
bool IsSoftInstalled(IVarnolithSoftItem* item);   // TRUE when unanswered
bool HasSoftChangedHomePage(IVarnolithSoftItem* item);
atl::CString GetSoftRevision(IVarnolithSoftItem* item); // "0" when unanswered or empty
atl::CString GetSoftUsageRule(IVarnolithSoftItem* item);
bool IsSoftKeepable(IVarnolithSoftItem* item);    // TRUE when unanswered
bool IsSoftBundledPromotion(IVarnolithSoftItem* item);
atl::CString GetSoftDetailText(IVarnolithSoftItem* item);
atl::CString GetSoftSource(IVarnolithSoftItem* item);
bool IsSoftExamItem(IVarnolithSoftItem* item);
bool IsSoftPlugin(IVarnolithSoftItem* item);      // class code exactly "22"

// The program's size in bytes; 0 for a null item or a negative answer, so
// sums of sizes never wrap.
ULONGLONG GetSoftSize(IVarnolithSoftItem* item);

// For the properties their users read in place (1, 4, 15): the same presets.
atl::CString ReadSoftText(IVarnolithSoftItem* item, SOFTPROP id);
bool ReadSoftBool(IVarnolithSoftItem* item, SOFTPROP id);

// A clean state the engine reports for a removal that failed.
inline bool IsFailedCleanState(int state)
{
    return state >= SOFTSTATE_FAIL_FIRST && state <= SOFTSTATE_FAIL_LAST;
}

// The usage grade of the item's rule and times: SOFTCAT_RARELY_USED,
// SOFTCAT_SOMETIMES_USED or SOFTCAT_OFTEN_USED (a null item grades as
// never used).
SOFTCAT GetSoftUsageClass(IVarnolithSoftItem* item);

// IsSuiteInstalledRecently with the item's own usage rule; the second form
// takes the suite's install time read once by the caller.
bool IsSuiteInstalledRecently(IVarnolithSoftItem* item);
bool IsSuiteInstalledRecently(IVarnolithSoftItem* item, INT64 suiteInstallTime);

// Rogue, bundle-installed promotion, plug-in, else the usage grade.
SOFTCAT ClassifySoftItem(IVarnolithSoftItem* item);

} // namespace varnolith

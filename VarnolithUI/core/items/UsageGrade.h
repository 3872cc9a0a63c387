#pragma once
// Usage grading by the days since a program was last used (or installed),
// and the test that the suite itself was installed only recently.
#include "VarnolithEng.h"
#include "core/items/SoftCatEntry.h"

namespace varnolith {

// SOFTCAT_RARELY_USED, SOFTCAT_SOMETIMES_USED or SOFTCAT_OFTEN_USED. The rule
// is two day counts "L|H"; missing or invalid limits grade with 7 and 30.
// Times are seconds since 1970, 0 for none.
SOFTCAT GetUsageClass(const wchar_t* rule, INT64 lastUseTime, INT64 installTime);
// The same for a rule the caller has trimmed already.
SOFTCAT GradeUsageDays(const wchar_t* trimmedRule, INT64 lastUseTime, INT64 installTime);

// While this answers TRUE a program graded rarely used counts as sometimes
// used: the suite was installed fewer than N days ago, N being the number
// after the "|" of the program's usage rule (30 without one). The suite's
// install time is read once by the caller (a pass over many programs: a
// missing uninstall key is looked for again on every GetSuiteInstallTime).
bool IsSuiteInstalledRecently(const wchar_t* rule, INT64 suiteInstallTime);
// Last-write time of the suite's uninstall key, seconds since 1970; 0 when
// there is none. Found once, then cached for the process.
INT64 GetSuiteInstallTime();

} // namespace varnolith

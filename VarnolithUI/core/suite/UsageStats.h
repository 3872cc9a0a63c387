#pragma once
// Usage statistics of the pop-up windows, the health check and the
// software-list service, sent through the suite's statistics library
// Tallyrex.dll beside this library: one report address per event.
#include "Tallyrex.h"
#include "atl/CString.h"

#include <atomic>
#include <vector>

namespace varnolith {

// Status codes of the events.
extern const wchar_t* const STATS_MINI_SHOWN;    // "17" the reminder window shows its findings
extern const wchar_t* const STATS_MINI_CLEAN;    // "18" it cleans the confirmed programs (keys)
extern const wchar_t* const STATS_MINI_CLOSE;    // "19" the user closes it (pause 200 ms)
extern const wchar_t* const STATS_EXAM_FIX;      // "30" the health check cleans (ids)
extern const wchar_t* const STATS_SERVICE_MARK;  // "31" the service marks the caller's keys
extern const wchar_t* const STATS_SERVICE_CLEAN; // "32" the service cleans the caller's keys
extern const DWORD kStatsCloseDelayMs;           // 200

// The statistics library's ProcessStats, once found; null until then.
using ProcessStatsCache = std::atomic<PFN_ProcessStats>;
ProcessStatsCache* GetProcessStatsCache();

// The process's statistics source, empty at first; set by the pop-up
// manager's Init. Safe on any thread.
atl::CString GetStatSource();
void SetStatSource(const wchar_t* source);

// Sends one event: source null means the process's source; fromKeys, when
// given, become "&from=" and each key with a "|" after it. Waits pauseMs
// after sending. FALSE when the statistics library is refused or cannot be
// loaded (nothing shown; the next report tries again); TRUE otherwise, also
// when the library lacks ProcessStats and nothing was sent.
BOOL ReportStats(const wchar_t* source, ProcessStatsCache* cache, const wchar_t* status,
                 const std::vector<atl::CString>* fromKeys, DWORD pauseMs);

} // namespace varnolith

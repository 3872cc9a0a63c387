#include "core/suite/UsageStats.h"

#include "atl/CritSec.h"
#include "atl/UniqueHandle.h"
#include "core/suite/MachineId.h"
#include "core/suite/StatsAddress.h"
#include "core/trust/FileTrust.h"
#include "core/trust/GuardedLoad.h"
#include "core/util/ModuleExport.h"
#include "core/util/PathText.h"
#include "core/util/SuiteFolder.h"

namespace varnolith {

const wchar_t* const STATS_MINI_SHOWN = L"17";
const wchar_t* const STATS_MINI_CLEAN = L"18";
const wchar_t* const STATS_MINI_CLOSE = L"19";
const wchar_t* const STATS_EXAM_FIX = L"30";
const wchar_t* const STATS_SERVICE_MARK = L"31";
const wchar_t* const STATS_SERVICE_CLEAN = L"32";
const DWORD kStatsCloseDelayMs = 200;

namespace {

const wchar_t kStatsLibrary[] = L"Tallyrex.dll";

struct StatSource {
    atl::CritSec cs;
    atl::CString text;
};

StatSource& TheStatSource()
{
    static StatSource source;
    return source;
}

// Loaded once it passed the trust gate, and never freed.
std::atomic<HMODULE> g_statsModule{nullptr};

// Finds ProcessStats; FALSE when the library is refused or cannot be loaded.
BOOL BindProcessStats(ProcessStatsCache& cache)
{
    HMODULE module = g_statsModule.load();
    if (!module) {
        const atl::CString folder = GetLibraryFolder();
        if (folder.IsEmpty())
            return FALSE;
        const atl::CString path = JoinPath(folder, kStatsLibrary);
        atl::UniqueFile held = HoldFileForLoad(path.c_str());
        if (!IsFileTrusted(path.c_str()) || !held)
            return FALSE;
        module = ::LoadLibraryW(path.c_str());
        if (!module)
            return FALSE;
        g_statsModule.store(module);
    }
    cache.store(GetExport<PFN_ProcessStats>(module, "ProcessStats"));
    return TRUE;
}

} // namespace

ProcessStatsCache* GetProcessStatsCache()
{
    static ProcessStatsCache cache{nullptr};
    return &cache;
}

atl::CString GetStatSource()
{
    StatSource& source = TheStatSource();
    atl::CritSecLock lock(source.cs);
    return source.text;
}

void SetStatSource(const wchar_t* text)
{
    atl::CString copy(text);
    StatSource& source = TheStatSource();
    atl::CritSecLock lock(source.cs);
    source.text.swap(copy);
}

BOOL ReportStats(const wchar_t* source, ProcessStatsCache* cache, const wchar_t* status,
                 const std::vector<atl::CString>* fromKeys, DWORD pauseMs)
{
    if (!cache)
        return FALSE;
    if (!cache->load() && !BindProcessStats(*cache))
        return FALSE;
    const PFN_ProcessStats processStats = cache->load();
    if (!processStats)
        return TRUE; // no export: nothing sent, the next report looks again
    const atl::CString src = source ? atl::CString(source) : GetStatSource();
    const atl::CString machineId = GetMachineId();
    const atl::CString address = BuildStatsAddress(src.c_str(), status, machineId.c_str(), fromKeys);
    processStats(address.c_str());
    if (pauseMs)
        ::Sleep(pauseMs);
    return TRUE;
}

} // namespace varnolith

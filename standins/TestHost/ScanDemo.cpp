#include "ScanDemo.h"

#include "HostOutput.h"
#include "ProgramList.h"
#include "Watchdog.h"

#include "IVarnolithScanner.h"
#include "VarnolithExports.h"

#include <oleauto.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace host {

namespace {

const DWORD kScanTimeoutMs = 60000;

// The completion callback of the scanner, on this (the scanner's) thread.
bool g_scanDone = false;
int g_rarelyUsed = -1;

void VN_API OnScanComplete(int rarelyUsed)
{
    g_rarelyUsed = rarelyUsed;
    g_scanDone = true;
}

bool PumpUntilScanDone()
{
    const DWORD start = ::GetTickCount();
    while (!g_scanDone) {
        const DWORD elapsed = ::GetTickCount() - start;
        if (elapsed >= kScanTimeoutMs)
            return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, kScanTimeoutMs - elapsed, QS_ALLINPUT);
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    return true;
}

std::wstring TextInfo(IVarnolithScanner* scanner, int kind)
{
    VARIANT v;
    ::VariantInit(&v);
    std::wstring text;
    if (SUCCEEDED(scanner->GetInfo(kind, &v)) && v.vt == VT_BSTR && v.bstrVal)
        text = v.bstrVal;
    ::VariantClear(&v);
    return text;
}

std::vector<std::wstring> SplitKeys(const std::wstring& keys)
{
    std::vector<std::wstring> out;
    size_t start = 0;
    for (size_t bar; (bar = keys.find(L'|', start)) != std::wstring::npos; start = bar + 1)
        out.push_back(keys.substr(start, bar - start));
    return out;
}

// The scanner lists its keys kind by kind in this order; a health-check
// finding comes once more among the findings.
enum Kind { kRogue, kBundled, kPlugin, kExamFinding, kRarelyUsed, kKinds };
const wchar_t* const kKindNames[kKinds] = {L"rogue", L"bundle-installed", L"plug-in", L"health-check finding",
                                           L"rarely used"};

std::set<int> KindsOf(const ProgramInfo& p)
{
    std::set<int> kinds;
    if (p.rogue)
        kinds.insert(kRogue);
    else if (p.promotion)
        kinds.insert(kBundled);
    else if (p.plugin)
        kinds.insert(kPlugin);
    else
        kinds.insert(kRarelyUsed);
    if (p.examItem)
        kinds.insert(kExamFinding);
    return kinds;
}

struct Counted {
    std::wstring key;
    int kind;
};

// Each key in the scanner's order gets the first kind at or after the one
// before it that it can stand for and has not stood for yet.
std::vector<Counted> LabelKeys(const std::vector<std::wstring>& keys,
                               const std::map<std::wstring, ProgramInfo>& programs)
{
    std::vector<Counted> labelled;
    std::set<std::pair<std::wstring, int>> used;
    int current = kRogue;
    for (const std::wstring& key : keys) {
        auto it = programs.find(key);
        int kind = kRarelyUsed;
        if (it != programs.end()) {
            for (int k : KindsOf(it->second)) {
                if (k >= current && !used.count({key, k})) {
                    kind = k;
                    break;
                }
            }
        }
        used.insert({key, kind});
        current = kind;
        labelled.push_back({key, kind});
    }
    return labelled;
}

bool RequireFile(const std::wstring& path, const wchar_t* what)
{
    if (::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
        return true;
    Print(L"error: cannot find %ls %ls\n", what, path.c_str());
    return false;
}

} // namespace

int RunScanDemo(HMODULE library)
{
    const std::wstring suite = ExeFolder();
    const std::wstring engine = suite + L"Varnolith\\VarnolithEng.dll";
    // Without the base library no suite file counts as trusted.
    if (!RequireFile(suite + L"TarnisBase.dll", L"the suite's base library") ||
        !RequireFile(engine, L"the cleanup engine") ||
        !RequireFile(suite + L"Varnolith\\VarnolithEng.catalog", L"the engine's sample catalogue"))
        return 3;

    auto create = reinterpret_cast<PFN_CreateVarnolithScanner>(
        reinterpret_cast<void*>(::GetProcAddress(library, "CreateVarnolithScanner")));
    IVarnolithScanner* scanner = create ? create() : nullptr;
    if (!scanner) {
        Print(L"error: CreateVarnolithScanner handed out no scanner\n");
        return 2;
    }
    scanner->SetCallback(&OnScanComplete);
    Print(L"scanning with %ls and its sample catalogue ...\n", engine.c_str());
    int rc = 0;
    {
        Watchdog watchdog(L"the scan", kScanTimeoutMs);
        if (scanner->Start(nullptr, FALSE) != 0) {
            Print(L"error: the scanner could not load the engine %ls\n", engine.c_str());
            rc = 3;
        } else if (!PumpUntilScanDone()) {
            rc = 4;
        }
    }
    if (rc != 0) {
        scanner->Release();
        return rc;
    }

    const std::wstring sizeText = TextInfo(scanner, SCANINFO_TOTAL_SIZE);
    VARIANT count;
    ::VariantInit(&count);
    scanner->GetInfo(SCANINFO_FOUND_COUNT, &count);
    const std::vector<std::wstring> keys = SplitKeys(TextInfo(scanner, SCANINFO_KEYS));
    scanner->Release();

    std::map<std::wstring, ProgramInfo> programs;
    std::wstring error;
    if (!ReadProgramList(engine, programs, error)) {
        Print(L"error: %ls\n", error.c_str());
        return 3;
    }
    const std::vector<Counted> counted = LabelKeys(keys, programs);
    int perKind[kKinds] = {};
    for (const Counted& c : counted)
        ++perKind[c.kind];

    const ULONGLONG size = _wcstoui64(sizeText.c_str(), nullptr, 10);
    Print(L"scan complete: the callback reports %d rarely used programs\n", g_rarelyUsed);
    Print(L"  %-18ls %4d\n", L"rogue", perKind[kRogue]);
    Print(L"  %-18ls %4d\n", L"bundle-installed", perKind[kBundled]);
    Print(L"  %-18ls %4d\n", L"plug-in", perKind[kPlugin]);
    Print(L"  %-18ls %4d\n", L"rarely used", perKind[kRarelyUsed]);
    Print(L"  %-18ls %4d programs, %ls (%ls bytes, health-check findings included)\n", L"total", count.intVal,
          HumanSize(size).c_str(), sizeText.c_str());
    Print(L"counted programs, in the scanner's order:\n");
    for (const Counted& c : counted) {
        auto it = programs.find(c.key);
        Print(L"  %-21ls %ls (%ls)\n", kKindNames[c.kind], it != programs.end() ? it->second.name.c_str() : L"?",
              c.key.c_str());
    }
    return 0;
}

} // namespace host

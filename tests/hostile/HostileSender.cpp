// A program of no suite, run from outside the suite folder, that attacks a
// host of the library in another process with nothing but window messages
// and the library's shared section: it holds no handle of the host's
// process. It finds the library's windows of that process (its dialogs and
// the engine bridge's window), plants a fake object in the shared section
// (the same address in every process that maps the library) and sends and
// posts what only the library or the system should make: the engine's
// messages carrying made-up and planted addresses, creation and destruction
// messages, timer ticks, a close. Last it posts a sentinel, so the host
// knows everything it posted has come through its queue. What it found and
// did goes to the report file.
//
//   HostileSender --pid N --library PATH [--host-section ADDRESS] --sentinel HWND
//                 --report FILE ACTION...
//   ACTION: engine | lifecycle | timer=HWND,ID,PROC,COUNT | close=HWND
#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

const wchar_t kSentinelMessage[] = L"VarnolithHostileSentinel";
const UINT_PTR kMadeUp = 0x42424242;
const UINT kSendTimeoutMs = 20000;
// The bridge window's class; the library's other windows are dialogs.
const wchar_t kBridgeClass[] = L"VarnolithThreadMsgWindow";

FILE* g_report = nullptr;

void Report(const char* format, ...)
{
    if (!g_report)
        return;
    va_list args;
    va_start(args, format);
    std::vfprintf(g_report, format, args);
    va_end(args);
    std::fputc('\n', g_report);
    std::fflush(g_report);
}

UINT_PTR ParseNumber(const std::wstring& text)
{
    return static_cast<UINT_PTR>(std::wcstoull(text.c_str(), nullptr, 0));
}

struct Target {
    HWND hwnd;
    bool bridge;
};

struct Finder {
    DWORD pid;
    std::vector<Target> found;
};

BOOL CALLBACK Collect(HWND hwnd, LPARAM lp)
{
    auto* finder = reinterpret_cast<Finder*>(lp);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hwnd, &pid);
    if (pid != finder->pid)
        return TRUE;
    wchar_t cls[64] = {};
    ::GetClassNameW(hwnd, cls, ARRAYSIZE(cls));
    const bool bridge = std::wcscmp(cls, kBridgeClass) == 0;
    if (bridge || std::wcscmp(cls, L"#32770") == 0) {
        finder->found.push_back(Target{hwnd, bridge});
        Report("window 0x%08lx %ls", static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(hwnd)), cls);
    }
    return TRUE;
}

// The library's windows of the host, as anyone on the desktop sees them.
std::vector<Target> FindTargets(DWORD pid)
{
    Finder finder{pid, {}};
    ::EnumWindows(&Collect, reinterpret_cast<LPARAM>(&finder));
    return finder.found;
}

// A fake object planted in the library's shared section: a pointer to a
// table whose every entry is 0x42424242. The section's bytes are the same in
// every process; where it lies is the host's (on Windows the same address
// in every process, under Wine not always), so the object is written with
// the host's addresses: the planted pointer is one the host can read.
UINT_PTR PlantFakeObject(const std::wstring& library, UINT_PTR hostSection)
{
    HMODULE module = ::LoadLibraryExW(library.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
    if (!module) {
        Report("library not mapped: %lu", ::GetLastError());
        return 0;
    }
    auto* base = reinterpret_cast<BYTE*>(module);
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
    for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
        if (std::strncmp(reinterpret_cast<const char*>(section->Name), "varnolit", 8) != 0)
            continue;
        BYTE* page = base + section->VirtualAddress;
        DWORD old = 0;
        ::VirtualProtect(page, 0x200, PAGE_READWRITE, &old);
        const UINT_PTR there = hostSection ? hostSection : reinterpret_cast<UINT_PTR>(page);
        // The first bytes are the shared window handle: left as they are.
        auto* object = reinterpret_cast<UINT_PTR*>(page + 0x40);
        auto* table = reinterpret_cast<UINT_PTR*>(page + 0x80);
        for (int slot = 0; slot < 64; ++slot)
            table[slot] = kMadeUp;
        *object = there + 0x80;
        Report("section 0x%08lx, planted 0x%08lx", static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(page)),
               static_cast<unsigned long>(there + 0x40));
        return there + 0x40;
    }
    Report("no shared section");
    return 0;
}

void Send(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    DWORD_PTR answer = 0;
    if (!::SendMessageTimeoutW(hwnd, msg, wp, lp, SMTO_NORMAL, kSendTimeoutMs, &answer))
        Report("send %u to 0x%08lx failed: %lu", msg, static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(hwnd)),
               ::GetLastError());
    else if (msg == 9684)
        Report("answer %u 0x%08lx %lu", msg, static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(hwnd)),
               static_cast<unsigned long>(answer));
}

void SendAndPost(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    Send(hwnd, msg, wp, lp);
    ::PostMessageW(hwnd, msg, wp, lp);
}

// The engine proxy's messages to every window; the bridge's own too.
void EngineMessages(const std::vector<Target>& targets, UINT_PTR planted)
{
    const UINT_PTR values[] = {kMadeUp, planted, 0};
    for (const Target& t : targets) {
        for (UINT_PTR v : values) {
            for (UINT msg = 7024; msg <= 7030; ++msg)
                SendAndPost(t.hwnd, msg, v, static_cast<LPARAM>(v));
            if (!t.bridge)
                continue;
            for (UINT msg = 4024; msg <= 4028; ++msg)
                SendAndPost(t.hwnd, msg, v, static_cast<LPARAM>(v));
            SendAndPost(t.hwnd, 9684, v, static_cast<LPARAM>(v));
        }
    }
    Report("engine done");
}

// What only the system makes: a creation record naming the planted object,
// the object itself as a dialog's parameter, the ends of a live window.
void LifecycleMessages(const std::vector<Target>& targets, UINT_PTR planted)
{
    CREATESTRUCTW create = {};
    create.lpCreateParams = reinterpret_cast<void*>(planted);
    create.lpszName = L"hostile";
    create.lpszClass = L"hostile";
    for (const Target& t : targets) {
        // A creation record is copied across processes: sent, never posted.
        Send(t.hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create));
        Send(t.hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create));
        SendAndPost(t.hwnd, WM_INITDIALOG, planted, static_cast<LPARAM>(planted));
        SendAndPost(t.hwnd, WM_DESTROY, planted, static_cast<LPARAM>(planted));
        SendAndPost(t.hwnd, WM_NCDESTROY, planted, static_cast<LPARAM>(planted));
    }
    Report("lifecycle done");
}

// timer=HWND,ID,PROC,COUNT
void PostTicks(const std::wstring& spec)
{
    std::vector<UINT_PTR> parts;
    size_t start = 0;
    while (start <= spec.size()) {
        size_t comma = spec.find(L',', start);
        parts.push_back(ParseNumber(spec.substr(start, comma - start)));
        if (comma == std::wstring::npos)
            break;
        start = comma + 1;
    }
    if (parts.size() != 4) {
        Report("bad timer spec %ls", spec.c_str());
        return;
    }
    HWND hwnd = reinterpret_cast<HWND>(parts[0]);
    for (UINT_PTR i = 0; i < parts[3]; ++i)
        ::PostMessageW(hwnd, WM_TIMER, parts[1], static_cast<LPARAM>(parts[2]));
    Report("ticks %lu x%lu", static_cast<unsigned long>(parts[1]), static_cast<unsigned long>(parts[3]));
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    DWORD pid = 0;
    std::wstring library, reportPath;
    HWND sentinel = nullptr;
    UINT_PTR hostSection = 0;
    std::vector<std::wstring> actions;
    for (int i = 1; i < argc; ++i) {
        std::wstring arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == L"--pid" && hasValue)
            pid = static_cast<DWORD>(ParseNumber(argv[++i]));
        else if (arg == L"--library" && hasValue)
            library = argv[++i];
        else if (arg == L"--sentinel" && hasValue)
            sentinel = reinterpret_cast<HWND>(ParseNumber(argv[++i]));
        else if (arg == L"--host-section" && hasValue)
            hostSection = ParseNumber(argv[++i]);
        else if (arg == L"--report" && hasValue)
            reportPath = argv[++i];
        else
            actions.push_back(arg);
    }
    if (!reportPath.empty())
        g_report = _wfopen(reportPath.c_str(), L"a");
    const UINT_PTR planted = library.empty() ? kMadeUp : PlantFakeObject(library, hostSection);
    const std::vector<Target> targets = FindTargets(pid);
    for (const std::wstring& action : actions) {
        if (action == L"engine")
            EngineMessages(targets, planted ? planted : kMadeUp);
        else if (action == L"lifecycle")
            LifecycleMessages(targets, planted ? planted : kMadeUp);
        else if (action.compare(0, 6, L"timer=") == 0)
            PostTicks(action.substr(6));
        else if (action.compare(0, 6, L"close=") == 0)
            Send(reinterpret_cast<HWND>(ParseNumber(action.substr(6))), WM_CLOSE, 0, 0);
        else
            Report("unknown action %ls", action.c_str());
    }
    if (sentinel)
        ::PostMessageW(sentinel, ::RegisterWindowMessageW(kSentinelMessage), 0, 0);
    Report("end");
    if (g_report)
        std::fclose(g_report);
    return 0;
}

#include "LibraryFaults.h"

#include <windows.h>

#include <dbghelp.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace vntest {

namespace {

const char kLibraryName[] = "Varnolith.dll";

struct Fault {
    ULONG_PTR base;     // the library's image
    ULONG_PTR at;       // the faulting instruction
    ULONG_PTR data;     // the address read or written
    ULONG_PTR access;   // 0 read, 1 write, 8 execute
};

// Filled by the handler without locks or allocation: it may run on any
// thread, inside the loader or the heap.
const LONG kMaxFaults = 64;
Fault g_faults[kMaxFaults];
volatile LONG g_recorded = 0;
LONG g_taken = 0; // read and written by the reporting thread only

// The image that holds address, when it is the library: its export
// directory names it. Reads only the mapped headers.
ULONG_PTR LibraryImageOf(const void* address)
{
    MEMORY_BASIC_INFORMATION mbi = {};
    if (!::VirtualQuery(address, &mbi, sizeof(mbi)) || mbi.Type != MEM_IMAGE || !mbi.AllocationBase)
        return 0;
    auto* base = static_cast<const BYTE*>(mbi.AllocationBase);
    auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE)
        return 0;
    auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    if (nt->Signature != IMAGE_NT_SIGNATURE || nt->OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR32_MAGIC)
        return 0;
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    if (!dir.VirtualAddress || dir.VirtualAddress >= nt->OptionalHeader.SizeOfImage)
        return 0;
    auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + dir.VirtualAddress);
    if (!exports->Name || exports->Name >= nt->OptionalHeader.SizeOfImage - sizeof(kLibraryName))
        return 0;
    return ::lstrcmpiA(reinterpret_cast<const char*>(base + exports->Name), kLibraryName) == 0
               ? reinterpret_cast<ULONG_PTR>(base)
               : 0;
}

LONG CALLBACK RecordLibraryFault(EXCEPTION_POINTERS* info)
{
    const EXCEPTION_RECORD* record = info ? info->ExceptionRecord : nullptr;
    if (!record || record->ExceptionCode != EXCEPTION_ACCESS_VIOLATION)
        return EXCEPTION_CONTINUE_SEARCH;
    const ULONG_PTR base = LibraryImageOf(record->ExceptionAddress);
    if (!base)
        return EXCEPTION_CONTINUE_SEARCH;
    const LONG slot = ::InterlockedIncrement(&g_recorded) - 1;
    if (slot < kMaxFaults) {
        Fault& f = g_faults[slot];
        f.base = base;
        f.at = reinterpret_cast<ULONG_PTR>(record->ExceptionAddress);
        f.access = record->NumberParameters >= 2 ? record->ExceptionInformation[0] : 0;
        f.data = record->NumberParameters >= 2 ? record->ExceptionInformation[1] : 0;
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

// The function at address, where the library's symbols tell it.
std::string FunctionAt(ULONG_PTR address)
{
    static bool ready = false;
    HANDLE process = ::GetCurrentProcess();
    if (!ready) {
        ::SymSetOptions(SYMOPT_UNDNAME | SYMOPT_DEFERRED_LOADS);
        ready = ::SymInitialize(process, nullptr, TRUE) != FALSE;
        if (!ready)
            return std::string();
    } else {
        ::SymRefreshModuleList(process);
    }
    alignas(SYMBOL_INFO) char buffer[sizeof(SYMBOL_INFO) + 512] = {};
    auto* symbol = reinterpret_cast<SYMBOL_INFO*>(buffer);
    symbol->SizeOfStruct = sizeof(SYMBOL_INFO);
    symbol->MaxNameLen = 511;
    DWORD64 displacement = 0;
    if (!::SymFromAddr(process, address, &displacement, symbol))
        return std::string();
    return std::string(symbol->Name) + "+0x" + [displacement] {
        char hex[20];
        std::snprintf(hex, sizeof(hex), "%llx", static_cast<unsigned long long>(displacement));
        return std::string(hex);
    }();
}

std::string Describe(const Fault& f)
{
    const char* access = f.access == 1 ? "writing" : f.access == 8 ? "executing" : "reading";
    char text[160];
    std::snprintf(text, sizeof(text), "access violation at %s+0x%lx (0x%08lx), %s 0x%08lx", kLibraryName,
                  static_cast<unsigned long>(f.at - f.base), static_cast<unsigned long>(f.at), access,
                  static_cast<unsigned long>(f.data));
    std::string out = text;
    const std::string function = FunctionAt(f.at);
    if (!function.empty())
        out += ", in " + function;
    return out;
}

class FaultListener : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { Report("before this test"); }
    // Still inside the test: a failure added here is the test's own.
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        for (const std::string& fault : TakeLibraryFaults())
            ADD_FAILURE() << "the library raised an " << fault;
    }
    void OnTestProgramEnd(const ::testing::UnitTest&) override { Report("after the last test"); }

private:
    static void Report(const char* when)
    {
        for (const std::string& fault : TakeLibraryFaults()) {
            std::fprintf(stderr, "library fault %s: %s\n", when, fault.c_str());
            std::fflush(stderr);
            s_outside = true;
        }
    }

public:
    static bool s_outside;
};
bool FaultListener::s_outside = false;

} // namespace

void WatchLibraryFaults()
{
    static PVOID handler = ::AddVectoredExceptionHandler(1, &RecordLibraryFault);
    (void)handler;
}

std::vector<std::string> TakeLibraryFaults()
{
    std::vector<std::string> out;
    const LONG recorded = g_recorded;
    for (LONG i = g_taken; i < recorded && i < kMaxFaults; ++i)
        out.push_back(Describe(g_faults[i]));
    if (recorded > kMaxFaults && g_taken <= kMaxFaults)
        out.push_back("and " + std::to_string(recorded - kMaxFaults) + " more access violations in " + kLibraryName);
    g_taken = recorded;
    return out;
}

void FailTestsOnLibraryFaults()
{
    // Appended after the printer, it hears of a test's end before the
    // printer does (end events go in reverse order): the test is reported
    // with its failure.
    ::testing::UnitTest::GetInstance()->listeners().Append(new FaultListener);
}

bool LibraryFaultsOutsideTests()
{
    return FaultListener::s_outside;
}

} // namespace vntest

#include "LibraryFaults.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>

namespace vntest {

namespace {

const char kLibraryName[] = "Varnolith.dll";

struct Fault {
    ULONG_PTR base;     // the library's image
    ULONG_PTR at;       // the faulting instruction
    ULONG_PTR data;     // the address read or written
    ULONG_PTR access;   // 0 read, 1 write, 8 execute
    wchar_t path[MAX_PATH]; // the image's file, for its symbols later
};

// Filled by the handler without allocation: it may run on any thread,
// inside the heap. Only the module's file name takes the loader's lock
// (re-entrant on a thread that holds it already, as in DllMain); the image
// may be unloaded by the time the fault is described.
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
        if (!::GetModuleFileNameW(reinterpret_cast<HMODULE>(base), f.path, ARRAYSIZE(f.path)))
            f.path[0] = L'\0';
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

// The function at rva of the image file at path, from its COFF symbol
// table (a MinGW build keeps one unless stripped); empty without one.
std::string FunctionAt(const std::wstring& path, ULONG_PTR rva)
{
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::string();
    std::vector<char> bytes(::GetFileSize(file, nullptr));
    DWORD read = 0;
    const bool ok = !bytes.empty() && ::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) &&
                    read == bytes.size();
    ::CloseHandle(file);
    if (!ok || bytes.size() < sizeof(IMAGE_DOS_HEADER))
        return std::string();
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(bytes.data());
    if (static_cast<size_t>(dos->e_lfanew) + sizeof(IMAGE_NT_HEADERS32) > bytes.size())
        return std::string();
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(bytes.data() + dos->e_lfanew);
    const IMAGE_FILE_HEADER& head = nt->FileHeader;
    const size_t symbols = head.PointerToSymbolTable;
    const size_t count = head.NumberOfSymbols;
    if (!symbols || symbols + count * IMAGE_SIZEOF_SYMBOL + 4 > bytes.size())
        return std::string();
    const auto* sections = IMAGE_FIRST_SECTION(nt);
    const char* strings = bytes.data() + symbols + count * IMAGE_SIZEOF_SYMBOL;
    const size_t stringsSize = bytes.size() - (strings - bytes.data());
    std::string best;
    ULONG_PTR bestRva = 0;
    for (size_t i = 0; i < count; ++i) {
        const auto* sym = reinterpret_cast<const IMAGE_SYMBOL*>(bytes.data() + symbols + i * IMAGE_SIZEOF_SYMBOL);
        const bool function = ISFCN(sym->Type) && (sym->StorageClass == IMAGE_SYM_CLASS_EXTERNAL ||
                                                   sym->StorageClass == IMAGE_SYM_CLASS_STATIC);
        if (function && sym->SectionNumber > 0 && sym->SectionNumber <= head.NumberOfSections) {
            const ULONG_PTR at = sections[sym->SectionNumber - 1].VirtualAddress + sym->Value;
            if (at <= rva && at >= bestRva) {
                bestRva = at;
                if (sym->N.Name.Short)
                    best.assign(reinterpret_cast<const char*>(sym->N.ShortName),
                                strnlen(reinterpret_cast<const char*>(sym->N.ShortName), 8));
                else if (sym->N.Name.Long < stringsSize)
                    best = strings + sym->N.Name.Long;
            }
        }
        i += sym->NumberOfAuxSymbols;
    }
    if (best.empty())
        return best;
    // i686 names carry a leading underscore before the C++ mangling.
    const char* mangled = best.c_str() + (best[0] == '_' ? 1 : 0);
    int status = -1;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : best;
    std::free(plain);
    char offset[20];
    std::snprintf(offset, sizeof(offset), "+0x%lx", static_cast<unsigned long>(rva - bestRva));
    return name + offset;
}

std::string Describe(const Fault& f)
{
    const char* access = f.access == 1 ? "writing" : f.access == 8 ? "executing" : "reading";
    char text[160];
    std::snprintf(text, sizeof(text), "access violation at %s+0x%lx (0x%08lx), %s 0x%08lx", kLibraryName,
                  static_cast<unsigned long>(f.at - f.base), static_cast<unsigned long>(f.at), access,
                  static_cast<unsigned long>(f.data));
    std::string out = text;
    const std::string function = f.path[0] ? FunctionAt(f.path, f.at - f.base) : std::string();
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

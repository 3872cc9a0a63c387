// How the settings files' costs grow with their contents, through the
// library's own code and the real profile functions: one program ignored
// against 2,000 and 20,000 stored keys (SaveIgnoreList), the cleanup
// history of 300 and 3,000 entries loaded (LoadCleanHistory). The time
// inside the profile functions is clocked on every call and taken off, so
// each line shows the library's share beside the profile functions' total;
// the ratios compare the cost per key (per entry) at the larger size with
// that at the smaller. Then the growth of the peak working set during a
// load, each in a fresh process of its own, against the file's size.
#include "ProfileClock.h"

#include "core/store/CleanHistoryItem.h"
#include "core/store/IgnoreList.h"
#include "core/store/IniPaths.h"

#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const int kRounds = 5;
const int kFewKeys = 2000, kManyKeys = 20000;
const int kFewEntries = 300, kManyEntries = 3000;
const int kLongName = 4000000;
const double kMiB = 1024.0 * 1024.0;

double Now()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::wstring TempFolder()
{
    wchar_t buf[MAX_PATH] = {};
    ::GetTempPathW(ARRAYSIZE(buf), buf);
    return std::wstring(buf) + L"VarnolithStoreBench_" + std::to_wstring(::GetCurrentProcessId());
}

// A settings file as the library starts one: UTF-16 with its mark.
bool WriteUnicodeFile(const std::wstring& path, const std::wstring& text)
{
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    std::wstring whole = L"\xFEFF" + text;
    DWORD written = 0;
    const DWORD bytes = static_cast<DWORD>(whole.size() * sizeof(wchar_t));
    const BOOL ok = ::WriteFile(file, whole.data(), bytes, &written, nullptr);
    ::CloseHandle(file);
    return ok && written == bytes;
}

ULONGLONG FileSize(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return 0;
    return (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

std::wstring IgnoreFile(int keys)
{
    std::wstring text = L"[ignoresoft]\r\nid=";
    for (int i = 0; i < keys; ++i)
        text += std::to_wstring(10000000 + i * 7) + L";";
    return text + L"\r\n";
}

std::wstring HistoryFile(int entries, int nameLength = 0)
{
    static const wchar_t* const words[] = {L"星辰", L"浏览器", L"Player", L"助手", L"Zip Studio", L"输入法"};
    std::wstring text;
    for (int i = 0; i < entries; ++i) {
        std::wstring name;
        if (nameLength) {
            while (static_cast<int>(name.size()) < nameLength)
                name += words[name.size() % 6];
            name.resize(nameLength);
        } else {
            name = std::wstring(words[i % 6]) + words[(i / 6) % 6] + std::to_wstring(i);
        }
        text += L"[" + std::to_wstring(20000000 + i) + L"]\r\nname=" + name + L"\r\ncleandate=" +
                std::to_wstring(1700000000 + i * 97) + L"\r\nurl=https://example.invalid/soft/" +
                std::to_wstring(i) + L"\r\n";
    }
    return text;
}

struct Cost {
    double total = 1e300; // ms, best round
    double profile = 0;   // ms inside the profile functions in that round
    double Library() const { return total - profile; }
};

void Keep(Cost& best, double total, double profile)
{
    if (total < best.total) {
        best.total = total;
        best.profile = profile;
    }
}

// One program ignored against keys stored ones; the file is written afresh
// before every round (untimed), so every round merges into the same list.
bool MeasureIgnore(int keys, Cost& cost)
{
    const std::wstring path = varnolith::GetVarnolithIniPath();
    const std::wstring file = IgnoreFile(keys);
    for (int round = 0; round <= kRounds; ++round) {
        if (!WriteUnicodeFile(path, file))
            return false;
        std::vector<atl::CString> ignored{L"42"};
        profileclock::Reset();
        const double start = Now();
        varnolith::SaveIgnoreList(ignored);
        const double total = Now() - start;
        if (ignored.size() != static_cast<size_t>(keys) + 1)
            return false;
        if (round > 0) // the first round warms up
            Keep(cost, total, profileclock::Milliseconds());
    }
    return true;
}

bool MeasureHistory(int entries, Cost& cost)
{
    if (!WriteUnicodeFile(varnolith::GetCleanLogIniPath(), HistoryFile(entries)))
        return false;
    for (int round = 0; round <= kRounds; ++round) {
        profileclock::Reset();
        const double start = Now();
        const auto loaded = varnolith::LoadCleanHistory();
        const double total = Now() - start;
        if (loaded.size() != static_cast<size_t>(entries))
            return false;
        if (round > 0)
            Keep(cost, total, profileclock::Milliseconds());
    }
    return true;
}

void PrintCost(const char* what, int size, const char* unit, const Cost& c)
{
    std::printf("%s %6d %s: %9.1f ms, profile functions %9.1f ms, library %8.2f ms = %7.3f us per %s\n", what, size,
                unit, c.total, c.profile, c.Library(), 1000.0 * c.Library() / size, unit);
}

void PrintRatios(const char* unit, int small, int large, const Cost& a, const Cost& b)
{
    const double library = (b.Library() / large) / (a.Library() / small);
    const double whole = (b.total / large) / (a.total / small);
    std::printf("ratio of the library's cost per %s, %d against %d (best of %d rounds each; goal: at most 1.5): "
                "%.2f\n",
                unit, large, small, kRounds, library);
    std::printf("ratio of the whole cost per %s with the profile functions, %d against %d: %.2f\n", unit, large,
                small, whole);
}

// --- peak working set, in a child process per load -------------------------

enum MemoryCase { kHistoryFew, kHistoryMany, kHistoryLongName, kIgnoreMany, kMemoryCases };

const char* const kMemoryNames[] = {"history of 300 entries", "history of 3,000 entries",
                                    "history entry with a 4,000,000-character name", "ignore list of 20,000 keys"};

bool PrepareMemoryCase(int which, std::wstring* path)
{
    switch (which) {
    case kHistoryFew:
        *path = varnolith::GetCleanLogIniPath();
        return WriteUnicodeFile(*path, HistoryFile(kFewEntries));
    case kHistoryMany:
        *path = varnolith::GetCleanLogIniPath();
        return WriteUnicodeFile(*path, HistoryFile(kManyEntries));
    case kHistoryLongName:
        *path = varnolith::GetCleanLogIniPath();
        return WriteUnicodeFile(*path, HistoryFile(1, kLongName));
    case kIgnoreMany:
        *path = varnolith::GetVarnolithIniPath();
        return WriteUnicodeFile(*path, IgnoreFile(kManyKeys));
    default:
        return false;
    }
}

// Child: loads the case's file and writes the growth of the peak working
// set (bytes) and what was loaded to the result file.
int MemoryChild(int which, const wchar_t* result)
{
    // Paths, folder and the profile functions' own code first: not the load's.
    const atl::CString history = varnolith::GetCleanLogIniPath();
    const atl::CString settings = varnolith::GetVarnolithIniPath();
    wchar_t warm[8];
    ::GetPrivateProfileStringW(L"x", L"y", L"", warm, ARRAYSIZE(warm), (history + L".none").c_str());
    PROCESS_MEMORY_COUNTERS before = {}, after = {};
    before.cb = after.cb = sizeof(before);
    if (!::GetProcessMemoryInfo(::GetCurrentProcess(), &before, sizeof(before)))
        return 2;
    size_t loaded = 0;
    if (which == kIgnoreMany) {
        std::vector<atl::CString> keys;
        varnolith::LoadIgnoreList(keys);
        loaded = keys.size();
        ::GetProcessMemoryInfo(::GetCurrentProcess(), &after, sizeof(after));
    } else {
        const auto entries = varnolith::LoadCleanHistory();
        loaded = entries.size();
        ::GetProcessMemoryInfo(::GetCurrentProcess(), &after, sizeof(after));
    }
    FILE* out = _wfopen(result, L"w");
    if (!out)
        return 3;
    std::fprintf(out, "%llu %llu %llu\n", static_cast<unsigned long long>(after.PeakWorkingSetSize),
                 static_cast<unsigned long long>(before.WorkingSetSize), static_cast<unsigned long long>(loaded));
    std::fclose(out);
    return 0;
}

bool RunMemoryCase(int which, const std::wstring& folder)
{
    std::wstring path;
    if (!PrepareMemoryCase(which, &path))
        return false;
    const double size = static_cast<double>(FileSize(path));
    const std::wstring result = folder + L"\\memory.txt";
    ::DeleteFileW(result.c_str());
    wchar_t exe[MAX_PATH * 2] = {};
    ::GetModuleFileNameW(nullptr, exe, ARRAYSIZE(exe));
    std::wstring command = L"\"" + std::wstring(exe) + L"\" --memory " + std::to_wstring(which) + L" \"" + result + L"\"";
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    if (!::CreateProcessW(exe, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return false;
    ::WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 1;
    ::GetExitCodeProcess(pi.hProcess, &code);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    unsigned long long peak = 0, start = 0, loaded = 0;
    FILE* in = _wfopen(result.c_str(), L"r");
    const bool read = in && std::fscanf(in, "%llu %llu %llu", &peak, &start, &loaded) == 3;
    if (in)
        std::fclose(in);
    if (code != 0 || !read || peak == 0)
        return false;
    const double growth = peak > start ? static_cast<double>(peak - start) : 0.0;
    const double limit = 4 * size + 16 * kMiB;
    std::printf("peak working set growth, %s (file %.2f MiB): %.2f MiB, limit 4 x size + 16 MiB = %.2f MiB: %s\n",
                kMemoryNames[which], size / kMiB, growth / kMiB, limit / kMiB,
                growth <= limit ? "within" : "OVER");
    return true;
}

void RemoveTree(const std::wstring& folder)
{
    WIN32_FIND_DATAW found;
    HANDLE find = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..")
                continue;
            const std::wstring path = folder + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path);
            else
                ::DeleteFileW(path.c_str());
        } while (::FindNextFileW(find, &found));
        ::FindClose(find);
    }
    ::RemoveDirectoryW(folder.c_str());
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc == 4 && std::wstring(argv[1]) == L"--memory")
        return MemoryChild(_wtoi(argv[2]), argv[3]);

    const std::wstring folder = TempFolder();
    if (!::CreateDirectoryW(folder.c_str(), nullptr)) {
        std::printf("error: cannot make %ls\n", folder.c_str());
        return 1;
    }
    // The library's settings folder is built from APPDATA on first use, in
    // this process and in the children that inherit it.
    ::SetEnvironmentVariableW(L"APPDATA", folder.c_str());
    int result = 0;
    if (!profileclock::Install()) {
        std::printf("error: the profile functions' import slots were not found\n");
        result = 1;
    }
    struct Pair {
        const char* what;
        const char* unit;
        int small, large;
        bool (*measure)(int, Cost&);
    } const pairs[] = {
        {"ignore one program against", "key", kFewKeys, kManyKeys, MeasureIgnore},
        {"history load of", "entry", kFewEntries, kManyEntries, MeasureHistory},
    };
    for (const Pair& p : pairs) {
        if (result)
            break;
        Cost small, large;
        if (!p.measure(p.small, small) || !p.measure(p.large, large)) {
            std::printf("error: %s %d or %d failed\n", p.what, p.small, p.large);
            result = 1;
            break;
        }
        PrintCost(p.what, p.small, p.unit, small);
        PrintCost(p.what, p.large, p.unit, large);
        PrintRatios(p.unit, p.small, p.large, small, large);
    }
    for (int which = 0; !result && which < kMemoryCases; ++which) {
        if (!RunMemoryCase(which, folder)) {
            std::printf("error: the memory case '%s' failed\n", kMemoryNames[which]);
            result = 1;
        }
    }
    RemoveTree(folder);
    return result;
}

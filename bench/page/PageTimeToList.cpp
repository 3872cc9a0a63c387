// What a person waits for: the real page in the page host, drawn by the
// framework stand-in on a real desktop, from CreateSiteUIPage to the listed
// page (list shown, zoom panels gone), for generated catalogues of 50, 250
// and 1,000 programs with the engine answering at once. Most programs have
// an icon file of their own, so the icon handles are those of a full desktop.
// Printed: the best of three rounds at each size, the ratio of the time at
// 1,000 to the time at 50, and the UI thread's busy share from the first
// program's zoom to the listed page at 1,000.
// Usage: PageTimeToList.exe [rounds [size ...]]
#include "FrameworkKit.h"
#include "MessagePump.h"
#include "PageHost.h"
#include "SiteFixture.h"
#include "SuiteTest.h"
#include "TestEnv.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace vntest;

const int kDefaultRounds = 3;
const int kDefaultSizes[] = {50, 250, 1000};
const DWORD kListWaitMs = 30 * 60 * 1000;
const int kIconSide = 48;

double NowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double ThreadCpuMs()
{
    FILETIME created, exited, kernel, user;
    if (!::GetThreadTimes(::GetCurrentThread(), &created, &exited, &kernel, &user))
        return 0;
    auto ms = [](const FILETIME& t) {
        return static_cast<double>((static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e4;
    };
    return ms(kernel) + ms(user);
}

void Write(HANDLE file, const void* data, DWORD size)
{
    DWORD written = 0;
    ::WriteFile(file, data, size, &written, nullptr);
}

// A 48-pixel icon file of one colour with a darker frame: one per program.
bool WriteIconFile(const std::wstring& path, COLORREF colour)
{
    const DWORD pixels = kIconSide * kIconSide;
    const DWORD maskRow = ((kIconSide + 31) / 32) * 4;
    BITMAPINFOHEADER bih{};
    bih.biSize = sizeof(bih);
    bih.biWidth = kIconSide;
    bih.biHeight = kIconSide * 2; // colour and mask
    bih.biPlanes = 1;
    bih.biBitCount = 32;
    const DWORD imageSize = sizeof(bih) + pixels * 4 + maskRow * kIconSide;
#pragma pack(push, 1)
    struct {
        WORD reserved, type, count;
        BYTE width, height, colours, reserved2;
        WORD planes, bits;
        DWORD bytes, offset;
    } header{0, 1, 1, kIconSide, kIconSide, 0, 0, 1, 32, imageSize, 22};
#pragma pack(pop)
    std::vector<DWORD> colour32(pixels);
    for (int y = 0; y < kIconSide; ++y) {
        for (int x = 0; x < kIconSide; ++x) {
            const bool edge = x < 3 || y < 3 || x >= kIconSide - 3 || y >= kIconSide - 3;
            const COLORREF c = edge ? RGB(GetRValue(colour) / 2, GetGValue(colour) / 2, GetBValue(colour) / 2) : colour;
            colour32[y * kIconSide + x] = 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        }
    }
    std::vector<BYTE> mask(maskRow * kIconSide, 0);
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    Write(file, &header, sizeof(header));
    Write(file, &bih, sizeof(bih));
    Write(file, colour32.data(), pixels * 4);
    Write(file, mask.data(), static_cast<DWORD>(mask.size()));
    ::CloseHandle(file);
    return true;
}

std::string Utf8(const std::wstring& text)
{
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n - 1 : 0, '\0');
    if (n > 1)
        ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &out[0], n, nullptr, nullptr);
    return out;
}

// Programs of a desktop: classes from a fixed table of 40, a share of
// rogue, promoted, bundled and plug-in programs, usage from yesterday to a
// year ago, names Chinese and Latin; nine in ten with an icon file of their
// own in iconFolder, the rest drawn with the default icon.
std::string MakeCatalog(int count, const std::wstring& iconFolder)
{
    static const char* const words[] = {u8"星辰", u8"浏览器", u8"播放器", u8"Zip", u8"Studio", u8"Nova",
                                        u8"输入法", u8"助手", u8"Cloud", u8"阅读"};
    std::mt19937 rng(7340033);
    std::uniform_int_distribution<int> percent(0, 99), cls(1, 40), days(1, 365), word(0, 9), shade(40, 230);
    std::string text = "[engine]\n";
    for (int i = 0; i < count; ++i) {
        const std::string key = std::to_string(500000 + i);
        text += "[soft " + key + "]\nname = " + words[word(rng)] + words[word(rng)] + std::to_string(i) +
                "\nsize = " + std::to_string(4096 + percent(rng) * 104729) +
                "\ninstall_days = 400\nlast_use_days = " + std::to_string(days(rng)) + "\n";
        if (i % 10 != 9) {
            const std::wstring icon = iconFolder + Widen(key) + L".ico";
            if (WriteIconFile(icon, RGB(shade(rng), shade(rng), shade(rng))))
                text += "icon = " + Utf8(icon) + "\n";
        }
        const int kind = percent(rng);
        if (kind < 5)
            text += "rogue = 1\n";
        else if (kind < 10)
            text += "bundled = 1\npromoted = 1\nsource = \"下载站\"\n";
        else if (kind < 15)
            text += "class_id = 22\n";
        else if (kind < 20)
            text += "bundled = 1\n";
        if (kind >= 15)
            text += "class_id = " + std::to_string(cls(rng)) + "\nclass_name = \"类别\"\n";
        if (percent(rng) < 30)
            text += "class_order = " + std::to_string(percent(rng)) + "\n";
    }
    return text;
}

int ChildCount(PvNode node)
{
    const std::wstring count = pvtest::Get(node, L"count");
    return count.empty() ? -1 : std::stoi(count);
}

struct Round {
    bool ok = false;
    double totalMs = 0;     // CreateSiteUIPage to the listed page
    double animationMs = 0; // the first program's zoom to the listed page
    double busyMs = 0;      // the UI thread's CPU time in that span
};

// One page from its creation to its listed page.
Round RunOnce(int count)
{
    Round round;
    // No timer log: its message hook would cost every tick a round of Wine
    // server calls that the suite's host does not make.
    PageHost host(RECT{0, 0, 760, 520}, PageHost::TimerLogging::Off);
    if (!host.Ok())
        return round;
    ::SetWindowPos(host.Window(), HWND_TOP, 20, 20, 760, 520, SWP_SHOWWINDOW);
    PumpMessages();
    const double t0 = NowMs();
    if (!host.Create())
        return round;
    // The page window as it is built: the zoom panels come and go above that.
    const int built = ChildCount(host.PageRoot());
    // The scan has started when its first program's zoom panel is there.
    if (!PumpEachUntil([&] { return ChildCount(host.PageRoot()) > built; }, 10000))
        return round;
    const double scanStart = NowMs();
    const double cpuStart = ThreadCpuMs();
    round.ok = PumpEachUntil([&] { return host.ListShown() && ChildCount(host.PageRoot()) == built; }, kListWaitMs);
    const double end = NowMs();
    round.busyMs = ThreadCpuMs() - cpuStart;
    round.totalMs = end - t0;
    round.animationMs = end - scanStart;
    round.ok = round.ok && static_cast<int>(host.RowNames().size()) == count;
    host.DestroyPage();
    PumpMessages();
    return round;
}

struct Best {
    int count = 0;
    Round best;
};

// Output goes to stdout and, when given, to a file (a desktop's child may
// have no console).
FILE* g_copy = nullptr;

void Print(const char* format, ...)
{
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    std::fputs(line, stdout);
    std::fflush(stdout);
    if (g_copy) {
        std::fputs(line, g_copy);
        std::fflush(g_copy);
    }
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    // The name order reads the thread's code page: Chinese, as on the
    // suite's systems. Settings of this run's own.
    ::SetThreadLocale(MAKELCID(MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED), SORT_DEFAULT));
    wchar_t copyPath[MAX_PATH] = {};
    if (::GetEnvironmentVariableW(L"VARNOLITH_BENCH_OUTPUT", copyPath, MAX_PATH))
        g_copy = _wfopen(copyPath, L"w");
    TempFolder appData;
    ::SetEnvironmentVariableW(L"APPDATA", appData.Path().c_str());
    ::SetEnvironmentVariableW(L"VARNOLITH_ENG_LOG", nullptr);
    ::CoInitialize(nullptr);
    if (!PageExport()) {
        Print("error: cannot load Varnolith.dll from the suite folder\n");
        return 1;
    }
    const int rounds = argc > 1 ? (std::max)(1, static_cast<int>(std::wcstol(argv[1], nullptr, 10))) : kDefaultRounds;
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i)
        sizes.push_back((std::max)(1, static_cast<int>(std::wcstol(argv[i], nullptr, 10))));
    if (sizes.empty())
        sizes.assign(std::begin(kDefaultSizes), std::end(kDefaultSizes));

    std::vector<Best> results;
    for (int count : sizes) {
        TempFolder folder;
        ScopedFile catalog(folder.Path() + L"bench.catalog", MakeCatalog(count, folder.Path()));
        ScopedEnv catalogEnv(L"VARNOLITH_ENG_CATALOG", catalog.Path());
        Best best;
        best.count = count;
        best.best.totalMs = 1e300;
        for (int r = 0; r < rounds; ++r) {
            Round round = RunOnce(count);
            if (!round.ok) {
                Print("error: %d programs: the page did not list every program\n", count);
                return 1;
            }
            Print("  %d programs, round %d: %.0f ms (animation %.0f ms, UI thread busy %.0f ms)\n", count, r + 1,
                  round.totalMs, round.animationMs, round.busyMs);
            if (round.totalMs < best.best.totalMs)
                best.best = round;
        }
        results.push_back(best);
    }
    for (const Best& b : results) {
        Print("time to the listed page, %d programs: %.0f ms (best of %d)\n", b.count, b.best.totalMs, rounds);
    }
    const Best& first = results.front();
    const Best& last = results.back();
    if (results.size() > 1) {
        Print("UI thread busy during the animation, %d programs: %.0f%% (goal: under 50%%)\n", last.count,
              100.0 * last.best.busyMs / last.best.animationMs);
        Print("ratio of the time to the listed page, %d to %d: %.2f (goal: at most 2.0)\n", last.count, first.count,
              last.best.totalMs / first.best.totalMs);
    }
    if (g_copy)
        std::fclose(g_copy);
    return 0;
}

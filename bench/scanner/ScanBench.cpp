// How the scanner's cost grows with the work: a scan through the
// CreateVarnolithScanner export of a generated catalogue of 5,000 and of
// 20,000 programs, the stand-in engine answering at once. The engine's own
// share (the same scan, events to a callback that does nothing) is measured
// beside it and taken off, so what is printed is the library's time per
// program at both sizes and their ratio.
#include "IVarnolithScanner.h"
#include "VarnolithEng.h"
#include "VarnolithExports.h"
#include "atl/ComObject.h"
#include "atl/ComPtr.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>

namespace {

const int kRounds = 5;

std::wstring ExeFolder()
{
    wchar_t buf[MAX_PATH * 2] = {};
    ::GetModuleFileNameW(nullptr, buf, ARRAYSIZE(buf));
    std::wstring path(buf);
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

std::wstring TempPath(const wchar_t* name)
{
    wchar_t buf[MAX_PATH] = {};
    ::GetTempPathW(ARRAYSIZE(buf), buf);
    return std::wstring(buf) + L"VarnolithScanBench_" + std::to_wstring(::GetCurrentProcessId()) + L"_" + name;
}

// Programs of a desktop scaled up: a fixed set of classes (as the engine's
// class table is), so classes grow with the count, rogue, bundled, plug-in
// and health-check programs among them, names Chinese and Latin.
std::string MakeCatalog(int count)
{
    static const char* const chinese[] = {u8"极光", u8"青柠", u8"快看", u8"桌面", u8"网页", u8"云", u8"影音",
                                          u8"压缩", u8"浏览器", u8"助手", u8"播放器", u8"输入法", u8"管家"};
    static const char* const latin[] = {"Nimbus", "Fast", "Zip", "Player", "Studio", "Browser", "Tool", "Pro"};
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> percent(0, 99), cls(1, 60), days(0, 400), word(0, 12), lword(0, 7);
    std::string text = "[engine]\n";
    for (int i = 0; i < count; ++i) {
        text += "[soft " + std::to_string(200000 + i) + "]\nname = ";
        if (percent(rng) < 60)
            text += std::string(chinese[word(rng)]) + chinese[word(rng)] + std::to_string(i);
        else
            text += std::string(latin[lword(rng)]) + " " + latin[lword(rng)] + " " + std::to_string(i);
        text += "\nsize = " + std::to_string(1000 + percent(rng) * 7919) + "\n";
        const int install = 30 + days(rng);
        text += "install_days = " + std::to_string(install) + "\n";
        text += "last_use_days = " + std::to_string(std::min(install, days(rng))) + "\n";
        const int kind = percent(rng);
        if (kind < 8)
            text += "rogue = 1\n";
        else if (kind < 13)
            text += "bundled = 1\npromoted = 1\n";
        else if (kind < 18)
            text += "class_id = 22\n";
        else if (kind < 85)
            text += "class_id = " + std::to_string(cls(rng)) + "\n";
        if (percent(rng) < 10)
            text += "exam_item = 1\n";
        if (percent(rng) < 20)
            text += "class_order = " + std::to_string(percent(rng)) + "\n";
        if (percent(rng) < 5)
            text += "keepable = 0\n";
        if (percent(rng) < 2)
            text += "kind = 2\n";
    }
    return text;
}

bool WriteFile(const std::wstring& path, const std::string& bytes)
{
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const BOOL ok = ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
    return ok && written == bytes.size();
}

double Now()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void PumpUntil(const volatile bool& done)
{
    while (!done) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 1000, QS_ALLINPUT);
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageW(&msg);
    }
}

volatile bool g_scanDone = false;
void VN_API OnScanComplete(int)
{
    g_scanDone = true;
}

// The engine alone: every event to a callback that only notes the end.
class NullCallback : public atl::ComObject<IVarnolithEngCallback> {
public:
    HANDLE ended = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
    ~NullCallback() override { ::CloseHandle(ended); }
    HRESULT STDMETHODCALLTYPE OnBegin(int, INT64, INT64) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnSoftItem(int, IVarnolithSoftItem*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnEnd(int op, INT64, INT64) override
    {
        if (op == ENG_OP_SCAN)
            ::SetEvent(ended);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnStatusText(int, const wchar_t*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnError(int, int, INT64) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnNotify(UINT, UINT, UINT) override { return 0; }
};

struct Timing {
    double scanner = 1e300; // ms, best round
    double engine = 1e300;
};

bool Measure(PFN_CreateVarnolithScanner createScanner, PFN_VarnolithEngCreateInterface createEngine, int count,
             Timing& timing)
{
    const std::wstring catalog = TempPath((std::to_wstring(count) + L".catalog").c_str());
    if (!WriteFile(catalog, MakeCatalog(count)))
        return false;
    ::SetEnvironmentVariableW(L"VARNOLITH_ENG_CATALOG", catalog.c_str());

    IVarnolithScanner* scanner = createScanner();
    atl::ComPtr<IVarnolithEngine> engine;
    atl::ComPtr<NullCallback> callback(new NullCallback);
    bool ok = scanner && SUCCEEDED(createEngine(IID_IVarnolithEngine, engine.PutVoid())) && engine &&
              SUCCEEDED(engine->Init(callback.Get()));
    if (ok) {
        scanner->SetCallback(&OnScanComplete);
        // Round 0 warms up (the scanner loads its engine, which reads the catalogue).
        for (int round = 0; ok && round <= kRounds; ++round) {
            g_scanDone = false;
            double t0 = Now();
            ok = scanner->Start(nullptr, FALSE) == 0;
            if (ok)
                PumpUntil(g_scanDone);
            const double scan = Now() - t0;
            t0 = Now();
            engine->Execute(ENG_CMD_SCAN, 0, 0, ENG_MODE_ASYNC);
            ::WaitForSingleObject(callback->ended, INFINITE);
            const double bare = Now() - t0;
            if (round > 0) {
                timing.scanner = std::min(timing.scanner, scan);
                timing.engine = std::min(timing.engine, bare);
            }
        }
    }
    if (engine)
        engine->Uninit();
    if (scanner)
        scanner->Release();
    ::DeleteFileW(catalog.c_str());
    return ok;
}

} // namespace

int wmain()
{
    // The name order reads the thread's code page: Chinese, as on the
    // suite's systems. The ignore list is an empty one of this run's own.
    ::SetThreadLocale(MAKELCID(MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED), SORT_DEFAULT));
    const std::wstring appData = TempPath(L"appdata");
    ::CreateDirectoryW(appData.c_str(), nullptr);
    ::SetEnvironmentVariableW(L"APPDATA", appData.c_str());
    ::SetEnvironmentVariableW(L"VARNOLITH_ENG_LOG", nullptr);

    const std::wstring folder = ExeFolder() + L"Varnolith\\";
    HMODULE library = ::LoadLibraryW((folder + L"Varnolith.dll").c_str());
    HMODULE engineModule = ::LoadLibraryW((folder + L"VarnolithEng.dll").c_str());
    auto createScanner = library ? reinterpret_cast<PFN_CreateVarnolithScanner>(reinterpret_cast<void*>(
                                       ::GetProcAddress(library, "CreateVarnolithScanner")))
                                 : nullptr;
    auto createEngine = engineModule ? reinterpret_cast<PFN_VarnolithEngCreateInterface>(reinterpret_cast<void*>(
                                           ::GetProcAddress(engineModule, "CreateInterface")))
                                     : nullptr;
    if (!createScanner || !createEngine) {
        std::printf("error: cannot load Varnolith.dll or VarnolithEng.dll from the suite folder\n");
        return 2;
    }

    const int counts[] = {5000, 20000};
    double perProgram[2] = {};
    for (int i = 0; i < 2; ++i) {
        Timing t;
        if (!Measure(createScanner, createEngine, counts[i], t)) {
            std::printf("error: the scan of %d programs failed\n", counts[i]);
            return 1;
        }
        const double library = std::max(0.0, t.scanner - t.engine);
        perProgram[i] = library * 1000.0 / counts[i];
        std::printf("%6d programs: scan %8.1f ms, engine alone %7.1f ms, library %8.1f ms = %6.2f us per program\n",
                    counts[i], t.scanner, t.engine, library, perProgram[i]);
    }
    std::printf("per-program cost at 20,000 against 5,000 (best of %d rounds each; goal: at most 1.5): %.2f\n", kRounds,
                perProgram[0] > 0 ? perProgram[1] / perProgram[0] : 0.0);
    ::RemoveDirectoryW(appData.c_str());
    return 0;
}

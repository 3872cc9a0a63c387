// How the page's list build grows with the programs: for a generated
// catalogue of 250 and of 1,000 programs, the build that follows a scan
// (name sort, class sort, the kept program per class, one row built and
// filled per program) of the page object of the library's own code, in a
// host window of the framework stand-in. The intake before it is not
// timed; its icon zooms are made but never run. Printed: the time per
// program at both sizes, their ratio, and the 1,000-program build beside
// the engine-alone scan of the same catalogue.
#include "EngineClient.h"
#include "FrameworkKit.h"
#include "PageSeam.h"
#include "SiteFixture.h"
#include "SuiteTest.h"
#include "TestEnv.h"
#include "UnitModule.h"

#include "VarnolithEng.h"
#include "atl/ComPtr.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using atl::ComPtr;
using namespace vntest;

const int kRounds = 5;
const int kSmall = 250;
const int kLarge = 1000;

double Now()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Programs of a desktop: classes from a fixed table of 40 (so they grow with
// the count), a share of rogue, promoted, bundled and plug-in programs,
// usage from yesterday to a year ago, names Chinese and Latin.
std::string MakeCatalog(int count)
{
    static const char* const words[] = {u8"星辰", u8"浏览器", u8"播放器", u8"Zip", u8"Studio", u8"Nova",
                                        u8"输入法", u8"助手", u8"Cloud", u8"阅读"};
    std::mt19937 rng(7340033);
    std::uniform_int_distribution<int> percent(0, 99), cls(1, 40), days(1, 365), word(0, 9);
    std::string text = "[engine]\n";
    for (int i = 0; i < count; ++i) {
        text += "[soft " + std::to_string(500000 + i) + "]\nname = " + words[word(rng)] + words[word(rng)] +
                std::to_string(i) + "\nsize = " + std::to_string(4096 + percent(rng) * 104729) +
                "\ninstall_days = 400\nlast_use_days = " + std::to_string(days(rng)) + "\n";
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

struct Timing {
    double build = 1e300; // ms, best round
    double engine = 1e300;
};

bool Measure(varnolith::CVarnolithUIPage* page, const EngineModule& engines, int count, Timing& timing)
{
    TempFolder folder;
    ScopedFile catalog(folder.Path() + L"bench.catalog", MakeCatalog(count));
    ::SetEnvironmentVariableW(L"VARNOLITH_ENG_CATALOG", catalog.Path().c_str());
    bool ok = true;
    for (int round = 0; ok && round <= kRounds; ++round) {
        // A fresh engine and callback per round: the callback keeps every event.
        ComPtr<IVarnolithEngine> engine = engines.Make<IVarnolithEngine>(IID_IVarnolithEngine);
        ComPtr<RecordingCallback> callback(new RecordingCallback);
        if (!engine || FAILED(engine->Init(callback.Get())))
            return false;
        double t0 = Now();
        engine->Execute(ENG_CMD_SCAN, 0, 0, ENG_MODE_SYNC);
        const double scan = Now() - t0;
        std::vector<EngineEvent> events = callback->Events();

        page->UnadviseAllRows();
        page->ClearLists();
        int found = 0;
        for (const EngineEvent& e : events) {
            if (e.name == L"OnSoftItem" && e.item) {
                page->OnSoftItem(ENG_OP_SCAN, e.item.Get());
                ++found;
            }
        }
        ok = found == count;
        t0 = Now();
        page->OnScanFinished(FALSE);
        const double build = Now() - t0;
        page->ClearZoomRecords();
        page->UnadviseAllRows();
        page->ClearLists();
        events.clear();
        engine->Uninit();
        if (round > 0) {
            timing.build = std::min(timing.build, build);
            timing.engine = std::min(timing.engine, scan);
        }
    }
    return ok;
}

} // namespace

int wmain()
{
    // The name order reads the thread's code page: Chinese, as on the
    // suite's systems. Settings of this run's own.
    ::SetThreadLocale(MAKELCID(MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED), SORT_DEFAULT));
    TempFolder appData;
    ::SetEnvironmentVariableW(L"APPDATA", appData.Path().c_str());
    ::SetEnvironmentVariableW(L"VARNOLITH_ENG_LOG", nullptr);
    ::CoInitialize(nullptr);
    if (!UseLibraryModule()) {
        std::printf("error: cannot load Varnolith.dll from the suite folder\n");
        return 1;
    }
    EngineModule engines;

    // The host: one element in a window, as the suite gives the page.
    TempFolder temp;
    TestWindow window(800, 560, WS_POPUP);
    ScopedFile hostXml(temp.Path() + L"host.xml",
                       "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<window rect=\"0,0,800,560\">\n"
                       "  <panel id=\"100\" rect=\"20,10,780,540\"/>\n</window>\n");
    ComPtr<PaviloUI::Isite_window> site;
    ComPtr<PaviloUI::Isite> root;
    ComPtr<PaviloUI::Isite_engine> uiEngine = CreateEngine();
    if (!engines || !uiEngine || FAILED(BuildOnWindow(hostXml.Path(), window.Get(), site, root))) {
        std::printf("error: no engine or no host window\n");
        return 1;
    }
    ComPtr<PaviloUI::Isite> host = Child<PaviloUI::Isite>(root.Get(), 100);
    varnolith::CVarnolithUIPage* page = varnolith::GetVarnolithUIPage();
    if (!host || !page || !page->Create(uiEngine.Get(), host.Get(), 0)) {
        std::printf("error: the page cannot be built\n");
        return 1;
    }
    ::KillTimer(window.Get(), varnolith::TIMER_START_SCAN); // no scan of its own

    Timing small, large;
    if (!Measure(page, engines, kSmall, small) || !Measure(page, engines, kLarge, large)) {
        std::printf("error: a scan did not report every program\n");
        return 1;
    }
    varnolith::VarnolithUIPageTestSeam::DestroyPage();
    const double perSmall = small.build * 1000.0 / kSmall;
    const double perLarge = large.build * 1000.0 / kLarge;
    std::printf("list build, %d programs: %.2f ms (%.1f us per program)\n", kSmall, small.build, perSmall);
    std::printf("list build, %d programs: %.2f ms (%.1f us per program)\n", kLarge, large.build, perLarge);
    std::printf("engine-alone scan, %d programs: %.2f ms\n", kLarge, large.engine);
    std::printf("ratio of the time per program, %d to %d: %.2f (goal: at most 1.5)\n", kLarge, kSmall,
                perLarge / perSmall);
    return 0;
}

#include "Tour.h"

#include "DemoWindows.h"
#include "HostOutput.h"
#include "WindowCapture.h"

#include <shellapi.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace host {

namespace {

const DWORD kStateMs = 60000;  // a scan of the whole sample catalogue included
const DWORD kModalMs = 20000;  // a modal window that is never shot is closed
const DWORD kPaintMs = 300;    // pumping after a state came, so it is painted
const wchar_t kReminderXml[] = L"VarnolithMiniWnd.xml";
const wchar_t kConfirmXml[] = L"ConfirmWindow.xml";
const wchar_t kDetailXml[] = L"VarnolithDetailWnd.xml";
const wchar_t kHistoryXml[] = L"CleanHistoryWindow.xml";
// The reminder cleans these three of the sample catalogue, whose scripted
// outcomes differ: removed; failed; removed, restart needed.
const wchar_t* const kCleanedNames[] = {L"弹窗精灵", L"QuickGet Downloader", L"WiFi共享精灵"};
// The engine's events come this far apart for the reminder, so its clean
// is slow enough to be seen.
const char kReminderEventDelay[] = "event_delay_ms = 150\n";
// The engine's catalogue: the sample one beside it unless this names another.
const wchar_t kCatalogueVariable[] = L"VARNOLITH_ENG_CATALOG";

struct Failure {
    int code;
    std::wstring message;
};

class TourRun {
public:
    TourRun(const Framework& framework, HMODULE library)
        : m_fw(framework), m_library(library), m_ready(framework), m_manager(framework, library),
          m_page(framework, library)
    {
    }

    bool ReminderFindings();
    bool ReminderCleaning();
    bool ReminderResult();
    bool PageList();
    bool PageDetail();
    bool PageHistory();
    bool ClosePage();

    const Failure& Fail() const { return m_failure; }
    void PrintPictures() const;

private:
    bool Failed(int code, const std::wstring& message)
    {
        m_failure = {code, message};
        return false;
    }
    bool Until(const std::function<bool()>& done, const wchar_t* what);
    bool Shoot(HWND hwnd, const wchar_t* file, const wchar_t* what);
    // Clicks trigger; when the modal window of xml is up and painted, shoots
    // it and closes it.
    bool ShootModal(const wchar_t* xml, const wchar_t* file, const wchar_t* what, PvNode trigger);
    bool SlowReminderEngine();
    static void CALLBACK OnModalTick(HWND, UINT, UINT_PTR, DWORD);
    PvNode InReminder(const wchar_t* path) const { return m_fw.Find(m_fw.TreeOf(m_reminder), path); }

    const Framework& m_fw;
    HMODULE m_library;
    ReadyWatch m_ready;
    PopupManager m_manager;
    PageWindow m_page;
    HWND m_reminder = nullptr;
    std::wstring m_catalogue;
    struct Picture {
        std::wstring file;
        int width, height;
        std::wstring what;
    };
    std::vector<Picture> m_pictures;
    Failure m_failure{0, std::wstring()};
};

struct ModalShot {
    TourRun* self;
    HWND* modal;
    bool* shot;
    const wchar_t* file;
    const wchar_t* what;
    int visibleTicks;
    DWORD start;
};
ModalShot* g_modalShot = nullptr; // the modal window being shot, on this thread

void CALLBACK TourRun::OnModalTick(HWND, UINT, UINT_PTR, DWORD)
{
    ModalShot* p = g_modalShot;
    if (!p || !*p->modal || !::IsWindow(*p->modal))
        return;
    const bool late = ::GetTickCount() - p->start > kModalMs;
    if (!late && (!::IsWindowVisible(*p->modal) || ++p->visibleTicks < 4))
        return; // a few turns of its loop after it showed: painted by then
    if (!late && !*p->shot)
        *p->shot = p->self->Shoot(*p->modal, p->file, p->what);
    ::PostMessageW(*p->modal, WM_CLOSE, 0, 0);
}

std::wstring PicturesDir()
{
    // The suite folder is build\suite\; the pictures go beside it.
    const std::wstring relative = ExeFolder() + L"..\\screenshots\\";
    wchar_t full[MAX_PATH * 2] = {};
    const DWORD n = ::GetFullPathNameW(relative.c_str(), ARRAYSIZE(full), full, nullptr);
    const std::wstring dir = n > 0 && n < ARRAYSIZE(full) ? std::wstring(full) : relative;
    ::CreateDirectoryW(dir.c_str(), nullptr);
    return dir;
}

bool TourRun::Until(const std::function<bool()>& done, const wchar_t* what)
{
    if (!PumpUntil(done, kStateMs))
        return Failed(4, std::wstring(what) + L" did not come within " + std::to_wstring(kStateMs / 1000) +
                             L" seconds");
    PumpUntil([] { return false; }, kPaintMs);
    return true;
}

bool TourRun::Shoot(HWND hwnd, const wchar_t* file, const wchar_t* what)
{
    ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    ::GdiFlush();
    const Capture cap = CaptureClient(hwnd);
    if (!SaveCapturePng(cap, PicturesDir() + file))
        return Failed(6, std::wstring(L"cannot save the picture ") + file);
    m_pictures.push_back({file, cap.width, cap.height, what});
    return true;
}

// The sample catalogue beside the engine, its events slowed down, for the
// reminder's own engine only: the engine reads the catalogue named then.
bool TourRun::SlowReminderEngine()
{
    std::ifstream in((ExeFolder() + L"Varnolith\\VarnolithEng.catalog").c_str(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string catalogue = text.str();
    const size_t engine = catalogue.find("[engine]\n");
    if (engine == std::string::npos)
        return Failed(2, L"the engine's sample catalogue has no [engine] section");
    catalogue.insert(engine + 9, kReminderEventDelay);
    wchar_t dir[MAX_PATH] = {};
    wchar_t file[MAX_PATH] = {};
    if (!::GetTempPathW(ARRAYSIZE(dir), dir) || !::GetTempFileNameW(dir, L"vnc", 0, file))
        return Failed(2, L"cannot write the reminder's catalogue");
    m_catalogue = file;
    std::ofstream(m_catalogue.c_str(), std::ios::binary | std::ios::trunc) << catalogue;
    ::SetEnvironmentVariableW(kCatalogueVariable, m_catalogue.c_str());
    return true;
}

bool TourRun::ReminderFindings()
{
    std::wstring error;
    if (!m_manager.Init(error))
        return Failed(2, error);
    if (!SlowReminderEngine())
        return false;
    const bool shown = m_manager.ShowReminder(error);
    ::SetEnvironmentVariableW(kCatalogueVariable, nullptr);
    ::DeleteFileW(m_catalogue.c_str());
    if (!shown)
        return Failed(2, error);
    if (!Until([&] { return (m_reminder = m_ready.Last(kReminderXml)) && ::IsWindowVisible(m_reminder); },
               L"the reminder window"))
        return false;
    // Only the three programs whose outcomes the tour shows stay ticked.
    const std::set<std::wstring> keep(std::begin(kCleanedNames), std::end(kCleanedNames));
    size_t kept = 0;
    std::wstring listed;
    for (int i = 0;; ++i) {
        PvNode row = InReminder((L"**1384/#" + std::to_wstring(i)).c_str());
        if (!row)
            break;
        const std::wstring name = m_fw.Get(row, L"1387", L"text");
        listed += (listed.empty() ? L"" : L", ") + name;
        const bool wanted = keep.count(name) > 0;
        kept += wanted;
        const bool ticked = m_fw.Get(row, L"1393", L"check") != L"0";
        if (wanted != ticked && m_fw.Click(m_fw.Find(row, L"1393"), FALSE) != PV_CLICK_DELIVERED)
            return Failed(2, L"a check box of the reminder window does not take a click");
    }
    if (kept != keep.size())
        return Failed(2, L"the reminder window does not list the three programs the tour cleans; it lists: " +
                             listed);
    PumpUntil([] { return false; }, kPaintMs);
    return Shoot(m_reminder, L"tour-reminder-findings.png", L"the reminder's findings, three of them ticked");
}

bool TourRun::ReminderCleaning()
{
    int confirmed = PV_CLICK_BAD_NODE;
    m_ready.OnReady(kConfirmXml, [&](HWND confirm) {
        confirmed = m_fw.Click(m_fw.Find(m_fw.TreeOf(confirm), L"**1071"), FALSE);
    });
    const int clicked = m_fw.Click(InReminder(L"**1383"), FALSE);
    m_ready.Clear(kConfirmXml);
    if (clicked != PV_CLICK_DELIVERED || confirmed != PV_CLICK_DELIVERED)
        return Failed(2, L"the reminder's Clean and its confirmation do not take their clicks");
    // The bar has stepped at least once and no outcome has ended the clean.
    if (!Until([&] { return m_fw.Get(InReminder(L"**1432"), L"shown") == L"1" &&
                            m_fw.Get(InReminder(L"**1432"), L"pos") != L"0"; },
               L"the reminder's progress bar"))
        return false;
    return Shoot(m_reminder, L"tour-reminder-cleaning.png", L"the reminder cleaning, its progress bar on the way");
}

bool TourRun::ReminderResult()
{
    if (!Until([&] { return m_fw.Get(InReminder(L"**1413"), L"shown") == L"1"; }, L"the reminder's result"))
        return false;
    if (!Shoot(m_reminder, L"tour-reminder-result.png", L"the reminder's result: two removed, one failed"))
        return false;
    if (m_fw.Click(InReminder(L"**1418"), FALSE) != PV_CLICK_DELIVERED)
        return Failed(2, L"the reminder's close button does not take a click");
    return Until([&] { return m_ready.Last(kReminderXml) == nullptr; }, L"the reminder's close");
}

bool TourRun::PageList()
{
    std::wstring error;
    if (!m_page.Create(error))
        return Failed(2, error);
    if (!Until([&] { return m_fw.Get(m_page.PageRoot(), L"1071/1115", L"shown") == L"1"; }, L"the page's list"))
        return false;
    return Shoot(m_page.Window(), L"tour-page-list.png", L"the page's list of the sample catalogue");
}

bool TourRun::ShootModal(const wchar_t* xml, const wchar_t* file, const wchar_t* what, PvNode trigger)
{
    HWND modal = nullptr;
    bool shot = false;
    m_ready.OnReady(xml, [&](HWND hwnd) { modal = hwnd; });
    // The click runs the modal window's loop; a thread timer (dispatched by
    // that loop) shoots the window once it is up, then closes it.
    ModalShot pending{this, &modal, &shot, file, what, 0, ::GetTickCount()};
    g_modalShot = &pending;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 100, &TourRun::OnModalTick);
    const int clicked = m_fw.Click(trigger, FALSE);
    ::KillTimer(nullptr, timer);
    g_modalShot = nullptr;
    m_ready.Clear(xml);
    if (clicked != PV_CLICK_DELIVERED)
        return Failed(2, std::wstring(L"the link that opens ") + xml + L" does not take a click");
    if (!modal)
        return Failed(2, std::wstring(L"the window ") + xml + L" was not built");
    if (!shot && m_failure.code == 0)
        return Failed(4, std::wstring(L"the window ") + xml + L" did not show within " +
                             std::to_wstring(kModalMs / 1000) + L" seconds");
    return shot;
}

bool TourRun::PageDetail()
{
    return ShootModal(kDetailXml, L"tour-page-detail.png", L"the detail of the page's first program",
                      m_fw.Find(m_page.PageRoot(), L"1305/#0/1246"));
}

bool TourRun::PageHistory()
{
    if (m_fw.Get(m_page.PageRoot(), L"1071/1122", L"shown") != L"1")
        return Failed(2, L"the page offers no cleanup history after the reminder's clean");
    return ShootModal(kHistoryXml, L"tour-page-history.png", L"the cleanup history, the reminder's clean in it",
                      m_fw.Find(m_page.PageRoot(), L"1071/1122"));
}

// As a person closes it: the window's close button.
bool TourRun::ClosePage()
{
    ::PostMessageW(m_page.Window(), WM_CLOSE, 0, 0);
    return Until([&] { return m_page.Window() == nullptr; }, L"the page's close");
}

void TourRun::PrintPictures() const
{
    Print(L"pictures of the tour in %ls:\n", PicturesDir().c_str());
    for (const Picture& p : m_pictures)
        Print(L"  %-28ls %4dx%-4d %ls\n", p.file.c_str(), p.width, p.height, p.what.c_str());
}

struct TourStep {
    const wchar_t* what;
    bool (TourRun::*run)();
};

// In order: the reminder's clean writes the history the page then shows.
const TourStep kSteps[] = {
    {L"the reminder scans", &TourRun::ReminderFindings},
    {L"the reminder cleans", &TourRun::ReminderCleaning},
    {L"the reminder shows its result", &TourRun::ReminderResult},
    {L"the page scans and lists", &TourRun::PageList},
    {L"the page opens a program's detail", &TourRun::PageDetail},
    {L"the page opens the cleanup history", &TourRun::PageHistory},
    // The page's own clean goes here once its windows exist: confirmation,
    // cleaning, result view, restart prompt (answered Cancel), failure dialog.
    {L"the page closes", &TourRun::ClosePage},
};

} // namespace

bool UseFreshTourSettings()
{
    wchar_t temp[MAX_PATH] = {};
    if (!::GetTempPathW(ARRAYSIZE(temp), temp))
        return false;
    // Double-terminated for the shell's delete.
    std::wstring folder = std::wstring(temp) + L"VarnolithTour";
    std::wstring from = folder + L'\0';
    SHFILEOPSTRUCTW op = {};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_NO_UI;
    if (::GetFileAttributesW(folder.c_str()) != INVALID_FILE_ATTRIBUTES && ::SHFileOperationW(&op) != 0)
        return false;
    return ::CreateDirectoryW(folder.c_str(), nullptr) && ::SetEnvironmentVariableW(L"APPDATA", folder.c_str());
}

int RunTour(const Framework& framework, HMODULE library)
{
    TourRun tour(framework, library);
    for (const TourStep& step : kSteps) {
        Print(L"tour: %ls\n", step.what);
        if (!(tour.*step.run)()) {
            tour.PrintPictures();
            Print(L"error: %ls\n", tour.Fail().message.c_str());
            return tour.Fail().code;
        }
    }
    tour.PrintPictures();
    return 0;
}

} // namespace host

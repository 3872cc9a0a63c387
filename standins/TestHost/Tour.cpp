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

// Bounds for a starved machine: a state that comes at all comes well within them.
const DWORD kStateMs = 180000; // a scan of the whole sample catalogue included
const DWORD kModalMs = 60000;  // a modal window that is never shot is closed
const DWORD kPaintMs = 300;    // pumping after a state came, so it is painted
const wchar_t kReminderXml[] = L"VarnolithMiniWnd.xml";
const wchar_t kConfirmXml[] = L"ConfirmWindow.xml";
const wchar_t kDetailXml[] = L"VarnolithDetailWnd.xml";
const wchar_t kHistoryXml[] = L"CleanHistoryWindow.xml";
const wchar_t kRebootXml[] = L"RebootMsgbox.xml";
const wchar_t kCleanFailXml[] = L"CleanFailWindow.xml";
// The reminder and then the page clean three programs each of the sample
// catalogue, whose scripted outcomes differ: removed; failed; removed,
// restart needed. The page takes none that the reminder removed.
const std::set<std::wstring> kReminderCleans = {L"弹窗精灵", L"QuickGet Downloader", L"WiFi共享精灵"};
const std::set<std::wstring> kPageCleans = {L"SearchBar Toolbar Helper", L"QuickGet Downloader", L"极光下载器"};
// The engine's events come this far apart for the reminder, so its clean
// is slow enough to be watched; its first outcome waits for the tour's
// picture of the clean on the way.
const char kReminderEventDelay[] = "event_delay_ms = 300\nhold_at = clean_begin\n";
// The page's clean ends only once the tour has its picture of the
// animation mid-way.
const char kPageCleanHold[] = "hold_at = clean_end\n";
// The engine's catalogue: the sample one beside it unless this names another.
const wchar_t kCatalogueVariable[] = L"VARNOLITH_ENG_CATALOG";

struct Failure {
    int code;
    std::wstring message;
};

// What the tour does to a modal window once it has its picture; FALSE
// when the window does not take it.
using ModalAnswer = std::function<bool(HWND modal)>;

// A property of an element of the page (path from its root) in a state.
struct PageProperty {
    const wchar_t* path;
    const wchar_t* name;
    const wchar_t* value;
};

class TourRun {
public:
    TourRun(const Framework& framework, HMODULE library)
        : m_fw(framework), m_library(library), m_ready(framework), m_manager(framework, library),
          m_page(framework, library), m_reminderHold(L"reminder"), m_pageHold(L"page")
    {
    }

    bool ReminderFindings();
    bool ReminderCleaning();
    bool ReminderResult();
    bool PageList();
    bool PageDetail();
    bool PageHistory();
    bool PageConfirm();
    bool PageCleaning();
    bool PageRestart();
    bool PageResult();
    bool PageFailures();
    bool ClosePage();

    const Failure& Fail() const { return m_failure; }
    void PrintPictures() const;

private:
    bool Failed(int code, const std::wstring& message)
    {
        m_failure = {code, message};
        return false;
    }
    // Pumps until done holds, and then a little more (settle) so that what
    // came is painted; without settle the state is shot the moment it holds.
    bool Until(const std::function<bool()>& done, const wchar_t* what, bool settle = true);
    bool Shoot(HWND hwnd, const wchar_t* file, const wchar_t* what);
    // Waits until the page is in state (named by stateName), then shoots it.
    bool ShootPage(const std::vector<PageProperty>& state, const wchar_t* stateName, const wchar_t* file,
                   const wchar_t* what);
    // Clicks trigger (none: the window comes by itself while the tour
    // waits); when the modal window of xml is up and painted, shoots it
    // and answers it.
    bool ShootModal(const wchar_t* xml, const wchar_t* file, const wchar_t* what, PvNode trigger,
                    const ModalAnswer& answer);
    static bool CloseModal(HWND modal);
    // A click on the element at path in the modal window.
    ModalAnswer Press(const wchar_t* path) const;
    // Runs create (which makes an engine object) with the sample catalogue
    // plus one [engine] setting as the engine's catalogue.
    bool WithEngineSetting(const char* setting, const std::function<bool()>& create);
    // Ticks exactly the rows of list whose name (child nameId) is in keep;
    // rows without a check box (checkId) are left alone.
    bool TickOnly(PvNode list, const wchar_t* nameId, const wchar_t* checkId, const std::set<std::wstring>& keep,
                  const wchar_t* window);
    static void CALLBACK OnModalTick(HWND, UINT, UINT_PTR, DWORD);
    // What a picture of list shows of its rows with a check box (checkId):
    // "rows 1 to 5 of 36 in view, 1 of them ticked".
    std::wstring InView(PvNode list, const wchar_t* checkId) const;
    PvNode InReminder(const wchar_t* path) const { return m_fw.Find(m_fw.TreeOf(m_reminder), path); }
    PvNode InPage(const wchar_t* path) const { return m_fw.Find(m_page.PageRoot(), path); }

    // A named event the engine's run waits for at its hold point; set once
    // the tour has the picture of the state held, and when the tour ends.
    class Hold {
    public:
        explicit Hold(const wchar_t* which)
            : m_name(L"VarnolithTourHold-" + std::wstring(which) + L"-" + std::to_wstring(::GetCurrentProcessId())),
              m_event(::CreateEventW(nullptr, TRUE, FALSE, m_name.c_str()))
        {
        }
        ~Hold() { Release(); if (m_event) ::CloseHandle(m_event); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        // The engine setting that makes a run wait for it.
        std::string Setting() const
        {
            std::string name;
            for (wchar_t c : m_name)
                name += static_cast<char>(c);
            return "hold_event = " + name + "\n";
        }
        void Release() { if (m_event) ::SetEvent(m_event); }

    private:
        std::wstring m_name;
        HANDLE m_event;
    };

    const Framework& m_fw;
    HMODULE m_library;
    ReadyWatch m_ready;
    PopupManager m_manager;
    PageWindow m_page;
    HWND m_reminder = nullptr;
    struct Picture {
        std::wstring file;
        int width, height;
        std::wstring what;
    };
    std::vector<Picture> m_pictures;
    Failure m_failure{0, std::wstring()};
    Hold m_reminderHold;
    Hold m_pageHold;
};

struct ModalShot {
    TourRun* self;
    const wchar_t* file;
    const wchar_t* what;
    const ModalAnswer* answer;
    HWND modal;
    DWORD builtAt;
    int visibleTicks;
    bool acted;
    bool shot;
    bool answered;
};
ModalShot* g_modalShot = nullptr; // the modal window being shot, on this thread

void CALLBACK TourRun::OnModalTick(HWND, UINT, UINT_PTR, DWORD)
{
    ModalShot* p = g_modalShot;
    if (!p || !p->modal || !::IsWindow(p->modal))
        return;
    // One that never shows or never takes its answer must not hold the tour.
    if (::GetTickCount() - p->builtAt > kModalMs) {
        ::PostMessageW(p->modal, WM_CLOSE, 0, 0);
        return;
    }
    if (p->acted || !::IsWindowVisible(p->modal) || ++p->visibleTicks < 4)
        return; // a few turns of its loop after it showed: painted by then
    p->acted = true;
    p->shot = p->self->Shoot(p->modal, p->file, p->what);
    p->answered = (*p->answer)(p->modal);
    if (!p->answered)
        ::PostMessageW(p->modal, WM_CLOSE, 0, 0);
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

bool TourRun::Until(const std::function<bool()>& done, const wchar_t* what, bool settle)
{
    if (!PumpUntil(done, kStateMs))
        return Failed(4, std::wstring(what) + L" did not come within " + std::to_wstring(kStateMs / 1000) +
                             L" seconds");
    if (settle)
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

// The engine reads the catalogue named when an engine object is created:
// the variable is set for create only, so each window's engine has its own.
bool TourRun::WithEngineSetting(const char* setting, const std::function<bool()>& create)
{
    std::ifstream in((ExeFolder() + L"Varnolith\\VarnolithEng.catalog").c_str(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string catalogue = text.str();
    const std::string section = "[engine]\n";
    const size_t engine = catalogue.find(section);
    if (engine == std::string::npos)
        return Failed(2, L"the engine's sample catalogue has no [engine] section");
    catalogue.insert(engine + section.size(), setting);
    wchar_t dir[MAX_PATH] = {};
    wchar_t file[MAX_PATH] = {};
    if (!::GetTempPathW(ARRAYSIZE(dir), dir) || !::GetTempFileNameW(dir, L"vnc", 0, file))
        return Failed(2, L"cannot write a catalogue for the engine");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << catalogue;
    ::SetEnvironmentVariableW(kCatalogueVariable, file);
    const bool created = create();
    ::SetEnvironmentVariableW(kCatalogueVariable, nullptr);
    ::DeleteFileW(file);
    return created;
}

bool TourRun::TickOnly(PvNode list, const wchar_t* nameId, const wchar_t* checkId, const std::set<std::wstring>& keep,
                       const wchar_t* window)
{
    size_t kept = 0;
    std::wstring listed;
    for (int i = 0;; ++i) {
        PvNode row = m_fw.Find(list, (L"#" + std::to_wstring(i)).c_str());
        if (!row)
            break;
        PvNode check = m_fw.Find(row, checkId);
        if (!check)
            continue;
        const std::wstring name = m_fw.Get(row, nameId, L"text");
        listed += (listed.empty() ? L"" : L", ") + name;
        const bool wanted = keep.count(name) > 0;
        kept += wanted;
        const bool ticked = m_fw.Get(check, L"check") != L"0";
        if (wanted != ticked && m_fw.Click(check, FALSE) != PV_CLICK_DELIVERED)
            return Failed(2, std::wstring(L"a check box of ") + window + L" does not take a click");
    }
    if (kept != keep.size())
        return Failed(2, std::wstring(window) + L" does not list the three programs the tour cleans; it lists: " +
                             listed);
    return true;
}

std::wstring TourRun::InView(PvNode list, const wchar_t* checkId) const
{
    const RECT view = m_fw.RectOf(list);
    int total = 0, first = 0, last = 0, ticked = 0;
    for (int i = 0;; ++i) {
        PvNode row = m_fw.Find(list, (L"#" + std::to_wstring(i)).c_str());
        if (!row)
            break;
        PvNode check = m_fw.Find(row, checkId);
        if (!check || m_fw.Get(row, L"shown") != L"1")
            continue;
        ++total;
        const RECT r = m_fw.RectOf(row);
        if (r.bottom <= view.top || r.top >= view.bottom)
            continue;
        first = first ? first : total;
        last = total;
        ticked += m_fw.Get(check, L"check") != L"0";
    }
    return L"rows " + std::to_wstring(first) + L" to " + std::to_wstring(last) + L" of " + std::to_wstring(total) +
           L" in view, " + std::to_wstring(ticked) + L" of them ticked";
}

bool TourRun::ShootPage(const std::vector<PageProperty>& state, const wchar_t* stateName, const wchar_t* file,
                        const wchar_t* what)
{
    const auto reached = [&] {
        for (const PageProperty& p : state)
            if (m_fw.Get(InPage(p.path), p.name) != p.value)
                return false;
        return true;
    };
    return Until(reached, stateName) && Shoot(m_page.Window(), file, what);
}

bool TourRun::ReminderFindings()
{
    std::wstring error;
    if (!m_manager.Init(error))
        return Failed(2, error);
    if (!WithEngineSetting((kReminderEventDelay + m_reminderHold.Setting()).c_str(), [&] { return m_manager.ShowReminder(error) || Failed(2, error); }))
        return false;
    if (!Until([&] { return (m_reminder = m_ready.Last(kReminderXml)) && ::IsWindowVisible(m_reminder); },
               L"the reminder window"))
        return false;
    // Only the three programs whose outcomes the tour shows stay ticked.
    if (!TickOnly(InReminder(L"**1384"), L"1387", L"1393", kReminderCleans, L"the reminder window"))
        return false;
    PumpUntil([] { return false; }, kPaintMs);
    const std::wstring what = L"the reminder's findings, three kept ticked for its clean; " +
                              InView(InReminder(L"**1384"), L"1393");
    return Shoot(m_reminder, L"tour-reminder-findings.png", what.c_str());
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
    // A tenth of the bar done while the list still shows: the engine holds
    // its first outcome until the picture is taken.
    if (!Until([&] { return m_fw.Get(InReminder(L"**1432"), L"shown") == L"1" &&
                            _wtoi(m_fw.Get(InReminder(L"**1432"), L"pos").c_str()) >= 10 &&
                            m_fw.Get(InReminder(L"**1394"), L"visible") == L"1"; },
               L"the reminder's progress bar"))
        return false;
    const bool shot =
        Shoot(m_reminder, L"tour-reminder-cleaning.png", L"the reminder cleaning, its progress bar on the way");
    m_reminderHold.Release();
    return shot;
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
    if (!WithEngineSetting((kPageCleanHold + m_pageHold.Setting()).c_str(), [&] { return m_page.Create(error) || Failed(2, error); }))
        return false;
    if (!Until([&] { return m_fw.Get(InPage(L"1071/1115"), L"shown") == L"1"; }, L"the page's list"))
        return false;
    const std::wstring what = L"the page's list of the sample catalogue; " + InView(InPage(L"1305"), L"1244");
    return Shoot(m_page.Window(), L"tour-page-list.png", what.c_str());
}

bool TourRun::ShootModal(const wchar_t* xml, const wchar_t* file, const wchar_t* what, PvNode trigger,
                         const ModalAnswer& answer)
{
    ModalShot pending{this, file, what, &answer, nullptr, 0, 0, false, false, false};
    m_ready.OnReady(xml, [&](HWND hwnd) {
        pending.modal = hwnd;
        pending.builtAt = ::GetTickCount();
    });
    // The window's own loop runs inside the click (or inside the page's
    // timer); a thread timer, dispatched by that loop, shoots and answers it.
    g_modalShot = &pending;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 100, &TourRun::OnModalTick);
    const int clicked = trigger ? m_fw.Click(trigger, FALSE) : PV_CLICK_DELIVERED;
    if (!trigger)
        PumpUntil([&] { return pending.modal && !::IsWindow(pending.modal); }, kStateMs);
    const bool gone = pending.modal && !::IsWindow(pending.modal);
    ::KillTimer(nullptr, timer);
    g_modalShot = nullptr;
    m_ready.Clear(xml);
    if (clicked != PV_CLICK_DELIVERED)
        return Failed(2, std::wstring(L"the control that opens ") + xml + L" does not take a click");
    if (!pending.modal)
        return Failed(trigger ? 2 : 4, std::wstring(L"the window ") + xml + L" was not built");
    if (m_failure.code != 0)
        return false;
    if (!pending.shot || !gone)
        return Failed(4, std::wstring(L"the window ") + xml + L" did not show and go within " +
                             std::to_wstring(kModalMs / 1000) + L" seconds");
    if (!pending.answered)
        return Failed(2, std::wstring(L"the window ") + xml + L" does not take the tour's answer");
    return true;
}

bool TourRun::CloseModal(HWND modal)
{
    return ::PostMessageW(modal, WM_CLOSE, 0, 0) != FALSE;
}

ModalAnswer TourRun::Press(const wchar_t* path) const
{
    return [this, path](HWND modal) {
        return m_fw.Click(m_fw.Find(m_fw.TreeOf(modal), path), FALSE) == PV_CLICK_DELIVERED;
    };
}

bool TourRun::PageDetail()
{
    return ShootModal(kDetailXml, L"tour-page-detail.png", L"the detail of the page's first program",
                      InPage(L"1305/#0/1246"), &TourRun::CloseModal);
}

bool TourRun::PageHistory()
{
    if (m_fw.Get(InPage(L"1071/1122"), L"shown") != L"1")
        return Failed(2, L"the page offers no cleanup history after the reminder's clean");
    return ShootModal(kHistoryXml, L"tour-page-history.png",
                      L"the cleanup history: the two programs the reminder removed",
                      InPage(L"1071/1122"), &TourRun::CloseModal);
}

bool TourRun::PageConfirm()
{
    if (!TickOnly(InPage(L"1305"), L"1246", L"1244", kPageCleans, L"the page"))
        return false;
    return ShootModal(kConfirmXml, L"tour-page-confirm.png",
                      L"the confirmation of the page's clean: three programs, and a home page to repair",
                      InPage(L"1071/1073"), Press(L"1112/1071"));
}

// Mid-way: the full trash can, its movie and the tip under it.
bool TourRun::PageCleaning()
{
    // The engine holds the clean's end, so the movie plays until the
    // picture is taken.
    const bool shot = ShootPage({{L"1256", L"shown", L"1"},
                                 {L"1256", L"image", L"IDI_LAJITONG_FULL"},
                                 {L"1274", L"shown", L"1"},
                                 {L"1274", L"image", L"IDI_CLEAN_MOVIE"},
                                 {L"1303", L"shown", L"1"}},
                                L"the page's clean movie", L"tour-page-cleaning.png",
                                L"the page cleaning: the trash can and its movie");
    m_pageHold.Release();
    return shot;
}

// The page asks from its own timer once the result view is up.
bool TourRun::PageRestart()
{
    return ShootModal(kRebootXml, L"tour-page-restart.png",
                      L"the restart prompt (the tour answers 稍后重启, restart later)", nullptr,
                      Press(L"**1374"));
}

// The result view's root, its success panel and the result picture.
bool TourRun::PageResult()
{
    return ShootPage({{L"**1359/@parent", L"shown", L"1"},
                      {L"**1359", L"shown", L"1"},
                      {L"**1359/1260", L"shown", L"1"}},
                     L"the page's result view", L"tour-page-result.png", L"the page's result: two removed, one failed");
}

bool TourRun::PageFailures()
{
    return ShootModal(kCleanFailXml, L"tour-page-failures.png",
                      L"the page's clean failure dialog: the one program not removed",
                      InPage(L"**1362"), &TourRun::CloseModal);
}

// As a person closes it: the window's close button.
bool TourRun::ClosePage()
{
    ::PostMessageW(m_page.Window(), WM_CLOSE, 0, 0);
    return Until([&] { return m_page.Window() == nullptr; }, L"the page's close");
}

void TourRun::PrintPictures() const
{
    Print(L"pictures of the tour in %ls:\n", PathToShow(PicturesDir()).c_str());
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
    {L"the page asks to confirm its clean", &TourRun::PageConfirm},
    {L"the page cleans", &TourRun::PageCleaning},
    {L"the page asks for a restart", &TourRun::PageRestart},
    {L"the page shows its result", &TourRun::PageResult},
    {L"the page lists its clean's failure", &TourRun::PageFailures},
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
    // The pointer out of the way, in the screen's top right corner: the
    // pictures show the windows as they are when nothing is under it.
    ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, 0);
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

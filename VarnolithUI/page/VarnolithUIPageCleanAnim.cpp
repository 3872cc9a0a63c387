// The main page's clean animation: the icons of the programs being cleaned
// move from their rows to the middle while the trash can rises; the can's
// movie plays until the engine has finished (a second at least), the end
// movie follows, then the can slides left to the result picture and the
// result view is shown. Timers on the host window, ticks on its thread.
#include "page/VarnolithUIPage.h"

#include "atl/NoThrow.h"
#include "core/util/IconCache.h"
#include "site/DrawIconCtrl.h"
#include "site/SiteCalls.h"
#include "site/SiteElements.h"
#include "site/SiteLookup.h"

#include <algorithm>

namespace varnolith {

namespace {

using namespace PaviloUI;
using atl::ComPtr;

const UINT kMovePeriodMs = 10;
const int kMoveSteps = 10;
const UINT kMoviePeriodMs = 10;
const DWORD kCleanMovieMinMs = 1000;
const DWORD kEndMovieMs = 600;
const DWORD kBeforeSlideMs = 200;
const DWORD kSlideWaitMs = 500;
const UINT kSlidePeriodMs = 2;
const LONG kSlideStep = 20;
const LONG kIconSize = 48;
const int kCleanMovieFrames = 8;
const UINT kCleanMovieDelayMs = 100;
const int kEndMovieFrames = 10;
const UINT kEndMovieDelayMs = 60;
const int kPlayLoop = 1;
const int kPlayOnce = 2;
// The movies' places on the can.
const RECT kCleanMovieBox{77, 123, 109, 155};
const RECT kEndMovieBox{46, 92, 140, 186};
const LONG kTipGap = 2;

void CALLBACK OnCleanAnimTimer(HWND hwnd, UINT, UINT_PTR id, DWORD)
{
    atl::NoThrow([&] {
        if (CVarnolithUIPage* page = FindTimerPage(hwnd))
            page->OnCleanAnimTick(hwnd, id);
    });
}

RECT MovedTo(const RECT& r, LONG left, LONG top)
{
    return RECT{left, top, left + (r.right - r.left), top + (r.bottom - r.top)};
}

RECT OnCan(const RECT& can, const RECT& box)
{
    return RECT{can.left + box.left, can.top + box.top, can.left + box.right, can.top + box.bottom};
}

// The element a moving icon is drawn by: its control, else its fallback image.
IUnknown* MovingElementOf(const MoveIconRecord& record)
{
    if (record.icon)
        return static_cast<Isite_outer*>(record.icon);
    return record.fallback.Get();
}

} // namespace

void CVarnolithUIPage::StartCleanMove()
{
    // Each step starts from its beginning, also after one was cut short.
    m_cleanAnimPhase = CleanAnimPhase::Moving;
    m_moveStep = 0;
    m_moveStarted = FALSE;
    m_cleanMovieStarted = FALSE;
    m_endMovieStarted = FALSE;
    m_slideStarted = FALSE;
    ::SetTimer(m_hostWnd, TIMER_MOVE_TO_CLEAN, kMovePeriodMs, &OnCleanAnimTimer);
}

void CVarnolithUIPage::PrepareCleanMove(IVarnolithSoftItem* item)
{
    if (!item || !m_pageRoot)
        return;
    const RECT page = GetSiteRect(m_pageRoot.Get());
    m_cleanTargetX = (page.left + page.right) / 2 - kIconSize / 2;
    m_cleanTargetY = (page.top + page.bottom) / 2 - kIconSize / 2;
    ComPtr<Isite> row;
    if (!FindRowElement(item, row)) {
        m_pageRoot->Update(1);
        return;
    }
    ComPtr<Isite> rowIcon = GetChildSite(row.Get(), IDC_ROW_ICON, FALSE);
    if (!rowIcon)
        return;
    const RECT start = GetSiteRect(rowIcon.Get());
    HICON icon = GetSoftIcon(item->GetIconPath(), GetIconCache(), kIconSize);

    auto record = std::make_unique<MoveIconRecord>();
    record->startX = start.left;
    record->startY = start.top;
    record->item = item;
    record->targetX = m_cleanTargetX;
    record->targetY = m_cleanTargetY;
    if (icon) {
        if (CDrawIconCtrl* drawn = CDrawIconCtrl::CreateInSite(start, m_pageRoot.Get())) {
            drawn->SetIcon(icon);
            drawn->SetSize(kIconSize, kIconSize);
            record->icon = drawn;
        }
    } else {
        if (ComPtr<Isite_image> image = MakeDefaultIconImage()) {
            image->ModifyStyle(SITE_STYLE_VISIBLE, 0);
            image->SetRect(&start, 1);
            if (ComPtr<Isite> site = image.As<Isite>())
                m_pageRoot->AddChild(site.Get());
            record->fallback = image;
        }
    }
    {
        atl::CritSecLock lock(m_animLock);
        m_moveRecords.push_back(std::move(record));
    }
    m_pageRoot->Update(1);
}

void CVarnolithUIPage::ResetTrashCan()
{
    if (!m_trashCan)
        return;
    // The last clean's slide left it at the result picture: back to its
    // place in the window file before it rises again.
    const RECT can = GetSiteRect(m_trashCan.Get());
    SetSiteRect(m_trashCan.Get(), MovedTo(can, m_trashCanHomeLeft, can.top));
    m_trashCan->SetImage(GetPageImage(L"IDI_LAJITONG").Get());
    m_trashCan->Update(0);
}

void CVarnolithUIPage::OnCleanAnimTick(HWND hwnd, UINT_PTR id)
{
    if (IsGoing())
        return;
    // The slide's last step may run the restart prompt.
    const CallScope call(*this);
    CleanAnimPhase phase;
    switch (id) {
    case TIMER_MOVE_TO_CLEAN:
        phase = CleanAnimPhase::Moving;
        break;
    case TIMER_CLEAN_MOVIE:
        phase = CleanAnimPhase::CleanMovie;
        break;
    case TIMER_CLEAN_END_MOVIE:
        phase = CleanAnimPhase::EndMovie;
        break;
    case TIMER_TITLE_SLIDE:
        phase = CleanAnimPhase::Slide;
        break;
    default:
        return;
    }
    // Each step's timer is armed only while that step runs.
    if (phase != m_cleanAnimPhase) {
        ::KillTimer(hwnd, id);
        return;
    }
    switch (phase) {
    case CleanAnimPhase::Moving:
        MoveToCleanTick(hwnd);
        break;
    case CleanAnimPhase::CleanMovie:
        CleanMovieTick(hwnd);
        break;
    case CleanAnimPhase::EndMovie:
        EndMovieTick(hwnd);
        break;
    case CleanAnimPhase::Slide:
        SlideTick(hwnd);
        break;
    case CleanAnimPhase::Idle:
        break;
    }
}

void CVarnolithUIPage::MoveToCleanTick(HWND hwnd)
{
    if (m_moveStep >= kMoveSteps) {
        ::KillTimer(hwnd, TIMER_MOVE_TO_CLEAN);
        m_moveStep = 0;
        m_moveStarted = FALSE;
        m_canStep = 0;
        if (m_pageRoot)
            m_pageRoot->Relayout();
        ClearMoveRecords();
        ShowSite(m_trashCan.Get(), TRUE);
        m_cleanAnimPhase = CleanAnimPhase::CleanMovie;
        ::SetTimer(hwnd, TIMER_CLEAN_MOVIE, kMoviePeriodMs, &OnCleanAnimTimer);
        return;
    }
    if (!m_moveStarted && m_pageRoot) {
        m_pageRoot->Relayout();
        const RECT page = GetSiteRect(m_pageRoot.Get());
        if (m_trashCan) {
            const RECT can = GetSiteRect(m_trashCan.Get());
            m_canHomeTop = can.top;
            SetSiteRect(m_trashCan.Get(), MovedTo(can, can.left, page.bottom));
            m_canStep = (page.bottom - m_canHomeTop) / kMoveSteps;
            ShowSite(m_trashCan.Get(), TRUE);
        }
    }
    for (const auto& record : m_moveRecords) {
        if (!m_moveStarted) {
            record->stepX = (record->startX - record->targetX) / kMoveSteps;
            record->stepY = (record->startY - record->targetY) / kMoveSteps;
        }
        IUnknown* element = MovingElementOf(*record);
        if (!element)
            continue;
        RECT r = GetSiteRect(element);
        r.left -= record->stepX;
        r.top -= record->stepY;
        r.right = r.left + kIconSize;
        r.bottom = r.top + kIconSize;
        SetSiteRect(element, r);
        if (ComPtr<Isite> site = SiteOf(element))
            site->Update(0);
    }
    if (m_trashCan) {
        const RECT can = GetSiteRect(m_trashCan.Get());
        SetSiteRect(m_trashCan.Get(), MovedTo(can, can.left, std::max(can.top, m_canHomeTop) - m_canStep));
        m_trashCan->Update(1);
    }
    if (m_pageRoot)
        m_pageRoot->Update(1);
    ++m_moveStep;
    m_moveStarted = TRUE;
}

void CVarnolithUIPage::CleanMovieTick(HWND hwnd)
{
    if (!m_cleanMovieStarted) {
        m_cleanMovieStart = ::GetTickCount();
        m_cleanMovieStarted = TRUE;
        PlayCleanMovie(TRUE);
    }
    // The engine's own end and the time measured, never a number of ticks.
    if (::GetTickCount() - m_cleanMovieStart < kCleanMovieMinMs || !m_clean.IsFinished())
        return;
    m_cleanMovieStarted = FALSE;
    PlayCleanMovie(FALSE);
    ::KillTimer(hwnd, TIMER_CLEAN_MOVIE);
    m_cleanAnimPhase = CleanAnimPhase::EndMovie;
    ::SetTimer(hwnd, TIMER_CLEAN_END_MOVIE, kMoviePeriodMs, &OnCleanAnimTimer);
}

void CVarnolithUIPage::EndMovieTick(HWND hwnd)
{
    if (!m_endMovieStarted) {
        m_endMovieStart = ::GetTickCount();
        m_endMovieStarted = TRUE;
        PlayCleanEndMovie(TRUE);
    }
    if (::GetTickCount() - m_endMovieStart < kEndMovieMs)
        return;
    ::KillTimer(hwnd, TIMER_CLEAN_END_MOVIE);
    m_endMovieStarted = FALSE;
    PlayCleanEndMovie(FALSE);
    ::Sleep(kBeforeSlideMs);
    m_cleanAnimPhase = CleanAnimPhase::Slide;
    ::SetTimer(hwnd, TIMER_TITLE_SLIDE, kSlidePeriodMs, &OnCleanAnimTimer);
}

void CVarnolithUIPage::SlideTick(HWND hwnd)
{
    if (!m_slideStarted) {
        ::Sleep(kSlideWaitMs);
        ShowResultView(m_clean.RemovedCount(), FALSE, TRUE);
        RECT picture{};
        GetResultPictureRect(picture);
        m_slideTarget = picture.left;
        m_slideLeft = GetSiteRect(m_trashCan.Get()).left;
        m_slideStarted = TRUE;
        return;
    }
    if (m_slideLeft > m_slideTarget) {
        m_slideLeft = std::max(m_slideLeft - kSlideStep, m_slideTarget);
        if (m_trashCan) {
            const RECT can = GetSiteRect(m_trashCan.Get());
            SetSiteRect(m_trashCan.Get(), MovedTo(can, m_slideLeft, can.top));
        }
        if (m_pageRoot)
            m_pageRoot->Update(1);
        return;
    }
    m_slideLeft = kSlideIdleLeft;
    m_slideStarted = FALSE;
    ::KillTimer(hwnd, TIMER_TITLE_SLIDE);
    m_cleanAnimPhase = CleanAnimPhase::Idle;
    ShowResultView(m_clean.RemovedCount(), TRUE, FALSE);
}

void CVarnolithUIPage::ClearMoveRecords()
{
    // Taken out under the lock, let go outside it: removing calls the framework.
    std::vector<std::unique_ptr<MoveIconRecord>> records;
    {
        atl::CritSecLock lock(m_animLock);
        records.swap(m_moveRecords);
    }
    RefreshSiteCompanion(m_pageRoot.Get());
    for (auto& record : records) {
        if (record->fallback && m_pageRoot) {
            if (ComPtr<Isite> site = record->fallback.As<Isite>())
                m_pageRoot->RemoveChild(site.Get());
        }
        // Takes the control out of the page window too.
        RemoveDrawnIcon(record->icon);
        record->icon = nullptr;
    }
}

void CVarnolithUIPage::PlayCleanMovie(BOOL play)
{
    if (!m_trashCan)
        return;
    m_trashCan->SetImage(GetPageImage(L"IDI_LAJITONG_FULL").Get());
    ShowSite(m_trashCan.Get(), TRUE);
    m_trashCan->Update(1);
    if (!m_cleanMovie)
        return;
    if (!play) {
        m_cleanMovie->SetImage(nullptr);
        ShowSite(m_cleanMovie.Get(), FALSE);
        ShowSite(m_cleanTip.Get(), FALSE);
        return;
    }
    const RECT can = GetSiteRect(m_trashCan.Get());
    PlaySiteMovie(m_cleanMovie.Get(), GetPageImage(L"IDI_CLEAN_MOVIE").Get(), kCleanMovieFrames, kCleanMovieDelayMs,
                  kPlayLoop);
    ShowSite(m_cleanMovie.Get(), TRUE);
    SetSiteRect(m_cleanMovie.Get(), OnCan(can, kCleanMovieBox));
    m_cleanMovie->Update(1);
    if (m_cleanTip) {
        const RECT tip = GetSiteRect(m_cleanTip.Get());
        const LONG left = can.left + ((can.right - can.left) - (tip.right - tip.left)) / 2;
        SetSiteRect(m_cleanTip.Get(), MovedTo(tip, left, can.bottom + kTipGap));
        ShowSite(m_cleanTip.Get(), TRUE);
    }
}

void CVarnolithUIPage::PlayCleanEndMovie(BOOL play)
{
    if (!m_trashCan || !m_cleanMovie)
        return;
    if (!play) {
        m_cleanMovie->SetImage(nullptr);
        ShowSite(m_cleanMovie.Get(), FALSE);
        return;
    }
    const RECT can = GetSiteRect(m_trashCan.Get());
    PlaySiteMovie(m_cleanMovie.Get(), GetPageImage(L"IDI_CLEAN_END_MOVIE").Get(), kEndMovieFrames, kEndMovieDelayMs,
                  kPlayOnce);
    SetSiteRect(m_cleanMovie.Get(), OnCan(can, kEndMovieBox));
    ShowSite(m_cleanMovie.Get(), TRUE);
    m_cleanMovie->Update(1);
}

void CVarnolithUIPage::GetResultPictureRect(RECT& rect) const
{
    if (ComPtr<Isite> picture = GetChildSite(m_resultRoot.Get(), IDC_RESULT_PICTURE, TRUE))
        rect = GetSiteRect(picture.Get());
}

} // namespace varnolith

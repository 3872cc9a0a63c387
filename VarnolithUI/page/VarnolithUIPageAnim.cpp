// The main page's scan animation: each found program's icon zooms in near
// the middle of the page; once the list is built and every zoom has ended,
// a pause, then the icons fly to their rows and the list view is shown.
// The timers live on the host window; their procedures run on its thread.
#include "page/VarnolithUIPage.h"

#include "atl/BStr.h"
#include "atl/NoThrow.h"
#include "core/util/IconCache.h"
#include "site/DrawIconCtrl.h"
#include "site/SiteCalls.h"
#include "site/SiteElements.h"
#include "site/SiteLookup.h"

#include <cstdlib>

namespace varnolith {

namespace {

using namespace PaviloUI;
using atl::ComPtr;

const UINT kZoomPeriodMs = 30;
const UINT kZoomWaitPeriodMs = 20;
const UINT kScanDonePauseMs = 500;
const UINT kFlightPeriodMs = 20;
const int kFlightSteps = 5;
const LONG kIconSize = 48;
const LONG kZoomGrowth = 2;
// Zoom spots: from 100 pixels before to 51 after the middle.
const LONG kZoomSpread = 152;
const LONG kZoomOffset = 100;
// The framework's element setting for an icon placed in an animation panel.
const int kAnimIconSetting = 15;
const int kTitleMovieFrames = 17;
const UINT kTitleMovieDelayMs = 60;

void CALLBACK OnIconZoomTimer(HWND hwnd, UINT, UINT_PTR id, DWORD)
{
    atl::NoThrow([&] {
        if (CVarnolithUIPage* page = FindTimerPage(hwnd))
            page->OnIconZoomTick(hwnd, id);
    });
}

void CALLBACK OnTrashFlyTimer(HWND hwnd, UINT, UINT_PTR id, DWORD)
{
    atl::NoThrow([&] {
        if (CVarnolithUIPage* page = FindTimerPage(hwnd))
            page->OnTrashFlyTick(hwnd, id);
    });
}

LONG ZoomSpot(LONG middle)
{
    return middle - kZoomOffset + (std::rand() * kZoomSpread) / 32768;
}

} // namespace

void CVarnolithUIPage::StartIconZoom(IVarnolithSoftItem* item)
{
    if (!item || !m_pageRoot || !m_uiEngine)
        return;
    const RECT page = GetSiteRect(m_pageRoot.Get());
    const LONG x = ZoomSpot((page.left + page.right) / 2);
    const LONG y = ZoomSpot((page.top + page.bottom) / 2);
    HICON icon = GetSoftIcon(item->GetIconPath(), GetIconCache(), kIconSize);

    ComPtr<Isite_panel> panel;
    atl::BStr name(L"varnolith_panel");
    if (FAILED(m_uiEngine->CreateSite(CLSID_site_panel, __uuidof(Isite_panel), name.Get(), panel.PutVoid())) ||
        !panel)
        return;
    const RECT box{x, y, x + kIconSize, y + kIconSize};
    panel->SetRect(&box, 1);
    auto record = std::make_unique<ZoomIconRecord>();
    record->panel = panel;
    record->item = item;
    record->x = x;
    record->y = y;

    if (icon) {
        if (CDrawIconCtrl* drawn = CDrawIconCtrl::CreateInSite(box, panel.Get())) {
            drawn->SetIcon(icon);
            drawn->SetSize(kIconSize, kIconSize);
            drawn->SetStretch(TRUE);
            ComPtr<Isite> inner;
            if (SUCCEEDED(drawn->QueryInterface(__uuidof(Isite), inner.PutVoid())) && inner)
                inner->SetElementSetting(kAnimIconSetting);
            record->icon = drawn;
        }
    } else {
        if (ComPtr<Isite_image> image = MakeDefaultIconImage()) {
            image->ModifyStyleEx(2, 0);
            image->ModifyStyle(SITE_STYLE_VISIBLE, 0);
            if (ComPtr<Isite> site = image.As<Isite>())
                panel->AddChild(site.Get());
            image->SetRect(&box, 1);
            image->SetElementSetting(kAnimIconSetting);
            record->fallback = image;
        }
    }

    if (ComPtr<Isite> site = panel.As<Isite>())
        m_pageRoot->AddChild(site.Get());
    const RECT empty{x, y, x, y};
    panel->SetRect(&empty, 1);

    const UINT_PTR id = m_nextZoomTimerId++;
    if (m_nextZoomTimerId > m_zoomTimerEnd)
        m_zoomTimerEnd = m_nextZoomTimerId;
    {
        atl::CritSecLock lock(m_animLock);
        std::unique_ptr<ZoomIconRecord>& slot = m_zoomRecords[id];
        if (slot && slot->done)
            --m_zoomsEnded; // the ended one it replaces counts no more
        slot = std::move(record);
    }
    ::SetTimer(m_hostWnd, id, kZoomPeriodMs, &OnIconZoomTimer);
    m_pageRoot->Update(1);
}

void CVarnolithUIPage::OnIconZoomTick(HWND hwnd, UINT_PTR id)
{
    if (id == TIMER_ZOOM_WAIT) {
        if (m_scanAnimPhase != ScanAnimPhase::Waiting) {
            ::KillTimer(hwnd, TIMER_ZOOM_WAIT);
            return;
        }
        if (!AreZoomsDone())
            return;
        ::KillTimer(hwnd, TIMER_ZOOM_WAIT);
        m_scanAnimPhase = ScanAnimPhase::Pause;
        ::SetTimer(hwnd, TIMER_SCAN_DONE_PAUSE, kScanDonePauseMs, &OnTrashFlyTimer);
        return;
    }
    if (id < TIMER_ICON_ZOOM_BASE)
        return;
    auto it = m_zoomRecords.find(id);
    if (it == m_zoomRecords.end() || it->second->done) {
        // Its icon is gone (a new scan cleared it) or grown: nothing to do.
        ::KillTimer(hwnd, id);
        return;
    }
    ZoomIconRecord& record = *it->second;
    RECT r = GetSiteRect(record.panel.Get());
    if (r.right - r.left > kIconSize - 1) {
        record.done = TRUE;
        {
            atl::CritSecLock lock(m_animLock);
            ++m_zoomsEnded;
        }
        ::KillTimer(hwnd, id);
        if (m_scanAnimPhase == ScanAnimPhase::Zooming) {
            m_scanAnimPhase = ScanAnimPhase::Waiting;
            ::SetTimer(hwnd, TIMER_ZOOM_WAIT, kZoomWaitPeriodMs, &OnIconZoomTimer);
        }
        return;
    }
    ::InflateRect(&r, kZoomGrowth, kZoomGrowth);
    record.panel->SetRect(&r, 1);
    if (record.fallback)
        record.fallback->SetRect(&r, 1);
    record.x = r.left;
    record.y = r.top;
    record.panel->Update(1);
}

void CVarnolithUIPage::OnTrashFlyTick(HWND hwnd, UINT_PTR id)
{
    if (id == TIMER_SCAN_DONE_PAUSE) {
        ::KillTimer(hwnd, TIMER_SCAN_DONE_PAUSE);
        if (m_scanAnimPhase != ScanAnimPhase::Pause)
            return;
        m_scanAnimPhase = ScanAnimPhase::Flight;
        m_flightStep = 0; // a flight cut short by a new scan starts again
        m_flightTargetsSet = FALSE;
        ::SetTimer(hwnd, TIMER_FLY_TO_TRASH, kFlightPeriodMs, &OnTrashFlyTimer);
        return;
    }
    if (id != TIMER_FLY_TO_TRASH)
        return;
    if (m_scanAnimPhase != ScanAnimPhase::Flight) {
        ::KillTimer(hwnd, TIMER_FLY_TO_TRASH);
        return;
    }
    if (m_flightStep < kFlightSteps) {
        FlyToRowsStep();
        return;
    }
    ::KillTimer(hwnd, TIMER_FLY_TO_TRASH);
    m_flightStep = 0;
    m_flightTargetsSet = FALSE;
    m_scanAnimPhase = ScanAnimPhase::Idle;
    ShowListView();
    ClearZoomRecords();
}

void CVarnolithUIPage::FlyToRowsStep()
{
    if (!m_flightTargetsSet) {
        for (auto& pair : m_zoomRecords) {
            ZoomIconRecord& record = *pair.second;
            ComPtr<Isite> row;
            if (!FindRowElement(record.item, row))
                continue; // stays where it zoomed in
            ComPtr<Isite> icon = GetChildSite(row.Get(), IDC_ROW_ICON, TRUE);
            if (!icon)
                continue;
            const RECT target = GetSiteRect(icon.Get());
            record.targetX = target.left;
            record.targetY = target.top;
            record.stepX = (record.x - record.targetX) / kFlightSteps;
            record.stepY = (record.y - record.targetY) / kFlightSteps;
        }
    }
    for (auto& pair : m_zoomRecords) {
        ZoomIconRecord& record = *pair.second;
        RECT r = GetSiteRect(record.panel.Get());
        r.left -= record.stepX;
        r.top -= record.stepY;
        r.right = r.left + kIconSize;
        r.bottom = r.top + kIconSize;
        record.panel->SetRect(&r, 1);
        record.panel->Update(0);
    }
    if (m_pageRoot)
        m_pageRoot->Update(1);
    ++m_flightStep;
    m_flightTargetsSet = TRUE;
}

BOOL CVarnolithUIPage::AreZoomsDone()
{
    if (!m_listBuilt)
        return FALSE;
    atl::CritSecLock lock(m_animLock);
    return m_zoomsEnded == m_zoomRecords.size();
}

void CVarnolithUIPage::ClearZoomRecords()
{
    // Taken out under the lock, let go outside it: removing calls the framework.
    std::map<UINT_PTR, std::unique_ptr<ZoomIconRecord>> records;
    {
        atl::CritSecLock lock(m_animLock);
        records.swap(m_zoomRecords);
        m_zoomsEnded = 0;
    }
    RefreshSiteCompanion(m_pageRoot.Get());
    for (auto& pair : records) {
        ZoomIconRecord& record = *pair.second;
        RemoveDrawnIcon(record.icon);
        record.icon = nullptr;
        if (m_pageRoot && record.panel) {
            if (ComPtr<Isite> site = record.panel.As<Isite>())
                m_pageRoot->RemoveChild(site.Get());
        }
    }
    // Each panel and fallback image is released once, with its record.
}

void CVarnolithUIPage::PlayTitleMovie(BOOL play)
{
    ComPtr<Isite_image> image = GetChildImage(m_titlePanel.Get(), IDC_TITLE_IMAGE, FALSE);
    if (!image)
        return;
    if (play) {
        PlaySiteMovie(image.Get(), GetPageImage(L"IDI_TITLE_MOVIE").Get(), kTitleMovieFrames, kTitleMovieDelayMs, 1);
        ShowSite(image.Get(), TRUE);
    } else {
        image->SetImage(GetPageImage(L"IDI_TITLE").Get());
        image->Play(0, 0);
    }
    image->Update(1);
}

} // namespace varnolith

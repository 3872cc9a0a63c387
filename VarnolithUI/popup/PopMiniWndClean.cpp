// The reminder's clean: the confirmed programs go to its engine, each
// outcome is booked as it comes (history, the default-program repair, the
// progress bar), and the end shows the result and runs the follow-ups.
#include "popup/PopMiniWnd.h"

#include "atl/BStr.h"
#include "core/engine/EngineValue.h"
#include "core/items/DefaultProgramRepair.h"
#include "core/items/ItemFollowUp.h"
#include "core/items/SoftItemProps.h"
#include "core/store/CleanHistory.h"
#include "core/suite/UsageStats.h"
#include "popup/PopMiniRows.h"
#include "popup/PopWndMgr.h"
#include "site/CheckRowList.h"
#include "site/SiteCalls.h"

#include <algorithm>

namespace varnolith {

using namespace PaviloUI;
using atl::ComPtr;

namespace {

const int kTitleMovieFrames = 17;
const ULONG kTitleMovieFrameMs = 60;

} // namespace

std::vector<SoftCatEntry> CPopMiniWnd::GetCheckedEntries()
{
    std::vector<SoftCatEntry> entries;
    const int count = ListRowCount(m_list.Get());
    for (int i = 0; i < count; ++i) {
        ComPtr<Isite> row = ListRow(m_list.Get(), i);
        IVarnolithSoftItem* item = MiniRowItem(row.Get());
        if (!item || GetSiteCheck(GetChildCtrl(row.Get(), IDC_MINI_ROW_CHECK).Get()) == 0)
            continue;
        DWORD category = GetSiteUserData(GetChildCtrl(row.Get(), IDC_MINI_ROW_NAME).Get());
        entries.emplace_back(static_cast<SOFTCAT>(category), item);
    }
    return entries;
}

void CPopMiniWnd::OnClean()
{
    std::vector<SoftCatEntry> selection = GetCheckedEntries();
    if (selection.empty())
        return;
    const size_t offered = selection.size();
    ShowCtrl(TRUE, IDC_MINI_MASK);
    ComPtr<IVarnolithPopWndMgr> manager = GetExistingPopWndMgr();
    int result = IDCANCEL;
    if (manager) {
        manager->NotifyPopWnd(POPWND_CONFIRM, POPWND_NOTIFY_COMPACT, 0, m_compact ? 1 : 0);
        ShowModalPopup(manager.Get(), POPWND_CONFIRM, static_cast<__int64>(reinterpret_cast<UINT_PTR>(&selection)),
                       static_cast<__int64>(reinterpret_cast<UINT_PTR>(m_proxy.Get())), FALSE, &result);
    }
    ShowCtrl(FALSE, IDC_MINI_MASK);
    if (!manager || result != IDOK || selection.empty() || m_closing || m_clean.IsRunning())
        return;

    CCleanRun::ItemList items;
    for (const SoftCatEntry& entry : selection)
        items.push_back(entry.item);
    m_clean.Begin(items);
    if (selection.size() < offered)
        UncheckDroppedRows(selection);
    ShowCleaningState();
    DisableForClean();
    const std::vector<const wchar_t*>& keys = m_clean.KeyArray();
    const int count = static_cast<int>(keys.size());
    ShowCtrl(TRUE, IDC_MINI_PROGRESS);
    m_progress.Start(count);
    ::SetTimer(m_hWnd, TIMER_MINI_PROGRESS, kMiniTimerPeriodMs, nullptr);
    m_clean.MarkRunning();
    m_clean.MarkStart(::GetTickCount());
    ReportStats(nullptr, GetProcessStatsCache(), STATS_MINI_CLEAN, &m_clean.Keys(), 0);
    // The engine copies the keys before the call returns; the outcomes come
    // as sent messages.
    if (IVarnolithEngine* engine = m_proxy->Engine())
        engine->Execute(ENG_CMD_CLEAN, AsEngineValue(keys.data()), static_cast<INT64>(count), ENG_MODE_ASYNC);
}

void CPopMiniWnd::UncheckDroppedRows(const std::vector<SoftCatEntry>& selection)
{
    const int count = ListRowCount(m_list.Get());
    for (int i = 0; i < count; ++i) {
        ComPtr<Isite> row = ListRow(m_list.Get(), i);
        ComPtr<Isite> box = GetChildCtrl(row.Get(), IDC_MINI_ROW_CHECK);
        if (!box || GetSiteCheck(box.Get()) == 0)
            continue;
        IVarnolithSoftItem* item = MiniRowItem(row.Get());
        bool kept = std::any_of(selection.begin(), selection.end(),
                                [item](const SoftCatEntry& entry) { return entry.item.Get() == item; });
        if (kept)
            continue;
        SetElementCheck(box.Get(), FALSE);
        box->Update(0);
    }
}

void CPopMiniWnd::ShowCleaningState()
{
    ShowCtrl(FALSE, IDC_MINI_DESC);
    SetCtrlTextById(IDC_MINI_TITLE, TRUE, GetResString(L"IDI_STR_TITLE_CLENNING").c_str());
    ComPtr<Isite_image> image = FindCtrl(IDC_MINI_TITLE_IMAGE).As<Isite_image>();
    if (!image)
        return;
    image->SetImage(GetResImage(L"IDI_TITLE_MOVIE").Get());
    atl::Variant delays;
    delays.vt = VT_ARRAY | VT_UI4;
    delays.parray = ::SafeArrayCreateVector(VT_UI4, 0, kTitleMovieFrames);
    if (delays.parray) {
        for (LONG i = 0; i < kTitleMovieFrames; ++i) {
            ULONG ms = kTitleMovieFrameMs;
            ::SafeArrayPutElement(delays.parray, &i, &ms);
        }
        image->SetFrameDelays(kTitleMovieFrames, 0, delays);
    } else {
        delays.vt = VT_EMPTY;
    }
    image->Play(1, 0);
    image->Update(1);
    ShowElement(image.Get(), TRUE);
}

void CPopMiniWnd::DisableForClean()
{
    SetCtrlDisabled(TRUE, IDC_MINI_BTN_CLEAN);
    const int count = ListRowCount(m_list.Get());
    for (int i = 0; i < count; ++i) {
        ComPtr<Isite> row = ListRow(m_list.Get(), i);
        SetElementDisabled(GetChildCtrl(row.Get(), IDC_MINI_ROW_CHECK).Get(), TRUE);
        SetElementDisabled(GetChildCtrl(row.Get(), IDC_MINI_ROW_NAME).Get(), TRUE);
        SetElementDisabled(row.Get(), TRUE);
    }
}

LRESULT CPopMiniWnd::OnItemState(IVarnolithSoftItem* item)
{
    // Only outcomes of this window's clean, of the programs it handed over.
    if (m_closing || !m_clean.IsRunning() || (item && !m_clean.HoldsKey(item->GetKey())))
        return 0;
    if (item) {
        // A failure that leaves the program in place is in the proxy's
        // clean-fail store already; a program that is gone is history.
        const CleanOutcome outcome = CleanOutcomeOf(item);
        if (!outcome.failed)
            m_clean.TallyRemoved(GetSoftSize(item));
        if (outcome.gone)
            WriteCleanHistoryEntry(item);
        // Only a default that is really gone is handed to another program.
        if (outcome.gone && IsSoftDefaultProgram(item))
            RepairDefaultPrograms(item);
    }
    m_progress.OnItemDone();
    return 0;
}

void CPopMiniWnd::RepairDefaultPrograms(IVarnolithSoftItem* item)
{
    if (!m_proxy->IsLoaded())
        return;
    std::vector<SoftCatEntry> group;
    m_proxy->GetItemsOfClass(GetSoftClassId(item).c_str(), group);
    RepairDefaultProgram(
        item, group,
        [this](const SoftCatEntry& candidate) { return m_clean.HoldsKey(candidate.item->GetKey()); },
        [this](const wchar_t* key, const wchar_t* classId) {
            return m_proxy->SetDefaultProgram(key, classId) != FALSE;
        });
}

LRESULT CPopMiniWnd::OnCleanEnd()
{
    // Only the end of the clean this window started, once.
    if (m_closing || !m_clean.TakeEnd())
        return 0;
    ::KillTimer(m_hWnd, TIMER_MINI_PROGRESS);
    m_clean.MarkFinished(::GetTickCount());
    ShowResultView();
    RunItemFollowUp(GetCheckedEntries());
    // Only this window's own warning or detail window: the page's of the
    // same process stays.
    if (ComPtr<CPopWndMgr> manager = GetExistingPopWndMgrObject())
        manager->CloseWarnExitOrDetailWnd(m_hWnd);
    return 0;
}

} // namespace varnolith

// The main page's clean: the confirmed programs' keys go to the engine, each
// program's outcome becomes a clean-fail record or a history entry while its
// row leaves the list, and the end of the clean runs the follow-ups and
// writes the result line. A removed default program hands its class to
// another program. All of it on the user-interface thread, through the
// bridge.
#include "page/VarnolithUIPage.h"

#include "atl/NoThrow.h"
#include "core/engine/EngineValue.h"
#include "core/engine/SoftEngHolder.h"
#include "core/items/DefaultProgramRepair.h"
#include "core/items/ItemFollowUp.h"
#include "core/items/SoftItemProps.h"
#include "core/items/SoftListUtil.h"
#include "core/store/CleanHistory.h"
#include "core/util/FileSizeText.h"
#include "core/util/RichText.h"
#include "page/ConfirmUIPage.h"
#include "site/CheckRowList.h"
#include "site/DrawIconCtrl.h"
#include "site/SiteCalls.h"
#include "site/SiteElements.h"
#include "site/SiteLookup.h"
#include "site/SiteSkin.h"

#include <algorithm>

namespace varnolith {

namespace {

using namespace PaviloUI;
using atl::ComPtr;
using atl::CString;

const DWORD kTextStyleEx = 0x200;
const wchar_t* const kCleanDoneTitle = L"清理已完成！";
const wchar_t* const kCleanDoneStyle = L"varnolyth_title_stc";
const wchar_t* const kCleanResultFormat = L"%s本次为您清理%s %d %s个软件，重新获得%s %s %s磁盘使用空间！";
const wchar_t* const kCleanStatsPrefix = L"&cl=";

bool ListHolds(const SoftItemList& list, IVarnolithSoftItem* item)
{
    return item && std::any_of(list.begin(), list.end(),
                               [item](const ComPtr<IVarnolithSoftItem>& entry) { return entry.Get() == item; });
}

void SendStats(IVarnolithEngine* engine, const CString& text)
{
    if (engine && !text.IsEmpty())
        engine->Control(ENG_CTRL_STATS, AsEngineValue(text.c_str()), 0);
}

} // namespace

LONG CVarnolithUIPage::OnCleanClicked()
{
    if (CollectCheckedItems() == 0)
        return 0;
    {
        CConfirmUIPage dialog(*this, m_checked);
        dialog.SetUIEngine(m_uiEngine);
        const INT_PTR answer = dialog.DoModal(m_hostWnd);
        // A host that closed meanwhile ended the dialog: nothing is cleaned.
        if (IsGoing() || answer != IDOK)
            return 0;
    }
    m_clean.Begin(m_checked);
    CString stats;
    for (size_t i = 0; i < m_clean.Count(); ++i) {
        PrepareCleanMove(m_clean.Items()[i].Get());
        if (!stats.IsEmpty())
            stats += L"|";
        stats += m_clean.Keys()[i];
    }
    if (m_clean.Count() == 0)
        return 0;
    IVarnolithEngine* engine = m_holder ? m_holder->Engine() : nullptr;
    SendStats(engine, kCleanStatsPrefix + stats);

    PrepareCleaningView(static_cast<int>(m_clean.Count()));
    ResetTrashCan();
    ShowSite(m_mainList.Get(), FALSE);
    StartCleanMove();

    if (engine) {
        m_holder->SetDirect(FALSE);
        m_clean.MarkRunning();
        const std::vector<const wchar_t*>& keys = m_clean.KeyArray();
        engine->Execute(ENG_CMD_CLEAN, AsEngineValue(keys.data()), static_cast<INT64>(keys.size()), ENG_MODE_ASYNC);
    }
    return 0;
}

void CVarnolithUIPage::PrepareCleaningView(int count)
{
    ShowSite(m_titlePanel.Get(), FALSE);
    if (m_clean.BookedCount() != 0)
        return;
    m_foundCount = count;
    for (int id : {IDC_BTN_HISTORY, IDC_BTN_RESCAN})
        if (ComPtr<Isite> link = GetChildSite(m_titlePanel.Get(), id, FALSE))
            link->ModifyStyle(0, SITE_STYLE_VISIBLE);
    if (m_cleanButton)
        m_cleanButton->ModifyStyle(SITE_STYLE_VISIBLE, 0);
}

void CVarnolithUIPage::OnCleanItemDone(IVarnolithSoftItem* item)
{
    const int entry = m_clean.FindOpenEntry(item);
    if (entry < 0)
        return; // no program of this clean
    m_clean.Book(entry, item);
    RemoveCleanedRow(entry);
    const wchar_t* key = item->GetKey();
    const CleanOutcome outcome = CleanOutcomeOf(item);
    if (outcome.failed) {
        m_cleanFailList.AddFailure(key, GetSoftRevision(item).c_str());
        m_failed.emplace_back(item);
    } else {
        m_cleanFailList.RemoveKey(key);
    }
    if (outcome.gone)
        WriteCleanHistory(item);
}

void CVarnolithUIPage::WriteCleanHistory(IVarnolithSoftItem* item)
{
    WriteCleanHistoryEntry(item);
}

void CVarnolithUIPage::RemoveCleanedRow(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_clean.Count() || !m_mainList)
        return;
    ComPtr<Isite> row;
    if (!FindRowElement(m_clean.Items()[static_cast<size_t>(index)].Get(), row))
        return;
    UnadviseRowControls(row.Get());
    RemoveDrawnIconSite(GetChildSite(row.Get(), CDrawIconCtrl::kElementId, FALSE).Get());
    m_mainList->RemoveItem(row.Get());
    m_mainList->Relayout();
}

void CVarnolithUIPage::OnCleanFinished()
{
    m_clean.MarkFinished(::GetTickCount());
    if (ComPtr<Isite> title = GetChildSite(m_titlePanel.Get(), IDC_PAGE_TITLE_DESC, FALSE)) {
        SetCtrlText(title.Get(), kCleanDoneTitle);
        ApplyTextStyle(title.Get(), kCleanDoneStyle);
        title->ModifyStyle(SITE_STYLE_VISIBLE, 0);
        title->Update(0);
    }
    RunFollowUps();
    ComPtr<Isite> desc = GetChildSite(m_titlePanel.Get(), IDC_TITLE_DESC, FALSE);
    if (desc) {
        desc->ModifyStyleEx(kTextStyleEx, 0);
        const CString size = FormatFileSize(m_clean.RemovedBytes());
        SetCtrlText(desc.Get(), atl::FormatString(kCleanResultFormat, kRichLightGray12, kRichOrange12Bold,
                                                  static_cast<int>(m_clean.Count()), kRichLightGray12, kRichOrange12Bold,
                                                  size.c_str(), kRichLightGray12)
                                    .c_str());
        ShowSite(desc.Get(), TRUE);
    }
    const int history = GetHistoryCount();
    if (desc)
        PlaceTitleLinks(desc.Get(), history, FALSE);
    ShowChildSite(m_titlePanel.Get(), IDC_BTN_RESCAN, TRUE);
    ShowSite(m_cleanButton.Get(), TRUE);
    RefreshSoftList();
    UpdateSelectionButtons();
    // The clean movie's timer sees the flag and goes on to the result view.
}

void CVarnolithUIPage::RunFollowUps()
{
    std::vector<SoftCatEntry> entries;
    entries.reserve(m_checked.size());
    for (const auto& item : m_checked)
        entries.emplace_back(SOFTCAT_NONE, item.Get());
    RunItemFollowUp(entries);
}

void CVarnolithUIPage::RefreshSoftList()
{
    if (ListRowCount(m_mainList.Get()) > 0)
        m_mainList->Update(0);
}

IVarnolithEngine* CVarnolithUIPage::ConfirmEngine() const
{
    return m_holder ? m_holder->Engine() : nullptr;
}

IVarnolithSoftItem* CVarnolithUIPage::FindFoundSoftByKey(const wchar_t* key) const
{
    return FindSoftByKey(m_found, key);
}

BOOL CVarnolithUIPage::IsInCleanList(IVarnolithSoftItem* item) const
{
    return ListHolds(m_checked, item) ? TRUE : FALSE;
}

void CVarnolithUIPage::RepairDefaultPrograms(IVarnolithSoftItem* removed)
{
    IVarnolithEngine* engine = m_holder ? m_holder->Engine() : nullptr;
    if (!removed || !engine)
        return;
    std::vector<SoftCatEntry> group;
    auto members = m_allClasses.find(GetSoftClassId(removed));
    if (members != m_allClasses.end())
        for (const auto& item : members->second)
            group.emplace_back(SOFTCAT_NONE, item.Get());
    const CString taken = RepairDefaultProgram(
        removed, group, [this](const SoftCatEntry& candidate) { return IsInCleanList(candidate.item.Get()) != FALSE; },
        [engine](const wchar_t* key, const wchar_t* classId) {
            return engine->Control(ENG_CTRL_SET_DEFAULT, AsEngineValue(key), AsEngineValue(classId)) == S_OK;
        });
    if (const wchar_t* stats = BrowserRepairStats(taken))
        SendStats(engine, stats);
}

} // namespace varnolith

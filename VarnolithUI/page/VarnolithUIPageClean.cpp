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
#include "core/items/SoftItemProps.h"
#include "core/items/SoftListUtil.h"
#include "core/store/CleanHistory.h"
#include "core/util/FileSizeText.h"
#include "exam/ItemFollowUp.h"
#include "page/CheckRowList.h"
#include "page/ConfirmUIPage.h"
#include "page/DrawIconCtrl.h"
#include "page/SiteCalls.h"
#include "page/SiteElements.h"
#include "page/SiteLookup.h"
#include "page/SiteSkin.h"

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
const wchar_t* const kResultGray = L"[.]color=rgb(170,170,170);fsize=12;bold=false;[/.]";
const wchar_t* const kResultOrange = L"[.]color=rgb(255,102,00);fsize=12;bold=true;[/.]";
const wchar_t* const kCleanStatsPrefix = L"&cl=";
const wchar_t* const kBrowserFallbackStats = L"&sdb=100923";
const wchar_t* const kBrowserCandidateStats = L"&sdb=105037";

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
    m_cleanKeys.clear();
    m_cleanList.clear();
    m_cleanOutcomes.clear();
    CString stats;
    for (const auto& item : m_checked) {
        if (!item)
            continue;
        const wchar_t* key = item->GetKey();
        m_cleanKeys.emplace_back(key ? key : L"");
        m_cleanList.push_back(item);
        PrepareCleanMove(item.Get());
        if (!stats.IsEmpty())
            stats += L"|";
        stats += m_cleanKeys.back();
    }
    if (m_cleanKeys.empty())
        return 0;
    m_cleanOutcomes.resize(m_cleanList.size());
    IVarnolithEngine* engine = m_holder ? m_holder->Engine() : nullptr;
    SendStats(engine, kCleanStatsPrefix + stats);

    m_currentCleanIndex = 0;
    PrepareCleaningView(static_cast<int>(m_cleanKeys.size()));
    ResetTrashCan();
    ShowSite(m_mainList.Get(), FALSE);
    StartCleanMove();
    m_cleanFinished = FALSE;

    // The engine reads an array of text pointers, not our string objects.
    m_cleanKeyArray.clear();
    for (const CString& key : m_cleanKeys)
        m_cleanKeyArray.push_back(key.c_str());
    if (engine) {
        m_holder->SetDirect(FALSE);
        m_cleanRunning = TRUE;
        engine->Execute(ENG_CMD_CLEAN, AsEngineValue(m_cleanKeyArray.data()),
                        static_cast<INT64>(m_cleanKeyArray.size()), ENG_MODE_ASYNC);
    }
    return 0;
}

void CVarnolithUIPage::PrepareCleaningView(int count)
{
    ShowSite(m_titlePanel.Get(), FALSE);
    if (m_currentCleanIndex != 0)
        return;
    m_foundCount = count;
    for (int id : {IDC_BTN_HISTORY, IDC_BTN_RESCAN})
        if (ComPtr<Isite> link = GetChildSite(m_titlePanel.Get(), id, FALSE))
            link->ModifyStyle(0, SITE_STYLE_VISIBLE);
    if (m_cleanButton)
        m_cleanButton->ModifyStyle(SITE_STYLE_VISIBLE, 0);
}

void CVarnolithUIPage::OnBegin(int code, INT64)
{
    if (IsGoing())
        return;
    atl::NoThrow([&] {
        if (code == ENG_OP_CLEAN)
            m_cleanStartTick = ::GetTickCount();
    });
}

int CVarnolithUIPage::FindCleanEntry(IVarnolithSoftItem* reported) const
{
    if (!reported)
        return -1;
    const wchar_t* key = reported->GetKey();
    for (size_t i = 0; i < m_cleanList.size() && i < m_cleanKeys.size() && i < m_cleanOutcomes.size(); ++i) {
        if (m_cleanOutcomes[i])
            continue;
        const bool named = key && *key ? EqualsNoCase(m_cleanKeys[i].c_str(), key) : m_cleanList[i].Get() == reported;
        if (named)
            return static_cast<int>(i);
    }
    return -1;
}

bool CVarnolithUIPage::IsReportedRemoved(size_t index) const
{
    return index < m_cleanOutcomes.size() && m_cleanOutcomes[index] &&
           !IsFailedCleanState(m_cleanOutcomes[index]->GetCleanState());
}

void CVarnolithUIPage::OnCleanItemDone(IVarnolithSoftItem* item)
{
    const int entry = FindCleanEntry(item);
    if (entry < 0)
        return; // no program of this clean
    m_cleanOutcomes[static_cast<size_t>(entry)] = item;
    RemoveCleanedRow(entry);
    const wchar_t* key = item->GetKey();
    if (IsFailedCleanState(item->GetCleanState())) {
        m_cleanFailList.AddFailure(key, GetSoftRevision(item).c_str());
        m_failed.emplace_back(item);
        // Gone although the engine reports a failure: it is history all the same.
        if (!IsSoftInstalled(item))
            WriteCleanHistory(item);
    } else {
        m_cleanFailList.RemoveKey(key);
        WriteCleanHistory(item);
    }
    ++m_currentCleanIndex;
}

void CVarnolithUIPage::WriteCleanHistory(IVarnolithSoftItem* item)
{
    WriteCleanHistoryEntry(item);
}

void CVarnolithUIPage::RemoveCleanedRow(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_cleanList.size() || !m_mainList)
        return;
    ComPtr<Isite> row;
    if (!FindRowElement(m_cleanList[index].Get(), row))
        return;
    UnadviseRowControls(row.Get());
    RemoveDrawnIconSite(GetChildSite(row.Get(), CDrawIconCtrl::kElementId, FALSE).Get());
    m_mainList->RemoveItem(row.Get());
    m_mainList->Relayout();
}

void CVarnolithUIPage::OnCleanFinished()
{
    m_cleanEndTick = ::GetTickCount();
    m_cleanFinished = TRUE;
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
        const CString size = FormatFileSize(SumFreedSize());
        SetCtrlText(desc.Get(), atl::FormatString(kCleanResultFormat, kResultGray, kResultOrange,
                                                  static_cast<int>(m_cleanList.size()), kResultGray, kResultOrange,
                                                  size.c_str(), kResultGray)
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

ULONGLONG CVarnolithUIPage::SumFreedSize() const
{
    ULONGLONG sum = 0;
    for (size_t i = 0; i < m_cleanOutcomes.size(); ++i) {
        if (!IsReportedRemoved(i))
            continue;
        const INT64 freed = m_cleanOutcomes[i]->GetFreedSize();
        if (freed > 0)
            sum += static_cast<ULONGLONG>(freed);
    }
    return sum;
}

int CVarnolithUIPage::CountRemovedSoft() const
{
    int count = 0;
    for (size_t i = 0; i < m_cleanOutcomes.size(); ++i)
        if (IsReportedRemoved(i))
            ++count;
    return count;
}

void CVarnolithUIPage::RefreshSoftList()
{
    if (ListRowCount(m_mainList.Get()) > 0)
        m_mainList->Update(0);
}

IVarnolithSoftItem* CVarnolithUIPage::FindFoundSoftByKey(const wchar_t* key) const
{
    if (!key)
        return nullptr;
    for (const auto& item : m_found) {
        const wchar_t* own = item ? item->GetKey() : nullptr;
        if (own && ::lstrcmpiW(own, key) == 0)
            return item.Get();
    }
    return nullptr;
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
    if (taken == L"-50" || taken == L"-39")
        SendStats(engine, kBrowserFallbackStats);
    else if (taken == L"105037")
        SendStats(engine, kBrowserCandidateStats);
}

} // namespace varnolith

// The main page's ignores: checked programs leave the list for the ignored
// list and their keys join the stored ignore list; the ignore-list dialog
// hands keys back, whose programs come back when they are still installed.
// The engine is not asked; the rows are built again from the lists. All of
// it on the user-interface thread, the dialog modal on it.
#include "page/VarnolithUIPage.h"

#include "core/items/SoftItemProps.h"
#include "core/items/SoftListUtil.h"
#include "core/store/IgnoreList.h"
#include "page/CleanIgnoreSoftUIPage.h"
#include "site/SiteCalls.h"
#include "site/SiteElements.h"

#include <algorithm>

namespace varnolith {

namespace {

using namespace PaviloUI;
using atl::ComPtr;
using atl::CString;

void EraseFirst(SoftItemList& list, IVarnolithSoftItem* item)
{
    auto it = std::find_if(list.begin(), list.end(),
                           [item](const ComPtr<IVarnolithSoftItem>& entry) { return entry.Get() == item; });
    if (it != list.end())
        list.erase(it);
}

} // namespace

LONG CVarnolithUIPage::OnIgnoreSelected()
{
    CollectCheckedItems();
    if (m_checked.empty()) {
        RebuildList();
        UpdateSelectionButtons();
        return 0;
    }
    // The checked list is collected again while the rows are rebuilt.
    const SoftItemList items = m_checked;
    IgnoreSoft(items);
    return 0;
}

void CVarnolithUIPage::IgnoreSoft(const SoftItemList& items)
{
    std::vector<CString> keys;
    for (const auto& entry : items) {
        IVarnolithSoftItem* item = entry.Get();
        if (!item)
            continue;
        keys.emplace_back(item->GetKey());
        ComPtr<Isite> row;
        if (FindRowElement(item, row) && m_mainList) {
            UnadviseRowControls(row.Get());
            m_mainList->RemoveItem(row.Get());
            m_mainList->Relayout();
        }
        m_ignored.emplace_back(item);
        RemoveFoundSoft(item);
    }
    m_foundCount = static_cast<int>(m_found.size());
    if (!keys.empty()) {
        SaveIgnoreList(keys);
        RefreshSiteCompanion(m_titlePanel.Get());
    }
    m_ignoreKeys.Assign(keys);
    if (m_mainList)
        m_mainList->Update(1);
    RebuildList();
    UpdateSelectionButtons();
}

LONG CVarnolithUIPage::OnShowIgnoreList()
{
    m_restoredKeys.clear();
    // Over whatever window the user is in; the host's when none is active.
    HWND owner = ::GetActiveWindow();
    if (!owner)
        owner = m_hostWnd;
    CCleanIgnoreSoftUIPage dialog(*this);
    dialog.SetUIEngine(m_uiEngine);
    const INT_PTR answer = dialog.DoModal(owner);
    if (IsGoing() || answer != IDOK)
        return 0;
    for (const CString& key : m_restoredKeys) {
        IVarnolithSoftItem* item = FindIgnoredSoft(key.c_str());
        // An unanswered read counts as installed.
        if (!item || !IsSoftInstalled(item))
            continue;
        m_found.emplace_back(item);
        RemoveIgnoredSoft(item);
    }
    m_foundCount = static_cast<int>(m_found.size());
    RebuildList();
    return 0;
}

IVarnolithSoftItem* CVarnolithUIPage::FindIgnoredSoft(const wchar_t* key)
{
    return FindSoftByKey(m_ignored, key);
}

void CVarnolithUIPage::AddRestoredKey(const wchar_t* key)
{
    m_restoredKeys.emplace_back(key);
}

void CVarnolithUIPage::RemoveFoundSoft(IVarnolithSoftItem* item)
{
    EraseFirst(m_found, item);
}

void CVarnolithUIPage::RemoveIgnoredSoft(IVarnolithSoftItem* item)
{
    EraseFirst(m_ignored, item);
}

void CVarnolithUIPage::RebuildList()
{
    UnadviseAllRows();
    if (m_mainList)
        m_mainList->RemoveAll();
    m_ignoreKeys = LoadIgnoreKeySet();
    ClearRowRecords();
    ShowListOrEmpty(m_foundCount <= 0 ? 2 : 1);
    OnScanFinished(FALSE);
    UpdateSummaryText();
}

} // namespace varnolith

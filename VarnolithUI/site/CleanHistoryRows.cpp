/*
 * Builds the header of the cleanup history list, fills a row from a CleanHistoryItem and removes
 * the checked rows. Filling and removal share kHistoryRowIds: FillCheckRow gets a row's parts by
 * these ids, and the removal finds the check box by them. The removal reads each entry back from
 * the row's user data, so a pointer stored there must stay valid as long as the row is in the
 * list.
 */
#include "site/CleanHistoryRows.h"

#include "core/store/SoftDateText.h"
#include "core/util/IconCache.h"
#include "site/ListHeader.h"
#include "site/SiteCalls.h"
#include "site/SiteLookup.h"

namespace varnolith {

using namespace PaviloUI;
using atl::ComPtr;

const CheckRowIds kHistoryRowIds = {
    IDC_HISTORY_ROW_PANEL, IDC_HISTORY_ROW_CHECK, IDC_HISTORY_ROW_DEFAULT_ICON, IDC_HISTORY_ROW_NAME,
    IDC_HISTORY_ROW_LINK,
};

namespace {

const ListHeaderColumn kColumns[] = {
    {0, 335, L"IDI_COLUMN_NAME"},
    {335, 450, L"IDI_COLUMN_CLEANDATE"},
    {450, 545, L"IDI_COLUMN_DO"},
};

} // namespace

BOOL BuildHistoryListHeader(Isite_engine* engine, Isite_panel* container, Isite_list* list, Isite_resource* resources,
                            bool popupForm)
{
    // The strip keeps the layout's default height of 23 pixels, and the titles start 2 pixels
    // below its top edge.
    ListHeaderLayout layout = {kColumns, 3, 3, 80, 2};
    layout.popupForm = popupForm;
    return BuildListHeader(engine, container, list, resources, layout);
}

void FillCleanHistoryRow(Isite_list* list, Isite_panel* row, Isite_resource* resources, IRowLook& look,
                         const CleanHistoryItem& entry, const wchar_t* linkText)
{
    if (!row)
        return;
    // A key that is no program key gets no reinstall link: it would reach
    // the software manager's command line.
    CheckRowContent content{};
    content.checkImage = L"IDI_HISTORY_CHECKBOX";
    content.icon = GetSoftIcon(entry.IconPath().c_str(), GetIconCache(), 32);
    content.moveDefaultIcon = false;
    content.name = entry.name.c_str();
    content.linkText = RowHasLink(entry) ? linkText : nullptr;
    content.linkTextFlag = false;
    FillCheckRow(list, row, resources, look, kHistoryRowIds, content);

    // The date has no field in CheckRowContent, so it is filled here, after FillCheckRow has dealt
    // with the shared parts.
    if (ComPtr<Isite_text> date = GetChildText(row, IDC_HISTORY_ROW_DATE, FALSE)) {
        SetCtrlText(date.Get(), FormatCleanDate(entry.cleandate.c_str()).c_str());
        look.ApplyTextStyle(date.Get(), L"varnolith_black_title");
        date->ModifyStyle(SITE_STYLE_VISIBLE, 0);
    }
}

int RemoveCheckedHistoryRows(Isite_list* list, const std::function<void(Isite* row)>& unlink)
{
    const int count = ListRowCount(list);
    // Backwards, so that a removal does not shift the indexes still to come: with rows 1 and 2 of
    // four checked, row 2 goes first and row 1 is still found at index 1.
    for (int i = count - 1; i >= 0; --i) {
        ComPtr<Isite> row = ListRow(list, i);
        if (!row || !GetSiteCheck(RowCheckBox(row.Get(), kHistoryRowIds).Get()))
            continue;
        // A checked row without an entry is still unlinked and removed; there is just no stored
        // section to delete.
        if (const CleanHistoryItem* entry = RowPointer<CleanHistoryItem>(GetSiteUserData(row.Get())))
            entry->DeleteSection();
        // Runs while the row is still in the list. The local ComPtr holds the row until the end of
        // this pass, so it outlives RemoveItem.
        unlink(row.Get());
        list->RemoveItem(row.Get());
    }
    // Taken before the loop: five rows with two checked give 5, not 2 or 3.
    return count;
}

} // namespace varnolith

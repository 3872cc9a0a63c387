#pragma once
// The rows of the cleanup history as both history windows (the page's
// dialog and the pop-up) build them from CleanHistoryWindow.xml: the same
// ids, layout, texts and deletion, so both show one history alike.
#include "PaviloUI/PaviloUI.h"
#include "core/store/CleanHistoryItem.h"
#include "site/CheckRowList.h"

#include <functional>

namespace varnolith {

enum : int {
    IDC_HISTORY_CONTAINER = 1185,
    IDC_HISTORY_LIST = 1191,
    IDC_HISTORY_BTN_DELETE = 1198,
    IDC_HISTORY_BTN_CLOSE = 1199,
    IDC_HISTORY_ROW_TEMPLATE = 1320,
    IDC_HISTORY_ROW_PANEL = 1321,
    IDC_HISTORY_ROW_CHECK = 1322,
    IDC_HISTORY_ROW_DEFAULT_ICON = 1323,
    IDC_HISTORY_ROW_NAME = 1324,
    IDC_HISTORY_ROW_DATE = 1325,
    IDC_HISTORY_ROW_LINK = 1326,
    IDC_HISTORY_CHECK_ALL = 1440,
};

extern const CheckRowIds kHistoryRowIds;

// The history's column header (name, clean date, action) above the list.
// popupForm: the pop-up's variant of the titles and column places.
BOOL BuildHistoryListHeader(PaviloUI::Isite_engine* engine, PaviloUI::Isite_panel* container,
                            PaviloUI::Isite_list* list, PaviloUI::Isite_resource* resources, bool popupForm);

// Lays out and fills one row in the window's look: saved icon, name, clean
// date, and the reinstall link with linkText only for an entry with a
// program key (the link stays hidden otherwise). The caller advises the
// row's check box and, when RowHasLink, its link, and puts the entry in the
// row's user data.
void FillCleanHistoryRow(PaviloUI::Isite_list* list, PaviloUI::Isite_panel* row, PaviloUI::Isite_resource* resources,
                         IRowLook& look, const CleanHistoryItem& entry, const wchar_t* linkText);
inline bool RowHasLink(const CleanHistoryItem& entry)
{
    return entry.CanReinstall();
}

// Walks the rows from the last to the first; each checked row's entry (its
// user data) leaves CleanLog.ini, unlink runs for the row, and the row is
// removed. The number of rows the list had.
int RemoveCheckedHistoryRows(PaviloUI::Isite_list* list, const std::function<void(PaviloUI::Isite* row)>& unlink);

} // namespace varnolith

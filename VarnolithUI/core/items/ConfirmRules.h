#pragma once
// What the page's confirmation dialog and the reminder's confirmation
// pop-up share: the order of the programs, the linked ticking of a program
// row and its home-page row, and the count in the title line. The windows
// keep the framework elements; these rules see only kinds and tick states.
#include "atl/CString.h"
#include "core/items/PinyinKey.h"
#include "core/util/MergeSort.h"

#include <utility>
#include <vector>

namespace varnolith {

enum CONFIRM_ROW_KIND : int {
    ROW_KIND_PROGRAM = 1,
    ROW_KIND_HOMEPAGE = 2, // offers to repair the browser home page the program changed
};

// One row of a confirmation list: a home-page row names the index of the
// program row it belongs to.
struct ConfirmRow {
    CONFIRM_ROW_KIND kind = ROW_KIND_PROGRAM;
    size_t program = 0;
    bool checked = false;
};

// Row sender has just been ticked or unticked (its state is already the new
// one). A program row takes its home-page row with it; a home-page row that
// becomes ticked ticks its program, and unticking it changes nothing else.
// The indices of the rows whose state changed.
std::vector<size_t> ApplyConfirmTick(std::vector<ConfirmRow>& rows, size_t sender);

// The rule's view of a window's rows: each row of rows has kind and
// program, isChecked(row) reads its tick box.
template <class Row, class IsChecked>
std::vector<ConfirmRow> MakeConfirmRows(const std::vector<Row>& rows, IsChecked isChecked)
{
    std::vector<ConfirmRow> states;
    states.reserve(rows.size());
    for (const Row& row : rows) {
        ConfirmRow state;
        state.kind = row.kind;
        state.program = row.program;
        state.checked = isChecked(row);
        states.push_back(state);
    }
    return states;
}

// The ticked program rows; home-page rows do not count.
int CountConfirmedPrograms(const std::vector<ConfirmRow>& rows);

// What OK leaves of the caller's list: for each ticked program row, in row
// order, the entry of that row's program; an entry whose row was never
// built, or is not ticked, goes. rows is the rule's view of the window's
// rows (MakeConfirmRows); isRowOf(entry, i) tells whether row i shows the
// entry. An entry is kept once at most.
template <class Entry, class IsRowOf>
void KeepConfirmedEntries(std::vector<Entry>& entries, const std::vector<ConfirmRow>& rows, IsRowOf isRowOf)
{
    std::vector<bool> taken(entries.size(), false);
    std::vector<Entry> kept;
    kept.reserve(entries.size());
    for (size_t row = 0; row < rows.size(); ++row) {
        if (rows[row].kind != ROW_KIND_PROGRAM || !rows[row].checked)
            continue;
        for (size_t i = 0; i < entries.size(); ++i) {
            if (!taken[i] && isRowOf(entries[i], row)) {
                taken[i] = true;
                kept.push_back(entries[i]);
                break;
            }
        }
    }
    entries.swap(kept);
}

// The title line: pattern with the count for its one %d (a pattern with
// any other conversions is shown as it stands).
atl::CString FormatConfirmCountText(const wchar_t* pattern, int count);
// The suite's navigation start page, for the home-page repair the
// confirmation offers.
atl::CString NavigationStartPage();

// The page dialog's own sentence, in the framework's rich-text markup.
extern const wchar_t* const kConfirmCountSentence;
// What a home-page row says after the program's name.
extern const wchar_t* const kHomePageRepairOffer;

// The text style of a row's category label: red for rogue, bundled and
// plug-ins, orange, blue, green for the often used and the kept; null for
// any other value.
const wchar_t* ConfirmLabelStyle(int category);

// Programs before the confirmation: the higher category first (rogue
// software last), then the display names in CompareSoftNameKeys order.
// categoryOf(value) gives an unsigned-comparable category, nameOf(value)
// the display name (may be null). Stable; each name's key is made once.
template <class T, class CategoryOf, class NameOf>
void SortConfirmEntries(std::vector<T>& values, CategoryOf categoryOf, NameOf nameOf)
{
    using Key = std::pair<unsigned, atl::CString>;
    SortByCachedKey(
        values,
        [&](const T& value) { return Key(static_cast<unsigned>(categoryOf(value)), ToPinyinKey(nameOf(value))); },
        [](const Key& a, const Key& b) {
            if (a.first != b.first)
                return a.first > b.first;
            return CompareSoftNameKeys(a.second, b.second);
        });
}

} // namespace varnolith

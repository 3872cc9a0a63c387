#pragma once
// A check item of the health-check plug-in: its result record and the
// sub-records of its findings, which the host reads while the plug-in may
// replace them.
#include "TarnisExamin.h"
#include "atl/CritSec.h"

#include <cstddef>
#include <vector>

namespace varnolith {

// A zero-filled record with its size, id and kind set.
ExaminItemInfo MakeExaminRecord(int id);

// Copies at most limit characters of text (null: none) into a record's
// text field and terminates it.
template <size_t N>
void SetExaminText(wchar_t (&field)[N], const wchar_t* text, size_t limit)
{
    static_assert(N > 0, "text field");
    size_t n = 0;
    const size_t most = limit < N - 1 ? limit : N - 1;
    for (; text && n < most && text[n]; ++n)
        field[n] = text[n];
    field[n] = L'\0';
}

class ExaminItem {
public:
    explicit ExaminItem(const ExaminItemInfo& info) : m_info(info) {}
    ExaminItem(const ExaminItem&) = delete;
    ExaminItem& operator=(const ExaminItem&) = delete;

    // The check item's own record; the plug-in's thread only.
    ExaminItemInfo& Info() { return m_info; }

    void ReplaceSubItems(std::vector<ExaminItemInfo> records);
    int GetSubItemCount();
    // Copies sub-record index into out; FALSE (out untouched) without one.
    bool CopySubItem(int index, ExaminItemInfo* out);

private:
    ExaminItemInfo m_info;
    atl::CritSec m_cs; // over the sub-records
    std::vector<ExaminItemInfo> m_subItems;
};

} // namespace varnolith

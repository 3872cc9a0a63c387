#include "exam/ExaminItem.h"

#include <cstring>

namespace varnolith {

ExaminItemInfo MakeExaminRecord(int id)
{
    ExaminItemInfo info;
    std::memset(&info, 0, sizeof(info));
    info.cbSize = sizeof(ExaminItemInfo);
    info.id = id;
    info.kind = EXAM_RECORD_KIND;
    return info;
}

void ExaminItem::ReplaceSubItems(std::vector<ExaminItemInfo> records)
{
    atl::CritSecLock lock(m_cs);
    m_subItems.swap(records);
}

int ExaminItem::GetSubItemCount()
{
    atl::CritSecLock lock(m_cs);
    return static_cast<int>(m_subItems.size());
}

bool ExaminItem::CopySubItem(int index, ExaminItemInfo* out)
{
    atl::CritSecLock lock(m_cs);
    if (!out || index < 0 || index >= static_cast<int>(m_subItems.size()))
        return false;
    std::memcpy(out, &m_subItems[static_cast<size_t>(index)], sizeof(ExaminItemInfo));
    return true;
}

} // namespace varnolith

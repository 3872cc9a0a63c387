#include "core/items/CleanRun.h"

#include "core/items/SoftItemProps.h"
#include "core/items/SoftListUtil.h"

namespace varnolith {

CleanOutcome CleanOutcomeOf(IVarnolithSoftItem* item)
{
    const bool failed = IsFailedCleanState(item->GetCleanState());
    return CleanOutcome{failed, !failed || !IsSoftInstalled(item)};
}

void CCleanRun::Begin(const ItemList& items)
{
    ReleaseItems();
    m_keys.clear();
    m_keyArray.clear();
    m_booked = 0;
    m_removed = 0;
    m_bytes = 0;
    m_running = false;
    m_finished = false;
    m_begun = true;
    for (const auto& item : items) {
        if (!item)
            continue;
        const wchar_t* key = item->GetKey();
        m_keys.emplace_back(key ? key : L"");
        m_items.push_back(item);
    }
    m_outcomes.resize(m_items.size());
    // The engine reads an array of text pointers, not our string objects.
    for (const atl::CString& key : m_keys)
        m_keyArray.push_back(key.c_str());
}

void CCleanRun::ReleaseItems()
{
    m_items.clear();
    m_outcomes.clear();
}

bool CCleanRun::HoldsKey(const wchar_t* key) const
{
    return ContainsNoCase(m_keys, key);
}

int CCleanRun::FindOpenEntry(IVarnolithSoftItem* reported) const
{
    if (!reported)
        return -1;
    const wchar_t* key = reported->GetKey();
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_outcomes[i])
            continue;
        const bool named = key && *key ? EqualsNoCase(m_keys[i].c_str(), key) : m_items[i].Get() == reported;
        if (named)
            return static_cast<int>(i);
    }
    return -1;
}

void CCleanRun::Book(int entry, IVarnolithSoftItem* item)
{
    if (entry < 0 || static_cast<size_t>(entry) >= m_outcomes.size() || !item)
        return;
    m_outcomes[static_cast<size_t>(entry)] = item;
    ++m_booked;
    if (IsRemovedAt(static_cast<size_t>(entry))) {
        const INT64 freed = item->GetFreedSize();
        TallyRemoved(freed > 0 ? static_cast<ULONGLONG>(freed) : 0);
    }
}

size_t CCleanRun::FirstOpenEntry() const
{
    size_t current = 0;
    while (current < m_outcomes.size() && m_outcomes[current])
        ++current;
    return current;
}

IVarnolithSoftItem* CCleanRun::OutcomeAt(size_t index) const
{
    return index < m_outcomes.size() ? m_outcomes[index].Get() : nullptr;
}

bool CCleanRun::IsRemovedAt(size_t index) const
{
    IVarnolithSoftItem* outcome = OutcomeAt(index);
    return outcome && !IsFailedCleanState(outcome->GetCleanState());
}

void CCleanRun::TallyRemoved(ULONGLONG bytes)
{
    ++m_removed;
    m_bytes += bytes;
}

bool CCleanRun::TakeEnd()
{
    if (!m_running)
        return false;
    m_running = false;
    return true;
}

void CCleanRun::MarkFinished(DWORD tick)
{
    m_endTick = tick;
    m_finished = true;
}

int CCleanRun::Seconds() const
{
    const DWORD seconds = (m_endTick - m_startTick) / 1000;
    return seconds == 0 ? 1 : static_cast<int>(seconds);
}

} // namespace varnolith

/*
 * Counts failed cleans per program in a map guarded by one lock, with a copy in Varnolith.ini.
 * Load replaces the map with the file's records, which carry no items, and AddFailure raises a
 * count in the map and then writes it to the file. IsRepeatedFailure answers from the map and goes
 * to the file just to delete an expired record. Reads and writes of the file happen outside the
 * lock.
 */
#include "core/store/CleanFailStore.h"

#include "core/store/CleanFailRecord.h"
#include "core/store/IniPaths.h"
#include "core/store/IniProfile.h"
#include "core/store/IniReader.h"

#include <utility>

namespace varnolith {

// Items dropped from the map are released after the lock is left: a
// release calls into the engine.

void CCleanFailStore::Clear()
{
    // Has to be declared before the lock: locals are destroyed in reverse order, so the lock is
    // left first and the items are released after it.
    std::map<atl::CString, Record> dropped;
    atl::CritSecLock lock(m_cs);
    dropped.swap(m_records);
}

void CCleanFailStore::Load()
{
    // Reading the file before taking the lock keeps other threads waiting just while the map is
    // refilled.
    std::vector<CleanFailRecord> records = ReadCleanFailRecords(GetVarnolithIniPath().c_str());
    std::map<atl::CString, Record> dropped;
    atl::CritSecLock lock(m_cs);
    dropped.swap(m_records);
    for (CleanFailRecord& r : records) {
        Record entry;
        entry.count = r.count;
        entry.revision = std::move(r.revision);
        m_records.emplace(std::move(r.key), std::move(entry)); // the first of a key stays
    }
}

void CCleanFailStore::AddFailure(IVarnolithSoftItem* item, const wchar_t* key, const wchar_t* revision)
{
    // A key the file cannot hold would count every such program as one.
    if (!IsIniName(key))
        return;
    atl::ComPtr<IVarnolithSoftItem> previous;
    int count = 0;
    {
        atl::CritSecLock lock(m_cs);
        auto it = m_records.find(key);
        if (it != m_records.end()) {
            count = it->second.count = AddOneFailure(it->second.count);
            // Assigning over the old item would release it under the lock; previous lives outside
            // the inner block, so the release comes after the unlock.
            previous = std::move(it->second.item);
            it->second.item = item;
        } else {
            Record entry;
            entry.count = count = 1;
            entry.revision = revision;
            entry.item = item;
            m_records.emplace(key, std::move(entry));
        }
    }
    WriteCleanFailRecord(GetVarnolithIniPath().c_str(), key, count, revision);
}

BOOL CCleanFailStore::IsRepeatedFailure(const wchar_t* key, const wchar_t* revision)
{
    if (!key || !revision)
        return FALSE;
    Record expired;
    {
        atl::CritSecLock lock(m_cs);
        auto it = m_records.find(key);
        if (it == m_records.end())
            return FALSE;
        // The expiry test comes before the count, so failures of an outdated revision do not
        // answer TRUE. For a current record a count of 1 gives FALSE and 2 gives TRUE.
        if (!IsCleanFailExpired(it->second.revision.c_str(), revision))
            return it->second.count > 1 ? TRUE : FALSE;
        // The record is moved out before the erase so that its item outlives the lock.
        expired = std::move(it->second);
        m_records.erase(it);
    }
    CIniReader(GetVarnolithIniPath().c_str()).DeleteCleanFailKey(key);
    return FALSE;
}

int CCleanFailStore::GetItemCount()
{
    atl::CritSecLock lock(m_cs);
    int count = 0;
    for (const auto& pair : m_records) {
        if (pair.second.item)
            ++count;
    }
    return count;
}

void CCleanFailStore::GetItems(std::vector<atl::ComPtr<IVarnolithSoftItem>>& items)
{
    std::vector<atl::ComPtr<IVarnolithSoftItem>> dropped;
    // The swap leaves the caller's vector empty, and the items it held are released on return,
    // after the unlock.
    dropped.swap(items);
    atl::CritSecLock lock(m_cs);
    for (const auto& pair : m_records) {
        if (pair.second.item)
            items.push_back(pair.second.item);
    }
}

} // namespace varnolith

/*
 * Holds the ignored keys in a map under one lock, each with the item attached to it, if there is
 * one. Load fills in the keys without items, SetItem attaches items to keys already present, and
 * GetItems and HasClass see just the entries that have one. Load therefore has to come before
 * SetItem, and loading again drops the attached items.
 */
#include "core/store/IgnoreSoftStore.h"

#include "core/items/SoftItemProps.h"
#include "core/items/SoftListUtil.h"
#include "core/store/IgnoreList.h"

#include <utility>

namespace varnolith {

// Items dropped from the map are released after the lock is left: a
// release calls into the engine.

void CIgnoreSoftStore::Clear()
{
    // Stands above the lock on purpose: destruction in reverse order unlocks first and releases
    // the items second.
    std::map<atl::CString, atl::ComPtr<IVarnolithSoftItem>> dropped;
    atl::CritSecLock lock(m_cs);
    dropped.swap(m_entries);
}

void CIgnoreSoftStore::Load()
{
    std::vector<atl::CString> keys;
    LoadIgnoreList(keys);
    std::map<atl::CString, atl::ComPtr<IVarnolithSoftItem>> dropped;
    atl::CritSecLock lock(m_cs);
    dropped.swap(m_entries);
    for (atl::CString& key : keys) {
        if (!key.IsEmpty())
            m_entries.emplace(std::move(key), nullptr);
    }
}

BOOL CIgnoreSoftStore::Contains(const wchar_t* key)
{
    if (!key)
        return FALSE;
    atl::CritSecLock lock(m_cs);
    return m_entries.count(key) ? TRUE : FALSE;
}

void CIgnoreSoftStore::SetItem(const wchar_t* key, IVarnolithSoftItem* item)
{
    if (!key)
        return;
    atl::ComPtr<IVarnolithSoftItem> previous;
    atl::CritSecLock lock(m_cs);
    auto it = m_entries.find(key);
    // A key not on the list gets no entry, so attaching an item cannot make a program ignored.
    if (it == m_entries.end())
        return;
    // Takes over the old item, whose release then waits until the lock, declared later, is gone.
    previous = std::move(it->second);
    it->second = item;
}

BOOL CIgnoreSoftStore::HasClass(const wchar_t* classId)
{
    if (!classId || !*classId)
        return FALSE;
    // The properties are read outside the lock, from a copy of the items.
    std::vector<atl::ComPtr<IVarnolithSoftItem>> items;
    // The copied pointers hold their own references, so an item stays alive while its class is
    // read even if another thread clears the map.
    GetItems(items);
    for (const auto& item : items) {
        const atl::CString itemClass = GetSoftClassId(item.Get());
        if (!itemClass.IsEmpty() && EqualsNoCase(itemClass.c_str(), classId))
            return TRUE;
    }
    return FALSE;
}

void CIgnoreSoftStore::GetItems(std::vector<atl::ComPtr<IVarnolithSoftItem>>& items)
{
    std::vector<atl::ComPtr<IVarnolithSoftItem>> dropped;
    dropped.swap(items);
    atl::CritSecLock lock(m_cs);
    for (const auto& pair : m_entries) {
        if (pair.second)
            items.push_back(pair.second);
    }
}

} // namespace varnolith

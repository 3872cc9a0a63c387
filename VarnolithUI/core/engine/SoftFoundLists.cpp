/*
 * Files the programs an engine scan reports into a found list and a failing list, and answers
 * queries with copies of them. BeginScan empties everything and reloads the stores, AddFoundSoft
 * files one program at a time, and FinishScan recounts and sorts a copy, then puts it back. After
 * a Clear the counts stay 0 and the found list stays in arrival order until FinishScan has run.
 * One lock guards the lists, the counts and the generation; the two stores are used outside it.
 */
#include "core/engine/SoftFoundLists.h"

#include "core/items/SoftClassOrder.h"
#include "core/items/SoftItemProps.h"
#include "core/items/SoftListUtil.h"
#include "core/items/SoftNameSort.h"

#include <utility>

namespace varnolith {

// Entries dropped from the lists are released after the lock is left: a
// release calls into the engine.

namespace {

IVarnolithSoftItem* ItemOfEntry(const SoftCatEntry& entry)
{
    return entry.item.Get();
}

// The first entry whose item has the key, ignoring case.
const SoftCatEntry* FindByKey(const std::vector<SoftCatEntry>& entries, const atl::CString& key)
{
    for (const SoftCatEntry& entry : entries) {
        if (entry.item && EqualsNoCase(entry.item->GetKey(), key.c_str()))
            return &entry;
    }
    return nullptr;
}

} // namespace

void CSoftFoundLists::Clear()
{
    // Declared ahead of the lock's scope: the old entries are swapped in here and released when
    // the function returns.
    std::vector<SoftCatEntry> found, failing;
    {
        atl::CritSecLock lock(m_cs);
        found.swap(m_found);
        failing.swap(m_failing);
        m_counts = SoftFoundCounts();
        ++m_generation;
    }
    m_ignore.Clear();
    m_cleanFail.Clear();
}

void CSoftFoundLists::BeginScan()
{
    Clear();
    m_ignore.Load();
    m_cleanFail.Load();
}

void CSoftFoundLists::AddFoundSoft(IVarnolithSoftItem* item)
{
    if (!item)
        return;
    const atl::CString key(item->GetKey());
    // An ignored program ends up in neither list and is not counted; GetItemsOfClass brings it
    // back from the store.
    if (m_ignore.Contains(key.c_str())) {
        m_ignore.SetItem(key.c_str(), item);
        return;
    }
    // Asked with the same pair of key and revision under which OnCleanDone records a failure.
    if (m_cleanFail.IsRepeatedFailure(key.c_str(), GetSoftRevision(item).c_str())) {
        AddFailingSoft(item, key);
        return;
    }
    const SOFTCAT category = ClassifySoftItem(item);
    if (category > SOFTCAT_KEPT)
        return;
    // Built before the lock is taken, because making the entry takes a reference on the engine's
    // item.
    SoftCatEntry entry(category, item);
    atl::CritSecLock lock(m_cs);
    m_found.push_back(std::move(entry));
}

void CSoftFoundLists::AddFailingSoft(IVarnolithSoftItem* item, const atl::CString& key)
{
    // A program without a key is filed nowhere: AddFoundSoft returns after this call and does not
    // fall back to the found list.
    if (key.IsEmpty())
        return;
    SoftCatEntry entry(SOFTCAT_NONE, item);
    atl::CritSecLock lock(m_cs);
    m_failing.push_back(std::move(entry));
}

void CSoftFoundLists::OnCleanDone(IVarnolithSoftItem* item)
{
    if (!item)
        return;
    const int state = item->GetCleanState();
    // The failure states are one closed range, both ends included; any other state leaves the
    // store as it is.
    if (state < SOFTSTATE_FAIL_FIRST || state > SOFTSTATE_FAIL_LAST)
        return;
    m_cleanFail.AddFailure(item, item->GetKey(), GetSoftRevision(item).c_str());
}

// Expects the scan's items to be all in, since the sorted copy replaces the found list as a whole.
void CSoftFoundLists::FinishScan()
{
    // Counted and sorted on a copy, outside the lock: both read properties.
    std::vector<SoftCatEntry> found;
    unsigned generation = 0;
    {
        atl::CritSecLock lock(m_cs);
        found = m_found;
        generation = m_generation;
    }
    // The recount also changes categories in the copy, so the list and the counts have to go back
    // together.
    const SoftFoundCounts counts = RecountFound(found, m_ignore);
    SortBySoftName(found, &ItemOfEntry);
    atl::CritSecLock lock(m_cs);
    // For example, a copy made at generation 4 is dropped when a Clear has raised the number to 5.
    if (generation != m_generation)
        return; // cleared meanwhile: the copy describes nothing any more
    // The unsorted list leaves in the local, which outlives the lock, so its items are released
    // after it.
    m_found.swap(found);
    m_counts = counts;
}

void CSoftFoundLists::GetFoundItems(std::vector<SoftCatEntry>& entries)
{
    std::vector<SoftCatEntry> dropped;
    dropped.swap(entries);
    atl::CritSecLock lock(m_cs);
    // One pass per category keeps the name order within each category. The loop needs the four
    // category values to be consecutive.
    for (int category = SOFTCAT_ROGUE; category <= SOFTCAT_RARELY_USED; ++category) {
        for (const SoftCatEntry& entry : m_found) {
            if (entry.category == category)
                entries.push_back(entry);
        }
    }
}

void CSoftFoundLists::GetItemsOfClass(const wchar_t* classId, std::vector<SoftCatEntry>& entries)
{
    std::vector<SoftCatEntry> dropped;
    dropped.swap(entries);
    if (!classId || !*classId)
        return;
    // The loop runs over a copy, so entries can be moved out of it and the class codes are read
    // with no lock held.
    for (SoftCatEntry& entry : GetFoundList()) {
        const atl::CString code = GetSoftClassId(entry.item.Get());
        if (!code.IsEmpty() && EqualsNoCase(code.c_str(), classId))
            entries.push_back(std::move(entry));
    }
    std::vector<atl::ComPtr<IVarnolithSoftItem>> ignored;
    m_ignore.GetItems(ignored);
    // Ignored programs are added without a class test, so the result can hold entries even when no
    // found program has the class.
    for (const auto& item : ignored)
        entries.emplace_back(SOFTCAT_OFTEN_USED, item.Get());
    if (entries.size() >= 2)
        SortClassGroup(entries);
}

void CSoftFoundLists::GetItemsByKeys(const std::vector<atl::CString>& keys, std::vector<SoftCatEntry>& entries)
{
    std::vector<SoftCatEntry> dropped;
    dropped.swap(entries);
    // Both lists are copied first so that the keys are read outside the lock; the match below
    // points into these copies.
    const std::vector<SoftCatEntry> found = GetFoundList();
    const std::vector<SoftCatEntry> failing = GetFailingList();
    for (const atl::CString& key : keys) {
        const SoftCatEntry* match = FindByKey(found, key);
        if (!match)
            match = FindByKey(failing, key);
        // A key in neither list adds nothing, so the result can be shorter than the keys and must
        // not be paired with them by index. A key given twice yields its entry twice.
        if (match)
            entries.push_back(*match);
    }
}

int CSoftFoundLists::GetFoundCount()
{
    atl::CritSecLock lock(m_cs);
    // Counts the same four categories that make up the total size: 1 rogue, 2 plug-ins, 3 rarely
    // used and 4 kept programs give 6.
    return m_counts.rogue + m_counts.bundled + m_counts.plugin + m_counts.rarelyUsed;
}

ULONGLONG CSoftFoundLists::GetTotalSize()
{
    atl::CritSecLock lock(m_cs);
    return m_counts.totalSize;
}

SoftFoundCounts CSoftFoundLists::GetCounts()
{
    atl::CritSecLock lock(m_cs);
    return m_counts;
}

std::vector<SoftCatEntry> CSoftFoundLists::GetFoundList()
{
    atl::CritSecLock lock(m_cs);
    return m_found;
}

std::vector<SoftCatEntry> CSoftFoundLists::GetFailingList()
{
    atl::CritSecLock lock(m_cs);
    return m_failing;
}

} // namespace varnolith

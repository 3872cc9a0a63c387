#pragma once
// What an engine proxy keeps of its engine's last scan: the programs found
// (categories 0 to 6), those whose removal keeps failing, the counts and
// the size, and the ignore and clean-fail stores the intake consults.
// Filled from engine threads: the lists and counts are touched only under
// the lock, and nothing calls into the engine while it is held.
#include "VarnolithEng.h"
#include "atl/CString.h"
#include "atl/CritSec.h"
#include "core/engine/SoftRecount.h"
#include "core/items/SoftCatEntry.h"
#include "core/store/CleanFailStore.h"
#include "core/store/IgnoreSoftStore.h"

#include <vector>

namespace varnolith {

class CSoftFoundLists {
public:
    CSoftFoundLists() = default;
    CSoftFoundLists(const CSoftFoundLists&) = delete;
    CSoftFoundLists& operator=(const CSoftFoundLists&) = delete;

    // Both lists and both stores emptied, the counts and the size 0.
    void Clear();
    // A scan begins: Clear, then the stores read again from the file.
    void BeginScan();
    // A normal program the scan reported: attached to its ignore entry,
    // kept as failing when its removal failed repeatedly, else found.
    void AddFoundSoft(IVarnolithSoftItem* item);
    // One program's clean is over: a failure is recorded in the store.
    void OnCleanDone(IVarnolithSoftItem* item);
    // The scan is over: the counts made and the found list put in name order.
    void FinishScan();

    // The found entries of categories 0, 1, 2 and 3, in that order.
    void GetFoundItems(std::vector<SoftCatEntry>& entries);
    // The found entries of the class (ignoring case), then every ignored
    // program found (as often used), sorted in class order. Nothing for an
    // empty class code.
    void GetItemsOfClass(const wchar_t* classId, std::vector<SoftCatEntry>& entries);
    // Per key: the first found entry of that key, else the first failing one.
    void GetItemsByKeys(const std::vector<atl::CString>& keys, std::vector<SoftCatEntry>& entries);
    // Rogue + bundle-installed + plug-in + rarely used.
    int GetFoundCount();
    ULONGLONG GetTotalSize();
    SoftFoundCounts GetCounts();
    // Copies of the lists as they are.
    std::vector<SoftCatEntry> GetFoundList();
    std::vector<SoftCatEntry> GetFailingList();

    CIgnoreSoftStore& IgnoreStore() { return m_ignore; }
    CCleanFailStore& CleanFailStore() { return m_cleanFail; }

private:
    void AddFailingSoft(IVarnolithSoftItem* item, const atl::CString& key);

    atl::CritSec m_cs;
    std::vector<SoftCatEntry> m_found;
    std::vector<SoftCatEntry> m_failing;
    SoftFoundCounts m_counts;
    // Raised by every Clear: a recount of an older scan is not written back.
    unsigned m_generation = 0;
    CIgnoreSoftStore m_ignore;
    CCleanFailStore m_cleanFail;
};

} // namespace varnolith

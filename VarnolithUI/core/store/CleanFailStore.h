#pragma once
// An engine proxy's failure records: the "cleanfail" section of
// Varnolith.ini, reloaded at every scan, with the item of each program
// that failed in this process. Used from engine threads: every operation
// takes the store's lock, and nothing calls out while it is held.
#include "VarnolithEng.h"
#include "atl/CString.h"
#include "atl/ComPtr.h"
#include "atl/CritSec.h"

#include <map>
#include <vector>

namespace varnolith {

class CCleanFailStore {
public:
    CCleanFailStore() = default;
    CCleanFailStore(const CCleanFailStore&) = delete;
    CCleanFailStore& operator=(const CCleanFailStore&) = delete;

    void Clear();
    // Clear, then every record of the file.
    void Load();
    // One more failure of the program (nothing for a null key or one that
    // is no name): the count is raised and the item kept (the stored
    // revision stays), or a record with count 1 is made; the file gets the
    // new count and the given revision.
    void AddFailure(IVarnolithSoftItem* item, const wchar_t* key, const wchar_t* revision);
    // TRUE when the program failed more than once and was not updated since;
    // an expired record leaves the file and the store.
    BOOL IsRepeatedFailure(const wchar_t* key, const wchar_t* revision);
    // The records that hold an item, and those items in key order.
    int GetItemCount();
    void GetItems(std::vector<atl::ComPtr<IVarnolithSoftItem>>& items);

private:
    struct Record {
        int count = 0;
        atl::CString revision;
        atl::ComPtr<IVarnolithSoftItem> item;
    };

    atl::CritSec m_cs;
    std::map<atl::CString, Record> m_records;
};

} // namespace varnolith

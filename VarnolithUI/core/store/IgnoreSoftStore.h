#pragma once
// An engine proxy's ignored programs: the keys of Varnolith.ini's ignore
// list, reloaded at every scan, with the item of each one the scan found.
// Used from engine threads: every operation takes the store's lock, and
// nothing calls out while it is held.
#include "VarnolithEng.h"
#include "atl/CString.h"
#include "atl/ComPtr.h"
#include "atl/CritSec.h"

#include <map>
#include <vector>

namespace varnolith {

class CIgnoreSoftStore {
public:
    CIgnoreSoftStore() = default;
    CIgnoreSoftStore(const CIgnoreSoftStore&) = delete;
    CIgnoreSoftStore& operator=(const CIgnoreSoftStore&) = delete;

    void Clear();
    // Clear, then every non-empty key of the stored list, without item.
    void Load();
    BOOL Contains(const wchar_t* key);
    // Attaches the item to the key's entry when there is one.
    void SetItem(const wchar_t* key, IVarnolithSoftItem* item);
    // TRUE when an attached item's class code is the given one, ignoring case.
    BOOL HasClass(const wchar_t* classId);
    // The attached items, in key order.
    void GetItems(std::vector<atl::ComPtr<IVarnolithSoftItem>>& items);

private:
    atl::CritSec m_cs;
    std::map<atl::CString, atl::ComPtr<IVarnolithSoftItem>> m_entries;
};

} // namespace varnolith

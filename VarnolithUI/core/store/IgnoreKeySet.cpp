/*
 * Stores and looks up keys through the same NoCaseKey folding, without which a held key could be
 * missed.
 */
#include "core/store/IgnoreKeySet.h"

#include "core/items/SoftListUtil.h"

namespace varnolith {

void CIgnoreKeySet::Assign(const std::vector<atl::CString>& keys)
{
    m_keys.clear();
    m_keys.reserve(keys.size());
    for (const atl::CString& key : keys)
        Add(key.c_str());
}

bool CIgnoreKeySet::Add(const wchar_t* key)
{
    if (!key || !*key)
        return false;
    // The second member is false for a duplicate: after "Abc", adding "ABC" returns false.
    return m_keys.insert(NoCaseKey(key)).second;
}

bool CIgnoreKeySet::Contains(const wchar_t* key) const
{
    if (!key || !*key)
        return false;
    return m_keys.count(NoCaseKey(key)) != 0;
}

} // namespace varnolith

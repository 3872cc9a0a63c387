#pragma once
// The ignored programs' keys as a set to match against: each key folded to
// one case, so a lookup or a merge costs the same whatever the list's
// length. The empty key is never held: the empty piece a stored list ends
// with ignores no program.
#include "atl/CString.h"

#include <unordered_set>
#include <vector>

namespace varnolith {

class CIgnoreKeySet {
public:
    CIgnoreKeySet() = default;
    explicit CIgnoreKeySet(const std::vector<atl::CString>& keys) { Assign(keys); }

    void Assign(const std::vector<atl::CString>& keys);
    // FALSE for a null or empty key and for one already held (ignoring case).
    bool Add(const wchar_t* key);
    // FALSE for a null or empty key.
    bool Contains(const wchar_t* key) const;
    bool IsEmpty() const { return m_keys.empty(); }

private:
    std::unordered_set<std::wstring> m_keys;
};

} // namespace varnolith

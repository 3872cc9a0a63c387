#pragma once
// The list of programs the user chose to ignore: Varnolith.ini,
// "ignoresoft" / "id", program keys each followed by ";".
#include "atl/CString.h"
#include "core/store/IgnoreKeySet.h"

#include <vector>

namespace varnolith {

extern const wchar_t* const kIgnoreSection; // "ignoresoft"
extern const wchar_t* const kIgnoreKey;     // "id"

// Every non-empty piece before a ";", then the rest after the last ";"
// even when it is empty. A null text splits as the empty one.
void SplitString(std::vector<atl::CString>& pieces, const wchar_t* text);

// The stored keys as SplitString gives them; empty when none are stored.
void LoadIgnoreList(std::vector<atl::CString>& keys);
// The stored keys as a set to match programs against.
CIgnoreKeySet LoadIgnoreKeySet();

// Merges the keys just ignored into the stored list and writes it: keys
// becomes these keys in their order, then every stored key not among them
// (ignoring case) in stored order; each non-empty one is written followed
// by ";". Nothing is read or written for an empty keys.
void SaveIgnoreList(std::vector<atl::CString>& keys);

// Takes the first stored key equal to key (ignoring case) off the list and
// writes the others back, each followed by ";" (the empty value when none
// is left). The stored value is read whole, so no key is lost.
void RemoveIgnoredKey(const wchar_t* key);

} // namespace varnolith

#pragma once
// The list of programs the user chose to ignore: Varnolith.ini,
// "ignoresoft" / "id", program keys each followed by ";".
#include "atl/CString.h"

#include <vector>

namespace varnolith {

extern const wchar_t* const kIgnoreSection; // "ignoresoft"
extern const wchar_t* const kIgnoreKey;     // "id"

// Every non-empty piece before a ";", then the rest after the last ";"
// even when it is empty. A null text splits as the empty one.
void SplitString(std::vector<atl::CString>& pieces, const wchar_t* text);

// The stored keys as SplitString gives them; empty when none are stored.
void LoadIgnoreList(std::vector<atl::CString>& keys);

} // namespace varnolith

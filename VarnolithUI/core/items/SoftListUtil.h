#pragma once
// Small list helpers shared by the page, the scanner and the engine proxies.
// Texts compare ignoring case (lstrcmpiW); a null text is the empty one.
#include "VarnolithEng.h"
#include "atl/CString.h"
#include "atl/ComPtr.h"

#include <vector>

namespace varnolith {

bool EqualsNoCase(const wchar_t* a, const wchar_t* b);

bool ContainsNoCase(const std::vector<atl::CString>& texts, const wchar_t* text);

// The first item whose own key equals key ignoring case; null for a null
// key, and an item without a key never matches.
IVarnolithSoftItem* FindSoftByKey(const std::vector<atl::ComPtr<IVarnolithSoftItem>>& items, const wchar_t* key);

// A text as the key of a map or set whose texts compare ignoring case.
atl::CString NoCaseKey(const wchar_t* text);
// A class code as the key of a map whose codes compare ignoring case.
atl::CString ClassCodeKey(const wchar_t* code);

// The value whose key equals the text ignoring case: a linear walk, first match.
template <class Map>
bool FindMapValueNoCase(Map& map, const wchar_t* text, typename Map::mapped_type** out)
{
    for (auto& pair : map) {
        if (EqualsNoCase(pair.first.c_str(), text)) {
            *out = &pair.second;
            return true;
        }
    }
    *out = nullptr;
    return false;
}

template <class Map>
bool CopyMapValueNoCase(const Map& map, const wchar_t* text, typename Map::mapped_type& out)
{
    for (const auto& pair : map) {
        if (EqualsNoCase(pair.first.c_str(), text)) {
            out = pair.second;
            return true;
        }
    }
    return false;
}

// TRUE when an item that is neither rogue nor a bundle-installed promotion
// has a non-empty class code equal to the given one, ignoring case.
bool HasSoftOfClass(const std::vector<IVarnolithSoftItem*>& items, const wchar_t* classId);
bool HasSoftOfClass(const std::vector<atl::ComPtr<IVarnolithSoftItem>>& items, const wchar_t* classId);

} // namespace varnolith

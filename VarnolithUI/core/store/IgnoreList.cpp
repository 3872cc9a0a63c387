#include "core/store/IgnoreList.h"

#include "core/store/IniPaths.h"
#include "core/store/IniReader.h"

namespace varnolith {

const wchar_t* const kIgnoreSection = L"ignoresoft";
const wchar_t* const kIgnoreKey = L"id";

void SplitString(std::vector<atl::CString>& pieces, const wchar_t* text)
{
    pieces.clear();
    const atl::CString whole(text);
    size_t start = 0;
    for (size_t sep = whole.find(L';'); sep != atl::CString::npos; sep = whole.find(L';', start)) {
        if (sep > start)
            pieces.push_back(whole.substr(start, sep - start));
        start = sep + 1;
    }
    pieces.push_back(whole.substr(start));
}

void LoadIgnoreList(std::vector<atl::CString>& keys)
{
    keys.clear();
    const CIniReader reader(GetVarnolithIniPath().c_str());
    const atl::CString stored = reader.ReadString(kIgnoreSection, kIgnoreKey);
    if (!stored.IsEmpty())
        SplitString(keys, stored.c_str());
}

} // namespace varnolith

/*
 * Keeps the ignored keys as one text value in Varnolith.ini. Saving and removing both load the
 * whole list, change it in memory and write the complete value back. The writer ends each key with
 * ";", so a loaded list ends in an empty piece, which the writer skips the next time.
 */
#include "core/store/IgnoreList.h"

#include "core/items/SoftListUtil.h"
#include "core/store/IniPaths.h"
#include "core/store/IniProfile.h"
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
        // Skips empty pieces between separators: "12;;34;" gives "12" and "34" here, and the line
        // after the loop adds the final empty piece.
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
    // Without this test an absent list would load as one empty key instead of none.
    if (!stored.IsEmpty())
        SplitString(keys, stored.c_str());
}

CIgnoreKeySet LoadIgnoreKeySet()
{
    std::vector<atl::CString> keys;
    LoadIgnoreList(keys);
    return CIgnoreKeySet(keys);
}

namespace {

void WriteIgnoreList(const std::vector<atl::CString>& keys)
{
    size_t length = 0;
    // One extra character per key for its ";": "12" and "345" reserve 7. Empty keys are counted
    // but not written, so this is an upper bound.
    for (const atl::CString& key : keys)
        length += key.size() + 1;
    atl::CString value;
    value.reserve(length);
    for (const atl::CString& key : keys) {
        if (!key.IsEmpty()) {
            value += key;
            value += L';';
        }
    }
    WriteIniString(GetVarnolithIniPath().c_str(), kIgnoreSection, kIgnoreKey, value.c_str());
}

} // namespace

void SaveIgnoreList(std::vector<atl::CString>& keys)
{
    if (keys.empty())
        return;
    std::vector<atl::CString> stored;
    LoadIgnoreList(stored);
    // Each stored key is looked up once, whatever the list's length.
    CIgnoreKeySet merged(keys);
    keys.reserve(keys.size() + stored.size());
    for (atl::CString& key : stored) {
        // Add tests and records in one step, so it drops stored keys already in keys, repeats
        // within the stored list and the empty last piece. Keys "7" with stored "5;7;" are written
        // as "7;5;".
        if (merged.Add(key.c_str()))
            keys.push_back(std::move(key));
    }
    WriteIgnoreList(keys);
}

void RemoveIgnoredKey(const wchar_t* key)
{
    std::vector<atl::CString> stored;
    LoadIgnoreList(stored);
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        if (EqualsNoCase(it->c_str(), key)) {
            // The erase invalidates the iterator, so the loop has to end here; a later duplicate
            // of the key stays.
            stored.erase(it);
            break;
        }
    }
    WriteIgnoreList(stored);
}

} // namespace varnolith

#pragma once
// The process-wide cache of program icons: one entry per icon source, with
// the 48, 32 and 16 pixel icons of it (null where none could be had, so the
// lookup is not repeated). Icons are counted: a control that shows one
// keeps it alive past the cache's emptying. User-interface threads only; no
// lock.
#include "atl/CString.h"
#include "atl/UniqueHandle.h"
#include "core/util/WowOsInfo.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace varnolith {

// One icon of the cache, held by the cache and by every control that shows
// it: the icon is destroyed when the last of them lets go, so emptying the
// cache never takes an icon from a window still showing it.
using SharedIcon = std::shared_ptr<const atl::UniqueIcon>;

struct IconCacheEntry {
    atl::CString key;
    // {pixel size, icon} of each size asked for so far (null where none came).
    std::vector<std::pair<int, SharedIcon>> icons;
};

class CIconCache {
public:
    explicit CIconCache(IWowOsInfo* wow = GetWowOsInfo());
    ~CIconCache() = default; // every icon goes with its entry
    CIconCache(const CIconCache&) = delete;
    CIconCache& operator=(const CIconCache&) = delete;

    // The entry of key (case-insensitive) that holds a size, or null.
    const IconCacheEntry* Find(const atl::CString& key, int size) const;
    const IconCacheEntry& Add(IconCacheEntry&& entry);
    // Keeps icon (null: none came) as key's icon of size: in key's entry
    // when it has one, else in a new one. The icon itself.
    HICON Put(const atl::CString& key, int size, SharedIcon icon);
    // The cache's share of icon, or null when the cache does not hold it.
    SharedIcon Share(HICON icon) const;
    // Lets go of every entry; icons still shown elsewhere stay until then.
    void Clear() noexcept;
    size_t Count() const noexcept { return m_entries.size(); }
    IWowOsInfo* Wow() const noexcept { return m_wow; }

private:
    // Entries in the order they came, found by key and by icon in the same
    // time however many programs a desktop has.
    std::vector<IconCacheEntry> m_entries;
    std::unordered_map<std::wstring, std::vector<size_t>> m_byKey; // key folded to upper case
    std::unordered_map<HICON, SharedIcon> m_byIcon;
    IWowOsInfo* m_wow;
};

// The module's cache, made on first use and destroyed with its icons at unload.
CIconCache* GetIconCache();

// The icon of an icon source ("path,index", a command line, or the full
// path of an existing .ico file, taken whole) at 48, 32 or 16 pixels, owned
// by the cache; null for an empty source, another size, a file that does
// not exist or a file without an icon.
HICON GetSoftIcon(const wchar_t* source, CIconCache* cache, int size);

// Empties the cache: every icon no control holds any more is destroyed.
void ClearIconCache(CIconCache* cache);

// The share of icon held by the module's cache, null when the cache does
// not hold it (or there is no cache yet; this never makes one).
SharedIcon ShareCachedIcon(HICON icon);

// The cache object behind GetIconCache, kept with the module globals.
extern std::unique_ptr<CIconCache> g_iconCache;

} // namespace varnolith

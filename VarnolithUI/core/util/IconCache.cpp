#include "core/util/IconCache.h"

#include "core/util/CommandLinePath.h"
#include "core/util/SoftIconLoader.h"

namespace varnolith {

namespace {

bool IsCachedSize(int size)
{
    return size == 48 || size == 32 || size == 16;
}

HICON IconOfSize(const IconCacheEntry& entry, int size)
{
    for (const auto& icon : entry.icons)
        if (icon.first == size)
            return icon.second.get();
    return nullptr;
}

} // namespace

CIconCache::CIconCache(IWowOsInfo* wow) : m_wow(wow) {}

const IconCacheEntry* CIconCache::Find(const atl::CString& key, int size) const
{
    for (const IconCacheEntry& entry : m_entries) {
        if (entry.key.CompareNoCase(key.c_str()) != 0)
            continue;
        for (const auto& icon : entry.icons)
            if (icon.first == size)
                return &entry;
    }
    return nullptr;
}

const IconCacheEntry& CIconCache::Add(IconCacheEntry&& entry)
{
    m_entries.push_back(std::move(entry));
    return m_entries.back();
}

CIconCache* GetIconCache()
{
    if (!g_iconCache)
        g_iconCache = std::make_unique<CIconCache>();
    return g_iconCache.get();
}

HICON GetSoftIcon(const wchar_t* source, CIconCache* cache, int size)
{
    // Any other size would never be found again and load a new entry on
    // every call.
    if (!source || !*source || !cache || !IsCachedSize(size))
        return nullptr;
    // An .ico file (the history's saved icons) is named whole: the reducer
    // would cut its path at a "," or " %" of a folder such as "Doe, John".
    const bool wholePath = IsIconFilePath(source, cache->Wow());
    atl::CString key = wholePath ? atl::CString(source) : CommandLineToPath(source);
    if (const IconCacheEntry* cached = cache->Find(key, size))
        return IconOfSize(*cached, size);

    IconCacheEntry entry;
    entry.key = key;
    if (!LoadSoftIcons(key, cache->Wow(), entry.icons, wholePath))
        return nullptr;
    return IconOfSize(cache->Add(std::move(entry)), size);
}

void ClearIconCache(CIconCache* cache)
{
    if (cache)
        cache->Clear();
}

} // namespace varnolith

#include "core/util/IconCache.h"

#include "core/util/CommandLinePath.h"
#include "core/util/SoftIconLoader.h"

namespace varnolith {

namespace {

bool IsCachedSize(int size)
{
    return size == 48 || size == 32 || size == 16;
}

std::wstring FoldedKey(const atl::CString& key)
{
    atl::CString folded = key;
    folded.MakeUpper();
    return folded.c_str();
}

HICON IconOfSize(const IconCacheEntry& entry, int size)
{
    for (const auto& icon : entry.icons)
        if (icon.first == size)
            return icon.second ? icon.second->get() : nullptr;
    return nullptr;
}

} // namespace

CIconCache::CIconCache(IWowOsInfo* wow) : m_wow(wow) {}

const IconCacheEntry* CIconCache::Find(const atl::CString& key, int size) const
{
    auto it = m_byKey.find(FoldedKey(key));
    if (it == m_byKey.end())
        return nullptr;
    for (size_t index : it->second) {
        const IconCacheEntry& entry = m_entries[index];
        for (const auto& icon : entry.icons)
            if (icon.first == size)
                return &entry;
    }
    return nullptr;
}

const IconCacheEntry& CIconCache::Add(IconCacheEntry&& entry)
{
    m_byKey[FoldedKey(entry.key)].push_back(m_entries.size());
    for (const auto& held : entry.icons)
        if (held.second && held.second->get())
            m_byIcon.emplace(held.second->get(), held.second);
    m_entries.push_back(std::move(entry));
    return m_entries.back();
}

HICON CIconCache::Put(const atl::CString& key, int size, SharedIcon icon)
{
    HICON handle = icon ? icon->get() : nullptr;
    auto it = m_byKey.find(FoldedKey(key));
    if (it == m_byKey.end()) {
        IconCacheEntry entry;
        entry.key = key;
        entry.icons.emplace_back(size, std::move(icon));
        Add(std::move(entry));
        return handle;
    }
    if (handle)
        m_byIcon.emplace(handle, icon);
    m_entries[it->second.front()].icons.emplace_back(size, std::move(icon));
    return handle;
}

SharedIcon CIconCache::Share(HICON icon) const
{
    if (!icon)
        return nullptr;
    auto it = m_byIcon.find(icon);
    return it == m_byIcon.end() ? nullptr : it->second;
}

void CIconCache::Clear() noexcept
{
    m_byIcon.clear();
    m_byKey.clear();
    m_entries.clear();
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

    // Only the size asked for: a page of a thousand programs shows each at
    // one size, and every size loaded is a file read and an icon handle.
    atl::UniqueIcon loaded;
    if (!LoadSoftIcon(key, cache->Wow(), size, loaded, wholePath))
        return nullptr;
    return cache->Put(key, size, loaded ? std::make_shared<const atl::UniqueIcon>(std::move(loaded)) : nullptr);
}

void ClearIconCache(CIconCache* cache)
{
    if (cache)
        cache->Clear();
}

SharedIcon ShareCachedIcon(HICON icon)
{
    return g_iconCache ? g_iconCache->Share(icon) : nullptr;
}

} // namespace varnolith

#include "GdiCache.h"

#include "Store.h"
#include "atl/UniqueHandle.h"

#include <map>
#include <tuple>

namespace pv {

namespace {

using GdiObject = atl::UniqueHandle<atl::GdiTraits<HGDIOBJ>>;

// Looked up (or made) under the store's lock; the object lives as long as the module.
template <class Key, class Make>
HGDIOBJ Cached(std::map<Key, GdiObject>& cache, const Key& key, Make make)
{
    Lock lock;
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.emplace(key, GdiObject(make())).first;
    return it->second.get();
}

} // namespace

HFONT CachedFont(int size, bool bold, bool underline, const std::wstring& face)
{
    static std::map<std::tuple<int, bool, bool, std::wstring>, GdiObject> fonts;
    return static_cast<HFONT>(Cached(fonts, std::make_tuple(size, bold, underline, face), [&] {
        return ::CreateFontW(-size, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, underline ? TRUE : FALSE, 0,
                             DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0, face.c_str());
    }));
}

HBRUSH CachedBrush(COLORREF color)
{
    static std::map<COLORREF, GdiObject> brushes;
    return static_cast<HBRUSH>(Cached(brushes, color, [&] { return ::CreateSolidBrush(color); }));
}

HPEN CachedPen(int width, COLORREF color)
{
    static std::map<std::pair<int, COLORREF>, GdiObject> pens;
    return static_cast<HPEN>(
        Cached(pens, std::make_pair(width, color), [&] { return ::CreatePen(PS_SOLID, width, color); }));
}

} // namespace pv

#include "core/items/SoftListUtil.h"

#include "core/items/SoftItemProps.h"

namespace varnolith {

namespace {

bool IsClassCandidateOf(IVarnolithSoftItem* item, const wchar_t* classId)
{
    if (!item || IsSoftRogue(item) || IsSoftBundledPromotion(item))
        return false;
    const atl::CString code = GetSoftClassId(item);
    return !code.IsEmpty() && EqualsNoCase(code.c_str(), classId);
}

} // namespace

bool EqualsNoCase(const wchar_t* a, const wchar_t* b)
{
    return ::lstrcmpiW(a ? a : L"", b ? b : L"") == 0;
}

bool ContainsNoCase(const std::vector<atl::CString>& texts, const wchar_t* text)
{
    for (const atl::CString& t : texts) {
        if (EqualsNoCase(t.c_str(), text))
            return true;
    }
    return false;
}

IVarnolithSoftItem* FindSoftByKey(const std::vector<atl::ComPtr<IVarnolithSoftItem>>& items, const wchar_t* key)
{
    if (!key)
        return nullptr;
    for (const auto& item : items) {
        const wchar_t* own = item ? item->GetKey() : nullptr;
        if (own && EqualsNoCase(own, key))
            return item.Get();
    }
    return nullptr;
}

atl::CString NoCaseKey(const wchar_t* text)
{
    atl::CString key(text);
    key.MakeUpper();
    return key;
}

atl::CString ClassCodeKey(const wchar_t* code)
{
    return NoCaseKey(code);
}

bool HasSoftOfClass(const std::vector<IVarnolithSoftItem*>& items, const wchar_t* classId)
{
    for (IVarnolithSoftItem* item : items) {
        if (IsClassCandidateOf(item, classId))
            return true;
    }
    return false;
}

bool HasSoftOfClass(const std::vector<atl::ComPtr<IVarnolithSoftItem>>& items, const wchar_t* classId)
{
    for (const auto& item : items) {
        if (IsClassCandidateOf(item.Get(), classId))
            return true;
    }
    return false;
}

} // namespace varnolith

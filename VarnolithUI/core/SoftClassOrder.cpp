#include "core/SoftClassOrder.h"

#include "core/SoftItemProps.h"

#include <cstdlib>
#include <utility>

namespace varnolith {

namespace {

bool BothIn(SOFTCAT a, SOFTCAT b, SOFTCAT low, SOFTCAT high)
{
    return a >= low && a <= high && b >= low && b <= high;
}

INT64 KeyNumber(IVarnolithSoftItem* item)
{
    const wchar_t* key = item->GetKey();
    return key ? _wtoi64(key) : 0;
}

} // namespace

bool CompareClassEntries(const SoftCatEntry& a, const SoftCatEntry& b)
{
    if (!a.item)
        return false;
    if (!b.item)
        return true;
    if (BothIn(a.category, b.category, SOFTCAT_RARELY_USED, SOFTCAT_SOMETIMES_USED) ||
        BothIn(a.category, b.category, SOFTCAT_OFTEN_USED, SOFTCAT_KEPT)) {
        const atl::CString orderA = ReadSoftText(a.item.Get(), SOFTPROP_CLASS_ORDER);
        const atl::CString orderB = ReadSoftText(b.item.Get(), SOFTPROP_CLASS_ORDER);
        if (!orderA.IsEmpty() || !orderB.IsEmpty())
            return _wtoi(orderA.c_str()) < _wtoi(orderB.c_str());
    }
    const INT64 usedA = a.item->GetLastUseTime();
    const INT64 usedB = b.item->GetLastUseTime();
    if (usedA != usedB)
        return usedA > usedB;
    const INT64 installedA = a.item->GetInstallTime();
    const INT64 installedB = b.item->GetInstallTime();
    if (installedA != installedB)
        return installedA > installedB;
    return KeyNumber(a.item.Get()) < KeyNumber(b.item.Get());
}

void SortClassGroup(std::vector<SoftCatEntry>& group)
{
    for (size_t i = 1; i < group.size(); ++i) {
        for (size_t j = i; j > 0 && CompareClassEntries(group[j], group[j - 1]); --j)
            std::swap(group[j], group[j - 1]);
    }
}

void SortClassGroups(SoftClassEntryMap& groups)
{
    for (auto& group : groups) {
        if (group.second.size() >= 2)
            SortClassGroup(group.second);
    }
}

bool MarkKeptEntry(SoftCatEntry& entry)
{
    if (!IsSoftKeepable(entry.item.Get()))
        return false;
    entry.category = SOFTCAT_KEPT;
    return true;
}

} // namespace varnolith

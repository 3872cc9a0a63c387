#include "core/items/SoftClassOrder.h"

#include "core/items/SoftItemProps.h"
#include "core/items/SoftListUtil.h"
#include "core/util/MergeSort.h"

#include <cstdlib>

namespace varnolith {

namespace {

bool BothIn(SOFTCAT a, SOFTCAT b, SOFTCAT low, SOFTCAT high)
{
    return a >= low && a <= high && b >= low && b <= high;
}

} // namespace

ClassOrderKey MakeClassOrderKey(SOFTCAT category, IVarnolithSoftItem* item)
{
    ClassOrderKey key;
    key.category = category;
    if (!item)
        return key;
    key.hasItem = true;
    const atl::CString order = ReadSoftText(item, SOFTPROP_CLASS_ORDER);
    key.hasOrder = !order.IsEmpty();
    key.order = _wtoi(order.c_str());
    key.lastUseTime = item->GetLastUseTime();
    key.installTime = item->GetInstallTime();
    const wchar_t* text = item->GetKey();
    key.key = text ? _wtoi64(text) : 0;
    return key;
}

bool CompareClassOrderKeys(const ClassOrderKey& a, const ClassOrderKey& b)
{
    if (!a.hasItem)
        return false;
    if (!b.hasItem)
        return true;
    if (BothIn(a.category, b.category, SOFTCAT_RARELY_USED, SOFTCAT_SOMETIMES_USED) ||
        BothIn(a.category, b.category, SOFTCAT_OFTEN_USED, SOFTCAT_KEPT)) {
        if (a.hasOrder || b.hasOrder)
            return a.order < b.order;
    }
    if (a.lastUseTime != b.lastUseTime)
        return a.lastUseTime > b.lastUseTime;
    if (a.installTime != b.installTime)
        return a.installTime > b.installTime;
    return a.key < b.key;
}

bool CompareClassEntries(const SoftCatEntry& a, const SoftCatEntry& b)
{
    return CompareClassOrderKeys(MakeClassOrderKey(a.category, a.item.Get()),
                                 MakeClassOrderKey(b.category, b.item.Get()));
}

void SortClassGroup(std::vector<SoftCatEntry>& group)
{
    SortByCachedKey(
        group, [](const SoftCatEntry& entry) { return MakeClassOrderKey(entry.category, entry.item.Get()); },
        &CompareClassOrderKeys);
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

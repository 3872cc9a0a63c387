#pragma once
// Lists sorted in the display-name order of CompareSoftNames, with each
// name's key built once instead of twice per comparison.
#include "VarnolithEng.h"
#include "core/items/PinyinKey.h"
#include "core/items/SoftListUtil.h"
#include "core/util/MergeSort.h"

#include <vector>

namespace varnolith {

// itemOf(value) gives the value's IVarnolithSoftItem pointer (may be null).
// Values of equal names keep their order.
template <class T, class ItemOf>
void SortBySoftName(std::vector<T>& values, ItemOf itemOf)
{
    SortByCachedKey(
        values,
        [&itemOf](const T& value) {
            IVarnolithSoftItem* item = itemOf(value);
            return ToPinyinKey(item ? item->GetName() : nullptr);
        },
        &CompareSoftNameKeys);
}

} // namespace varnolith

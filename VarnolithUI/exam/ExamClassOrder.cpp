#include "exam/ExamClassOrder.h"

#include "core/items/SoftClassOrder.h"
#include "core/items/SoftItemProps.h"
#include "core/items/SoftListUtil.h"
#include "core/util/MergeSort.h"

namespace varnolith {

namespace {

// Graded 3 or 4 against 3 or 4, or 5 against 5, compares by class order:
// the class order's own pairs, with the usage grade as the category.
ClassOrderKey ExamOrderKey(IVarnolithSoftItem* item)
{
    return MakeClassOrderKey(item ? GetSoftUsageClass(item) : SOFTCAT_NONE, item);
}

} // namespace

bool CompareExamClassMembers(IVarnolithSoftItem* a, IVarnolithSoftItem* b)
{
    if (!b)
        return true;
    if (!a)
        return false;
    return CompareClassOrderKeys(ExamOrderKey(a), ExamOrderKey(b));
}

void SortExamClassGroup(std::vector<atl::ComPtr<IVarnolithSoftItem>>& group)
{
    SortByCachedKey(
        group, [](const atl::ComPtr<IVarnolithSoftItem>& item) { return ExamOrderKey(item.Get()); },
        &CompareClassOrderKeys);
}

} // namespace varnolith

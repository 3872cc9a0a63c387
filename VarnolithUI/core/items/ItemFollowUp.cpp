#include "core/items/ItemFollowUp.h"

namespace varnolith {

void RunItemFollowUp(const std::vector<SoftCatEntry>& entries)
{
    for (const SoftCatEntry& entry : entries) {
        const atl::ComPtr<IVarnolithSoftItem> item = entry.item;
        if (!item)
            continue;
        const int count = item->GetFollowUpCount();
        if (count <= 0)
            continue;
        for (int i = 0; i < count; ++i) {
            int value = 0;
            item->GetFollowUp(i, &value);
            if (value != 0)
                item->RunFollowUp(static_cast<INT64>(value));
        }
        item->EndFollowUp(0);
    }
}

} // namespace varnolith

#include "core/items/DefaultProgramRepair.h"

#include "core/items/SoftItemProps.h"
#include "core/items/SoftListUtil.h"

namespace varnolith {

namespace {

const wchar_t kBrowserClass[] = L"1";
const wchar_t* const kBrowserFallbacks[] = {L"-50", L"-39", L"105037"};
const wchar_t kSystemDefault[] = L"sys_def";

bool IsCandidate(const SoftCatEntry& entry, IVarnolithSoftItem* removed, const SkipCandidateFn& skip)
{
    IVarnolithSoftItem* item = entry.item.Get();
    if (!item || item == removed)
        return false;
    if (entry.category == SOFTCAT_ROGUE || entry.category == SOFTCAT_BUNDLED || IsSoftRogue(item) ||
        IsSoftBundledPromotion(item))
        return false;
    if (!CanSoftBeDefault(item))
        return false;
    return !(skip && skip(entry));
}

} // namespace

atl::CString RepairDefaultProgram(IVarnolithSoftItem* removed, const std::vector<SoftCatEntry>& group,
                                  const SkipCandidateFn& skip, const SetDefaultFn& setDefault)
{
    const atl::CString code = GetSoftClassId(removed);
    if (code.IsEmpty() || !setDefault)
        return atl::CString();
    if (code == kBrowserClass) {
        for (const wchar_t* key : kBrowserFallbacks)
            if (setDefault(key, code.c_str()))
                return atl::CString(key);
        setDefault(kSystemDefault, code.c_str());
        return atl::CString();
    }
    bool classHasPrograms = false;
    for (const SoftCatEntry& entry : group) {
        // An ignored program of another class is no candidate for this one.
        if (!entry.item || !EqualsNoCase(GetSoftClassId(entry.item.Get()).c_str(), code.c_str()))
            continue;
        classHasPrograms = true;
        if (IsCandidate(entry, removed, skip) && setDefault(entry.item->GetKey(), code.c_str()))
            return atl::CString();
    }
    if (classHasPrograms)
        setDefault(kSystemDefault, code.c_str());
    return atl::CString();
}

} // namespace varnolith

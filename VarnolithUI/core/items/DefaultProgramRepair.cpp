#include "core/items/DefaultProgramRepair.h"

#include "core/items/SoftItemProps.h"
#include "core/items/SoftListUtil.h"

namespace varnolith {

namespace {

const wchar_t kBrowserClass[] = L"1";
const wchar_t* const kBrowserFallbacks[] = {L"-50", L"-39", L"105037"};
const wchar_t kSystemDefault[] = L"sys_def";
const wchar_t* const kBrowserFallbackStats = L"&sdb=100923";
const wchar_t* const kBrowserCandidateStats = L"&sdb=105037";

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

const wchar_t* BrowserRepairStats(const atl::CString& taken)
{
    if (taken == kBrowserFallbacks[0] || taken == kBrowserFallbacks[1])
        return kBrowserFallbackStats;
    if (taken == kBrowserFallbacks[2])
        return kBrowserCandidateStats;
    return nullptr;
}

} // namespace varnolith

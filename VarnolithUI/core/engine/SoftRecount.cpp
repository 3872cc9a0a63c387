/*
 * Counts a scan's found entries by category and marks a program to keep in classes that have none
 * yet. The entries are first grouped by class code and the groups sorted; one pass over the found
 * list then counts each entry, changes its category where needed, and corrects the counts when a
 * program is kept. The groups hold copies made before that pass, so category changes on the way do
 * not affect them.
 */
#include "core/engine/SoftRecount.h"

#include "core/items/SoftClassOrder.h"
#include "core/items/SoftItemProps.h"
#include "core/items/SoftListUtil.h"
#include "core/items/UsageGrade.h"
#include "core/store/IgnoreSoftStore.h"

#include <set>

namespace varnolith {

namespace {

// Class codes compare ignoring case, as everywhere else: the groups are
// keyed by the upper-cased code.
struct ClassGroups {
    SoftClassEntryMap groups;           // class code -> copies of its entries
    std::set<atl::CString> keptClasses; // codes with an often used or kept program
    std::vector<atl::CString> codeOf;   // each found entry's class code, upper-cased
};


ClassGroups GroupByClass(const std::vector<SoftCatEntry>& found)
{
    ClassGroups result;
    result.codeOf.reserve(found.size());
    for (const SoftCatEntry& entry : found) {
        // Added even when the code is empty, so that codeOf[i] stays in step with found[i];
        // RecountFound looks the codes up by index.
        result.codeOf.push_back(ClassCodeKey(GetSoftClassId(entry.item.Get()).c_str()));
        const atl::CString& code = result.codeOf.back();
        if (code.IsEmpty())
            continue;
        result.groups[code].push_back(entry);
        if (entry.category == SOFTCAT_OFTEN_USED || entry.category == SOFTCAT_KEPT)
            result.keptClasses.insert(code);
    }
    return result;
}

// TRUE when this entry is the one its class offers to keep.
bool IsOfferedToKeep(const ClassGroups& classes, const atl::CString& code, IVarnolithSoftItem* item,
                     CIgnoreSoftStore& ignore)
{
    // A class offers nothing when it has no code, already holds an often used or kept program, or
    // is known to the ignore store.
    if (code.IsEmpty() || classes.keptClasses.count(code) || ignore.HasClass(code.c_str()))
        return false;
    auto it = classes.groups.find(code);
    if (it == classes.groups.end() || it->second.empty())
        return false;
    // The sort has put the class's choice at the front. In a group of three only the front item is
    // offered; the other two are not tried, even if marking the front one fails.
    return it->second.size() == 1 || it->second.front().item.Get() == item;
}

} // namespace

SoftFoundCounts RecountFound(std::vector<SoftCatEntry>& found, CIgnoreSoftStore& ignore)
{
    SoftFoundCounts counts;
    ClassGroups classes = GroupByClass(found);
    // Without any class code there is nothing to keep per class; the
    // categories are still counted.
    const bool chooseKept = !classes.groups.empty();
    // Has to come before the loop, because IsOfferedToKeep looks at the front of a sorted group.
    if (chooseKept)
        SortClassGroups(classes.groups);
    const INT64 suiteInstalled = GetSuiteInstallTime();

    for (size_t i = 0; i < found.size(); ++i) {
        SoftCatEntry& entry = found[i];
        IVarnolithSoftItem* item = entry.item.Get();
        switch (entry.category) {
        case SOFTCAT_ROGUE:
            ++counts.rogue;
            counts.totalSize += GetSoftSize(item);
            break;
        case SOFTCAT_BUNDLED:
            ++counts.bundled;
            counts.totalSize += GetSoftSize(item);
            break;
        case SOFTCAT_PLUGIN:
            ++counts.plugin;
            counts.totalSize += GetSoftSize(item);
            break;
        case SOFTCAT_RARELY_USED:
        case SOFTCAT_SOMETIMES_USED: {
            // Done before the counting below, so a program regraded here adds nothing to the
            // rarely used count or the total size.
            if (entry.category == SOFTCAT_RARELY_USED && IsSuiteInstalledRecently(item, suiteInstalled))
                entry.category = SOFTCAT_SOMETIMES_USED;
            const bool rarely = entry.category == SOFTCAT_RARELY_USED;
            if (rarely) {
                ++counts.rarelyUsed;
                counts.totalSize += GetSoftSize(item);
            } else {
                ++counts.sometimesUsed;
            }
            if (!chooseKept || !IsOfferedToKeep(classes, classes.codeOf[i], item, ignore))
                break;
            // When the entry cannot be marked, the count made above stands.
            if (!MarkKeptEntry(entry))
                break;
            // Uses the flag taken before the marking, as the category may have changed since. A
            // rarely used program of 300 bytes takes rarelyUsed from 0 to 1 and back to 0, adds
            // 300 to the size and takes it off again, and leaves oftenOrKept one higher.
            if (rarely) {
                --counts.rarelyUsed;
                counts.totalSize -= GetSoftSize(item);
            } else {
                --counts.sometimesUsed;
            }
            ++counts.oftenOrKept;
            break;
        }
        case SOFTCAT_OFTEN_USED:
        case SOFTCAT_KEPT:
            ++counts.oftenOrKept;
            break;
        default:
            break;
        }
    }
    return counts;
}

} // namespace varnolith

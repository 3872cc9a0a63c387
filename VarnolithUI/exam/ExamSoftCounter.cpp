#include "exam/ExamSoftCounter.h"

#include "core/items/SoftItemProps.h"
#include "core/items/SoftListUtil.h"
#include "core/items/SoftNameSort.h"
#include "core/items/UsageGrade.h"
#include "core/store/IgnoreList.h"
#include "exam/ExamClassOrder.h"

#include <utility>

namespace varnolith {

namespace {

IVarnolithSoftItem* ItemOf(const atl::ComPtr<IVarnolithSoftItem>& item)
{
    return item.Get();
}

// What the passes read of one found program, read once.
struct FoundFacts {
    IVarnolithSoftItem* item = nullptr;
    bool rogue = false;
    bool promotion = false;
    bool plugin = false;
    bool examItem = false;
};

} // namespace

void CExamSoftCounter::ResetLists()
{
    m_candidates.clear();
    m_groupFacts.clear();
    m_found.clear();
    m_ignored.clear();
    m_examList.clear();
    m_ignoreKeys = CIgnoreKeySet();
}

void CExamSoftCounter::LoadIgnoreKeys()
{
    m_ignoreKeys = LoadIgnoreKeySet();
}

void CExamSoftCounter::Clear()
{
    ResetLists();
    m_countedKeys.clear();
    m_rogue = m_bundled = m_plugin = m_rarelyUsed = 0;
    m_totalSize = 0;
}

void CExamSoftCounter::AddFoundSoft(IVarnolithSoftItem* item)
{
    if (!item)
        return;
    if (m_ignoreKeys.Contains(item->GetKey()))
        m_ignored.emplace_back(item);
    else
        m_found.emplace_back(item);
    if (IsSoftBundledPromotion(item) || IsSoftRogue(item))
        return;
    const atl::CString code = GetSoftClassId(item);
    if (!code.IsEmpty())
        m_candidates[ClassCodeKey(code.c_str())].emplace_back(item);
}

void CExamSoftCounter::Count(IVarnolithSoftItem* item)
{
    m_totalSize += GetSoftSize(item);
    m_countedKeys.emplace_back(item->GetKey());
}

void CExamSoftCounter::DescribeGroups()
{
    m_groupFacts.clear();
    for (auto& group : m_candidates) {
        ItemList& members = group.second;
        if (members.size() >= 2)
            SortExamClassGroup(members);
        GroupFacts facts;
        facts.size = members.size();
        facts.first = members.empty() ? nullptr : members.front().Get();
        for (const auto& member : members) {
            if (GetSoftUsageClass(member.Get()) == SOFTCAT_OFTEN_USED) {
                facts.hasOftenUsed = true;
                break;
            }
        }
        m_groupFacts.emplace(group.first, facts);
    }
}

int CExamSoftCounter::OnScanFinished()
{
    m_rogue = m_bundled = m_plugin = m_rarelyUsed = 0;
    m_countedKeys.clear();
    m_examList.clear();
    m_totalSize = 0;

    SortBySoftName(m_found, &ItemOf);
    DescribeGroups();

    std::vector<FoundFacts> found;
    found.reserve(m_found.size());
    for (const auto& item : m_found) {
        FoundFacts f;
        f.item = item.Get();
        f.rogue = IsSoftRogue(f.item);
        f.promotion = IsSoftBundledPromotion(f.item);
        f.plugin = IsSoftPlugin(f.item);
        f.examItem = IsSoftExamItem(f.item);
        found.push_back(f);
    }
    // One pass per kind, so the counted keys come kind by kind; each program
    // counts in at most one kind, a health-check finding once more.
    for (const FoundFacts& f : found) {
        if (f.rogue) {
            ++m_rogue;
            Count(f.item);
        }
    }
    for (const FoundFacts& f : found) {
        if (f.promotion && !f.rogue) {
            ++m_bundled;
            Count(f.item);
        }
    }
    for (const FoundFacts& f : found) {
        if (f.plugin && !f.rogue && !f.promotion) {
            ++m_plugin;
            Count(f.item);
        }
    }
    for (const FoundFacts& f : found) {
        if (f.examItem) {
            Count(f.item);
            m_examList.emplace_back(f.item);
        }
    }
    const INT64 suiteInstalled = GetSuiteInstallTime();
    for (const FoundFacts& f : found) {
        if (f.rogue || f.promotion || f.plugin)
            continue;
        SOFTCAT grade = GetSoftUsageClass(f.item);
        if (grade == SOFTCAT_RARELY_USED || grade == SOFTCAT_SOMETIMES_USED)
            GradeFoundSoft(f.item, grade, suiteInstalled);
        if (grade == SOFTCAT_RARELY_USED) {
            ++m_rarelyUsed;
            Count(f.item);
        }
    }
    return m_rarelyUsed;
}

void CExamSoftCounter::GradeFoundSoft(IVarnolithSoftItem* item, SOFTCAT& grade, INT64 suiteInstalled)
{
    if (IsSoftBundledPromotion(item)) {
        grade = SOFTCAT_BUNDLED;
        return;
    }
    if (IsSoftRogue(item)) {
        grade = SOFTCAT_ROGUE;
        return;
    }
    const atl::CString code = GetSoftClassId(item);
    if (code.IsEmpty())
        return;
    if (code == L"22") {
        grade = SOFTCAT_PLUGIN;
        return;
    }
    if (m_ignoreKeys.Contains(item->GetKey())) {
        grade = SOFTCAT_OFTEN_USED;
        return;
    }
    if (grade == SOFTCAT_RARELY_USED && IsSuiteInstalledRecently(item, suiteInstalled))
        grade = SOFTCAT_SOMETIMES_USED;
    // A class of which the user ignored a program keeps nothing more.
    if (HasSoftOfClass(m_ignored, code.c_str()))
        return;
    auto it = m_groupFacts.find(ClassCodeKey(code.c_str()));
    if (it == m_groupFacts.end() || it->second.size == 0)
        return;
    const GroupFacts& group = it->second;
    if (group.size == 1) {
        if (IsSoftKeepable(item))
            KeepOnePerClass(grade);
        return;
    }
    if (group.hasOftenUsed)
        return;
    if (group.first == item && IsSoftKeepable(item))
        KeepOnePerClass(grade);
}

void CExamSoftCounter::KeepOnePerClass(SOFTCAT& grade)
{
    // The one program kept for its class counts as often used.
    grade = SOFTCAT_OFTEN_USED;
}

} // namespace varnolith

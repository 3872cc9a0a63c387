#pragma once
// What the scanner keeps of a scan and counts at its end: rogue,
// bundle-installed promotions, plug-ins and rarely used programs, with
// their sizes and keys. No lock: used by one thread at a time (the
// scanner's thread, or the engine's during an examination).
#include "VarnolithEng.h"
#include "atl/CString.h"
#include "atl/ComPtr.h"
#include "core/items/SoftCatEntry.h"
#include "core/store/IgnoreKeySet.h"

#include <map>
#include <vector>

namespace varnolith {

class CExamSoftCounter {
public:
    using ItemList = std::vector<atl::ComPtr<IVarnolithSoftItem>>;

    CExamSoftCounter() = default;
    CExamSoftCounter(const CExamSoftCounter&) = delete;
    CExamSoftCounter& operator=(const CExamSoftCounter&) = delete;

    // Every list emptied; the ignore keys read again from Varnolith.ini.
    void ResetLists();
    void LoadIgnoreKeys();
    // Every list and count emptied, also the counts of the last scan.
    void Clear();

    // A program the scan reported (not an unsupported one).
    void AddFoundSoft(IVarnolithSoftItem* item);
    // Counts what the scan found; returns the rarely used count.
    int OnScanFinished();

    int RogueCount() const { return m_rogue; }
    int BundledCount() const { return m_bundled; }
    int PluginCount() const { return m_plugin; }
    int RarelyUsedCount() const { return m_rarelyUsed; }
    int FoundCount() const { return m_rogue + m_bundled + m_plugin + m_rarelyUsed; }
    ULONGLONG TotalSize() const { return m_totalSize; }
    const std::vector<atl::CString>& CountedKeys() const { return m_countedKeys; }
    const ItemList& ExamItems() const { return m_examList; }

private:
    struct GroupFacts {
        size_t size = 0;
        IVarnolithSoftItem* first = nullptr;
        bool hasOftenUsed = false;
    };

    void Count(IVarnolithSoftItem* item);
    void GradeFoundSoft(IVarnolithSoftItem* item, SOFTCAT& grade, INT64 suiteInstalled);
    static void KeepOnePerClass(SOFTCAT& grade);
    void DescribeGroups();

    // Class code (upper-cased: the codes compare ignoring case) -> every
    // found or ignored program of the class that is neither rogue nor a
    // bundle-installed promotion.
    std::map<atl::CString, ItemList> m_candidates;
    std::map<atl::CString, GroupFacts> m_groupFacts;
    ItemList m_found;
    ItemList m_ignored;
    ItemList m_examList;
    std::vector<atl::CString> m_countedKeys;
    int m_rogue = 0;
    int m_bundled = 0;
    int m_plugin = 0;
    int m_rarelyUsed = 0;
    ULONGLONG m_totalSize = 0;
    CIgnoreKeySet m_ignoreKeys;
};

} // namespace varnolith

#pragma once
// One clean as both faces run it: the programs handed to the engine, their
// keys and the array of key texts the engine reads, each program's outcome
// as it is booked, the tally of the result line, the span and the end.
#include "VarnolithEng.h"
#include "atl/CString.h"
#include "atl/ComPtr.h"

#include <vector>

namespace varnolith {

// What one reported outcome means: the engine says it failed or not; a
// program no longer installed is gone either way, and a gone program is
// history.
struct CleanOutcome {
    bool failed;
    bool gone;
};
CleanOutcome CleanOutcomeOf(IVarnolithSoftItem* item);

class CCleanRun {
public:
    using ItemList = std::vector<atl::ComPtr<IVarnolithSoftItem>>;

    // A new run over the items (null ones left out): every key (empty for a
    // program without one), no outcome, nothing tallied, neither running
    // nor finished. The key array lives until the next Begin.
    void Begin(const ItemList& items);
    // Lets the programs and their outcomes go (the engine is going).
    void ReleaseItems();
    // Whether any run has begun.
    bool WasBegun() const { return m_begun; }

    const ItemList& Items() const { return m_items; }
    const std::vector<atl::CString>& Keys() const { return m_keys; }
    const std::vector<const wchar_t*>& KeyArray() const { return m_keyArray; }
    size_t Count() const { return m_items.size(); }
    // Whether key, ignoring case, is one of the run's.
    bool HoldsKey(const wchar_t* key) const;

    // The position of the program a report names (its key, or the item
    // itself when it has none) that has no outcome yet; -1 when none.
    int FindOpenEntry(IVarnolithSoftItem* reported) const;
    // The item becomes the outcome of that position; a removed one is tallied
    // with its positive freed size.
    void Book(int entry, IVarnolithSoftItem* item);
    // The outcome of a position, null until booked.
    IVarnolithSoftItem* OutcomeAt(size_t index) const;
    // Booked and not failed.
    bool IsRemovedAt(size_t index) const;
    // Outcomes booked since Begin.
    int BookedCount() const { return m_booked; }
    // The first position without an outcome (Count() when none).
    size_t FirstOpenEntry() const;

    // The tally of the result line: programs removed and their bytes.
    void TallyRemoved(ULONGLONG bytes);
    int RemovedCount() const { return m_removed; }
    ULONGLONG RemovedBytes() const { return m_bytes; }

    // The engine was handed the keys / its end came, once.
    void MarkRunning() { m_running = true; }
    bool IsRunning() const { return m_running; }
    bool TakeEnd();
    // The span: from the tick the clean began to the tick it finished.
    void MarkStart(DWORD tick) { m_startTick = tick; }
    void MarkFinished(DWORD tick);
    bool IsFinished() const { return m_finished; }
    void ClearFinished() { m_finished = false; }
    // Whole seconds of the span, at least 1 (unsigned: a tick count that
    // wrapped still gives it).
    int Seconds() const;

private:
    ItemList m_items;
    std::vector<atl::CString> m_keys;
    std::vector<const wchar_t*> m_keyArray;
    ItemList m_outcomes;
    int m_booked = 0;
    int m_removed = 0;
    ULONGLONG m_bytes = 0;
    bool m_begun = false;
    bool m_running = false;
    bool m_finished = false;
    DWORD m_startTick = 0;
    DWORD m_endTick = 0;
};

} // namespace varnolith

#pragma once
// A client of the cleanup engine for owners that want lists and counts
// rather than a stream of events (the reminder window, the software-list
// service). It loads its own engine, is itself the engine's callback, keeps
// what a scan found, and tells its owner window of each event with
// SendMessage once its lists are up to date, so the engine's thread waits
// for the window's. The message is a doorbell: the window takes the event
// from the proxy's own record while it handles it, and a message the proxy
// did not send finds no record.
#include "VarnolithEng.h"
#include "atl/ComPtr.h"
#include "atl/CritSec.h"
#include "atl/UniqueHandle.h"
#include "core/engine/SoftListCallback.h"

#include <atomic>
#include <deque>
#include <vector>

namespace varnolith {

// Made with `new` into an owning ComPtr; the engine holds a reference of its
// own between Init and Uninit. The owner calls UnloadEngine before it lets
// go of its reference.
class CSoftEngProxy : public CSoftListCallback {
public:
    CSoftEngProxy() = default;

    // Loads the engine once; TRUE while it is loaded. The notify window
    // (may be null) is taken only when not loaded yet, even when loading
    // fails. A refused engine library that exists ends the process.
    BOOL LoadEngine(HWND notify);
    // No message after the first step; then the engine is stopped and
    // uninitialised, the lists let go, and only then the engine's code.
    // A later LoadEngine loads anew.
    void UnloadEngine();
    BOOL IsLoaded() const { return m_loaded; }

    // Synchronous: the events have run when these return. TRUE when an
    // engine is held and it did not fail.
    BOOL Scan();
    BOOL MarkKeys(const wchar_t* const* keys, int count);
    // TRUE when the engine made the program its class's default (S_OK).
    BOOL SetDefaultProgram(const wchar_t* key, const wchar_t* classId);

    // In the owner window's handler of a proxy message: the event the proxy
    // is sending it under that message number (the oldest not yet taken),
    // taken once. FALSE when the proxy sends no such event: the message was
    // made up by someone else.
    BOOL TakeDelivery(UINT message, SoftEngDelivery& delivery);

    // For the owner's own commands (cleaning, the home-page choice); null
    // when not loaded.
    IVarnolithEngine* Engine() const { return m_engine.Get(); }

    void GetFoundItems(std::vector<SoftCatEntry>& entries) { m_lists.GetFoundItems(entries); }
    void GetItemsOfClass(const wchar_t* classId, std::vector<SoftCatEntry>& entries)
    {
        m_lists.GetItemsOfClass(classId, entries);
    }
    void GetItemsByKeys(const std::vector<atl::CString>& keys, std::vector<SoftCatEntry>& entries)
    {
        m_lists.GetItemsByKeys(keys, entries);
    }
    int GetFoundCount() { return m_lists.GetFoundCount(); }
    ULONGLONG GetTotalSize() { return m_lists.GetTotalSize(); }
    SoftFoundCounts GetCounts() { return m_lists.GetCounts(); }
    // Every found entry (categories 0 to 6) and every failing one, in order.
    std::vector<SoftCatEntry> GetFoundList() { return m_lists.GetFoundList(); }
    std::vector<SoftCatEntry> GetFailingList() { return m_lists.GetFailingList(); }
    CIgnoreSoftStore& IgnoreStore() { return m_lists.IgnoreStore(); }
    CCleanFailStore& CleanFailStore() { return m_lists.CleanFailStore(); }

protected:
    ~CSoftEngProxy() override;

private:
    void Notify(SoftEngDelivery event) override;
    BOOL Execute(int command, INT64 p1, INT64 p2);

    BOOL m_loaded = FALSE;
    atl::UniqueModule m_module;
    std::atomic<HWND> m_notify{nullptr};
    atl::ComPtr<IVarnolithEngine> m_engine;

    // The events whose messages are being sent; an engine thread each.
    struct PendingDelivery {
        ULONG serial = 0;
        bool taken = false;
        SoftEngDelivery event;
    };
    atl::CritSec m_deliveryLock;
    std::deque<PendingDelivery> m_deliveries;
    ULONG m_lastSerial = 0;
};

} // namespace varnolith

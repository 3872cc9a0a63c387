#pragma once
// A client of the engine stand-in for its tests: the engine module loaded
// from the suite folder, and a callback that records every event with the
// thread it came on.
#include "EngineStandin.h"
#include "SuiteTest.h"
#include "VarnolithEng.h"
#include "atl/ComObject.h"
#include "atl/ComPtr.h"
#include "atl/CritSec.h"

#include <functional>
#include <string>
#include <vector>

namespace vntest {

struct EngineEvent {
    std::wstring name; // "OnBegin", "OnSoftItem", "OnEnd", "OnStatusText", "OnError"
    int op = 0;
    INT64 p1 = 0;
    int code = 0;
    std::wstring text; // item key, status text, or the removed key
    DWORD threadId = 0;
    atl::ComPtr<IVarnolithSoftItem> item;
};

class RecordingCallback : public atl::ComObject<IVarnolithEngCallback> {
public:
    RecordingCallback();
    ~RecordingCallback() override;

    // Runs inside every event, on the engine's thread, after it is recorded.
    std::function<void(const EngineEvent&)> onEvent;

    std::vector<EngineEvent> Events();
    // Waits (pumping sent messages) until an OnEnd of `op` or an OnError came.
    bool WaitForEnd(int op, DWORD ms = 10000);
    DWORD ReleasedOnThread() const { return m_releasedOn; }

    HRESULT STDMETHODCALLTYPE OnBegin(int op, INT64 p1, INT64 p2) override;
    HRESULT STDMETHODCALLTYPE OnSoftItem(int op, IVarnolithSoftItem* item) override;
    HRESULT STDMETHODCALLTYPE OnEnd(int op, INT64 p1, INT64 p2) override;
    HRESULT STDMETHODCALLTYPE OnStatusText(int op, const wchar_t* text) override;
    HRESULT STDMETHODCALLTYPE OnError(int op, int code, INT64 p) override;
    HRESULT STDMETHODCALLTYPE OnNotify(UINT, UINT, UINT) override { return 0; }
    STDMETHODIMP_(ULONG) Release() override;

private:
    void Record(EngineEvent e);

    atl::CritSec m_cs;
    std::vector<EngineEvent> m_events;
    HANDLE m_changed;
    DWORD m_releasedOn = 0;
};

// The names of the events in order, with their op: "OnBegin:100", ...
std::vector<std::wstring> EventNames(const std::vector<EngineEvent>& events);

class EngineModule {
public:
    explicit EngineModule(const std::wstring& path = EnginePath());
    explicit operator bool() const { return m_module && m_create; }
    HRESULT Create(REFIID iid, void** out) const { return m_create(iid, out); }
    template <class I>
    atl::ComPtr<I> Make(REFIID iid) const
    {
        atl::ComPtr<I> p;
        Create(iid, p.PutVoid());
        return p;
    }

private:
    LoadedModule m_module;
    PFN_VarnolithEngCreateInterface m_create = nullptr;
};

// The items one synchronous scan of the current catalogue reports, kept
// with the engine module whose code they run.
class ScannedItems {
public:
    ScannedItems();
    ~ScannedItems();
    ScannedItems(const ScannedItems&) = delete;
    ScannedItems& operator=(const ScannedItems&) = delete;

    const std::vector<atl::ComPtr<IVarnolithSoftItem>>& All() const { return m_items; }
    // The item of a key, or null.
    IVarnolithSoftItem* operator[](const wchar_t* key) const;

private:
    EngineModule m_module;
    std::vector<atl::ComPtr<IVarnolithSoftItem>> m_items;
};

// Ends the process when a test that could deadlock does not finish in time.
class Watchdog {
public:
    explicit Watchdog(DWORD ms);
    ~Watchdog();

private:
    static DWORD WINAPI Proc(void* self);
    HANDLE m_done;
    HANDLE m_thread;
    DWORD m_ms;
};

} // namespace vntest

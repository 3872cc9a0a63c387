#pragma once
// What the three engine interfaces share: the callback, the programs, the
// runs (a scan, a clean, an examination) and the scripted behaviour.
//
// A run in asynchronous mode is a worker thread; in synchronous mode it runs
// on the calling thread before the call returns. No lock is held while the
// callback is called, so the caller may call back into the engine from any
// event (Control, Stop, StopScan). Every wait for a worker dispatches sent
// messages, because the worker may be blocked in SendMessage to the waiting
// thread. A stopped run sends no further event.
#include "CallLog.h"
#include "Catalog.h"
#include "SoftItem.h"
#include "VarnolithEng.h"
#include "atl/ComPtr.h"
#include "atl/CritSec.h"
#include "atl/UniqueHandle.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

enum class RunKind { Init, Scan, Clean };

class EngineCore : public std::enable_shared_from_this<EngineCore> {
public:
    EngineCore(std::wstring name, const Catalog& catalog);
    ~EngineCore();
    EngineCore(const EngineCore&) = delete;
    EngineCore& operator=(const EngineCore&) = delete;

    // "main#1", "exam#2", ...: the object column of the call log.
    const std::wstring& Name() const { return m_name; }
    const EngineScript& Script() const { return m_catalog.script; }

    HRESULT Init(IVarnolithEngCallback* callback);
    // Stops and waits for every run, then lets the callback go on the
    // calling thread. No event follows.
    void Uninit();
    // Stops runs of the kind (every kind when null) and waits for their workers.
    void Stop(const RunKind* kind);

    // op 100 events; an examination writes `examDone` to the caller's flag
    // once the scan has ended.
    HRESULT Scan(int mode, volatile LONG* doneFlag);
    HRESULT Clean(std::vector<std::wstring> keys, int mode);
    HRESULT SetDefault(const wchar_t* key) const;

    // The key texts of a key array as the library passes it.
    static bool ReadKeys(INT64 array, INT64 count, std::vector<std::wstring>& keys, std::wstring& logText);

private:
    struct Run {
        RunKind kind;
        std::atomic<bool> cancelled{false};
        atl::UniqueHandleNull thread; // null for a run on the caller's thread
        DWORD threadId = 0;
        explicit Run(RunKind k) : kind(k) {}
    };
    using Body = std::function<void(Run&)>;
    struct WorkerStart;

    HRESULT Start(RunKind kind, int mode, Body body);
    static DWORD WINAPI WorkerProc(void* param);
    void Finish(const std::shared_ptr<Run>& run);
    void WaitFor(const std::vector<std::shared_ptr<Run>>& runs);
    static void PumpingWait(HANDLE handle);

    // Calls the callback unless the run was stopped; false: stop the run.
    // Waits ms, in short steps so a stop is seen; false once stopped.
    bool PauseUnlessCancelled(Run& run, DWORD ms);
    // Waits at a hold point of the script until its event is set; false
    // when the run was stopped meanwhile.
    bool HoldUnlessCancelled(Run& run, const wchar_t* point);
    bool Deliver(Run& run, const wchar_t* event, const LogArgs& args,
                 const std::function<void(IVarnolithEngCallback*)>& call);
    void RunScan(Run& run, volatile LONG* doneFlag);
    void RunClean(Run& run, const std::vector<std::wstring>& keys);
    atl::ComPtr<CSoftItem> FindItem(const std::wstring& key);

    const std::wstring m_name;
    const Catalog m_catalog;
    std::vector<atl::ComPtr<CSoftItem>> m_items; // fixed after construction

    atl::CritSec m_cs; // the fields below
    atl::ComPtr<IVarnolithEngCallback> m_callback;
    std::vector<std::shared_ptr<Run>> m_runs;
    std::vector<atl::ComPtr<CSoftItem>> m_extraItems; // clean keys the catalogue lacks
};

} // namespace eng

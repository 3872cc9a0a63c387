#pragma once
// The cleanup engine as one owner (the main page, the scanner) drives it:
// the engine library loaded through the trust gate, the engine objects,
// and the bridge that brings the engine's events to the owner's handler.
// Made, loaded, unloaded and destroyed on the owner's thread, which must
// run a message loop for the events that come through the window.
#include "VarnolithEng.h"
#include "atl/CString.h"
#include "atl/ComPtr.h"
#include "atl/CritSec.h"
#include "atl/UniqueHandle.h"
#include "core/engine/VarnolithHandler.h"

#include <atomic>
#include <functional>

namespace varnolith {

class CVarnolithEngCallBack;

class CSoftEngHolder {
public:
    explicit CSoftEngHolder(IVarnolithHandler* handler);
    // Unloads (UnloadEngine): an owner that keeps items unloads first, with
    // the hook that drops them.
    ~CSoftEngHolder();
    CSoftEngHolder(const CSoftEngHolder&) = delete;
    CSoftEngHolder& operator=(const CSoftEngHolder&) = delete;

    // TRUE once the main (examination) engine is loaded and initialised;
    // a failed load leaves the holder as it was, and may be tried again.
    BOOL LoadEngine();
    BOOL LoadExamEngine();

    // Stops every engine of the holder and lets it go: no event reaches the
    // handler after the first step. releaseItems runs once the engines have
    // stopped and before their library is freed: the owner drops the items
    // it holds there. TRUE when the main engine's Uninit succeeded; FALSE
    // when the main engine was not ready.
    BOOL UnloadEngine(const std::function<void()>& releaseItems = {});

    IVarnolithEngine* Engine() const { return m_engine.Get(); }
    IVarnolithExamEngine* ExamEngine() const { return m_examEngine.Get(); }
    IVarnolithEngCallback* Bridge() const;
    BOOL IsReady() const { return m_ready; }
    BOOL IsExamReady() const { return m_examReady; }
    // The hidden message window of the bridge.
    HWND MessageWindow() const;
    // Drops the events posted to the window and not yet handled: those of
    // a run the owner stopped and no longer wants.
    void DropPendingEvents();

    // Set when an operation begins, cleared when a scan or clean ends;
    // written from engine threads.
    BOOL IsBusy() const { return m_busy.load() ? TRUE : FALSE; }
    void SetBusy(BOOL busy) { m_busy.store(busy != FALSE); }

    // Set by the owner before each command: events are called directly on
    // the engine's thread instead of through the window.
    BOOL IsDirect() const { return m_direct.load() ? TRUE : FALSE; }
    void SetDirect(BOOL direct) { m_direct.store(direct != FALSE); }

    // The engine's latest status text, emptied when an operation ends.
    atl::CString GetStatusText() const;
    void SetStatusText(const wchar_t* text);

private:
    template <class EngineApi>
    BOOL Load(REFIID iid, atl::ComPtr<EngineApi>& engine, atl::UniqueModule& module);

    atl::ComPtr<IVarnolithEngine> m_engine;
    atl::ComPtr<IVarnolithExamEngine> m_examEngine;
    atl::ComPtr<CVarnolithEngCallBack> m_bridge;
    IVarnolithHandler* m_handler;
    BOOL m_ready = FALSE;
    BOOL m_examReady = FALSE;
    std::atomic<bool> m_busy{false};
    // One load of the library per engine, so each is freed after its engine.
    atl::UniqueModule m_engineModule;
    atl::UniqueModule m_examModule;
    std::atomic<bool> m_direct{false};
    mutable atl::CritSec m_statusCs;
    atl::CString m_statusText;
};

} // namespace varnolith

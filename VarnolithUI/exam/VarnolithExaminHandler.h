#pragma once
// The scanner behind CreateVarnolithScanner: other parts of the suite count
// the software worth cleaning without a window. It drives the engine
// through a holder of its own, whose handler it is.
#include "IVarnolithScanner.h"
#include "core/engine/VarnolithHandler.h"
#include "exam/ExamSoftCounter.h"

#include <atomic>
#include <memory>

namespace varnolith {

class CSoftEngHolder;

class CVarnolithExaminHandler final : public IVarnolithHandler, public IVarnolithScanner {
public:
    // Makes the holder and its message window: on the thread that will run
    // the scans (and pump their messages).
    CVarnolithExaminHandler();
    CVarnolithExaminHandler(const CVarnolithExaminHandler&) = delete;
    CVarnolithExaminHandler& operator=(const CVarnolithExaminHandler&) = delete;

    // IVarnolithScanner. Nothing thrown leaves them.
    int VN_METHOD Start(int* result, BOOL exam) override;
    int VN_METHOD StopExamine() override;
    HRESULT VN_METHOD GetInfo(int kind, VARIANT* value) override;
    HRESULT VN_METHOD Stop(int op, int reserved) override;
    HRESULT VN_METHOD SetCallback(ScanCompleteCallback callback) override;
    int VN_METHOD Release() override;

    // IVarnolithHandler: on the scanner's thread, or on the engine's during
    // an examination.
    void OnSoftItem(int op, IVarnolithSoftItem* item) override;
    void OnBegin(int, INT64) override {}
    void OnEnd(int op, LPARAM value) override;
    void OnError(int, LPARAM) override {}
    void OnStatus(int) override {}
    void OnOuterMessage(UINT, WPARAM, LPARAM) override {}

private:
    ~CVarnolithExaminHandler();
    // A scan or examination still under way is stopped, and what it left
    // in the message queue dropped, so the next one counts alone.
    void AbandonRunningScan();
    int StartScan();
    int StartExamine(int* result);

    std::unique_ptr<CSoftEngHolder> m_holder;
    CExamSoftCounter m_counter;
    BOOL m_mainLoaded = FALSE;
    BOOL m_examLoaded = FALSE;
    std::atomic<ScanCompleteCallback> m_callback{nullptr};
    std::atomic<bool> m_scanRunning{false};
    std::atomic<bool> m_examRunning{false};
    // What the examination engine writes when the caller gave no result.
    volatile int m_examDone = 0;
};

// A new scanner as IVarnolithScanner; null when memory runs out.
IVarnolithScanner* CreateVarnolithExaminHandler() noexcept;

} // namespace varnolith

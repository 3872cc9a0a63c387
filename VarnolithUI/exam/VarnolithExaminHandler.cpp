#include "exam/VarnolithExaminHandler.h"

#include "atl/BStr.h"
#include "atl/CString.h"
#include "atl/NoThrow.h"
#include "core/engine/EngineValue.h"
#include "core/engine/SoftEngHolder.h"

#include <new>

namespace varnolith {

namespace {

// GetInfo kind 4 answers this in the value's data word.
const int kInfoKind4 = 4;
const LONG kInfoKind4Value = 2;

HRESULT PutText(VARIANT* value, const atl::CString& text)
{
    BSTR copy = ::SysAllocStringLen(text.c_str(), static_cast<UINT>(text.size()));
    if (!copy)
        return E_OUTOFMEMORY;
    value->vt = VT_BSTR;
    value->bstrVal = copy;
    return S_OK;
}

} // namespace

IVarnolithScanner* CreateVarnolithExaminHandler() noexcept
{
    IVarnolithScanner* scanner = nullptr;
    atl::NoThrow([&] { scanner = new CVarnolithExaminHandler; });
    return scanner;
}

CVarnolithExaminHandler::CVarnolithExaminHandler() : m_holder(std::make_unique<CSoftEngHolder>(this)) {}

CVarnolithExaminHandler::~CVarnolithExaminHandler()
{
    // The items go before the engine's code does.
    m_holder->UnloadEngine([this] { m_counter.Clear(); });
}

int CVarnolithExaminHandler::Release()
{
    delete this; // the destructor throws nothing
    return 0;
}

void CVarnolithExaminHandler::AbandonRunningScan()
{
    if (m_scanRunning.exchange(false)) {
        if (IVarnolithEngine* engine = m_holder->Engine())
            engine->StopScan();
        // The stopped scan's events already posted would mix with the next.
        m_holder->DropPendingEvents();
    }
    if (m_examRunning.exchange(false)) {
        if (IVarnolithExamEngine* engine = m_holder->ExamEngine())
            engine->StopExamine();
    }
}

int CVarnolithExaminHandler::Start(int* result, BOOL exam)
{
    int answer = 1; // what the caller hears when the scan could not start
    atl::NoThrow([&] {
        AbandonRunningScan();
        m_counter.ResetLists();
        m_counter.LoadIgnoreKeys();
        answer = exam ? StartExamine(result) : StartScan();
    });
    return answer;
}

int CVarnolithExaminHandler::StartExamine(int* result)
{
    if (!m_examLoaded)
        m_examLoaded = m_holder->LoadExamEngine();
    if (!m_examLoaded)
        return 1;
    IVarnolithExamEngine* engine = m_holder->ExamEngine();
    if (!engine)
        return 0;
    // Its events come on the engine's thread, straight to this object. The
    // engine needs somewhere to report the end: a caller without a result
    // gets ours, never a write through its null pointer.
    m_holder->SetDirect(TRUE);
    volatile int* done = result ? result : &m_examDone;
    *done = 0;
    m_examRunning = true;
    engine->Examine(AsEngineValue(const_cast<int*>(done)), 0);
    return 0;
}

int CVarnolithExaminHandler::StartScan()
{
    if (!m_mainLoaded)
        m_mainLoaded = m_holder->LoadEngine();
    if (!m_mainLoaded)
        return 1;
    IVarnolithEngine* engine = m_holder->Engine();
    if (!engine)
        return 0;
    // Its events come through the message window, on this thread.
    m_holder->SetDirect(FALSE);
    m_scanRunning = true;
    engine->Execute(ENG_CMD_SCAN, 0, 0, ENG_MODE_ASYNC);
    return 0;
}

int CVarnolithExaminHandler::StopExamine()
{
    atl::NoThrow([&] {
        if (IVarnolithExamEngine* engine = m_holder->ExamEngine())
            engine->StopExamine();
    });
    return 0;
}

HRESULT CVarnolithExaminHandler::GetInfo(int kind, VARIANT* value)
{
    if (!value)
        return E_POINTER;
    return atl::NoThrowResult([&]() -> HRESULT {
        switch (kind) {
        case SCANINFO_TOTAL_SIZE:
            return PutText(value, atl::FormatString(L"%I64d", static_cast<INT64>(m_counter.TotalSize())));
        case SCANINFO_FOUND_COUNT:
            value->vt = VT_INT;
            value->intVal = m_counter.FoundCount();
            return S_OK;
        case kInfoKind4:
            value->lVal = kInfoKind4Value;
            return S_OK;
        case SCANINFO_KEYS: {
            atl::CString keys;
            for (const atl::CString& key : m_counter.CountedKeys()) {
                keys += key;
                keys += L'|';
            }
            return PutText(value, keys);
        }
        default:
            return E_NOTIMPL;
        }
    });
}

HRESULT CVarnolithExaminHandler::Stop(int op, int)
{
    if (op != ENG_OP_SCAN)
        return E_NOTIMPL;
    atl::NoThrow([&] {
        if (m_mainLoaded) {
            if (IVarnolithEngine* engine = m_holder->Engine())
                engine->StopScan();
        }
    });
    return S_OK;
}

HRESULT CVarnolithExaminHandler::SetCallback(ScanCompleteCallback callback)
{
    m_callback.store(callback);
    return S_OK;
}

void CVarnolithExaminHandler::OnSoftItem(int op, IVarnolithSoftItem* item)
{
    if (op != ENG_OP_SCAN || !item)
        return;
    atl::NoThrow([&] {
        if (item->GetKind() != SOFTKIND_UNSUPPORTED)
            m_counter.AddFoundSoft(item);
    });
}

void CVarnolithExaminHandler::OnEnd(int op, LPARAM)
{
    if (op != ENG_OP_SCAN)
        return;
    m_scanRunning = false;
    m_examRunning = false;
    int rarelyUsed = 0;
    atl::NoThrow([&] { rarelyUsed = m_counter.OnScanFinished(); });
    // The caller may release the scanner inside its callback: nothing of
    // this object is touched after it.
    if (ScanCompleteCallback callback = m_callback.load())
        callback(rarelyUsed);
}

} // namespace varnolith

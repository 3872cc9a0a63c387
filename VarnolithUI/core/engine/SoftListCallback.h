#pragma once
// The engine callback of the engine proxies: files each event of a scan or a
// clean into a CSoftFoundLists and then lets the proxy tell its owner. The
// proxies differ only in what they do after an event and at a scan's begin.
#include "VarnolithEng.h"
#include "atl/ComObject.h"
#include "atl/ComPtr.h"
#include "core/engine/SoftFoundLists.h"

namespace varnolith {

// What a proxy tells its owner window of. Each message is a doorbell with
// wParam and lParam 0: the window can be found and sent to by any process,
// so what the event carries (its operation, error code, item) stays in the
// proxy's record of it, which the window takes while it handles the
// message (CSoftEngProxy::TakeDelivery).
enum : UINT {
    WM_SOFTENG_SCAN_BEGIN  = 7024,
    WM_SOFTENG_CLEAN_BEGIN = 7025,
    WM_SOFTENG_SCAN_END    = 7026, // the counts and the name order are made
    WM_SOFTENG_CLEAN_END   = 7027,
    WM_SOFTENG_ERROR       = 7028,
    WM_SOFTENG_ITEM_FOUND  = 7029,
    WM_SOFTENG_ITEM_STATE  = 7030, // a failure is already recorded
};

// One event as the proxy files it for its owner.
struct SoftEngDelivery {
    UINT message = 0;
    int op = 0;
    int code = 0;                          // 7028
    atl::ComPtr<IVarnolithSoftItem> item;  // 7029 and 7030
};

class CSoftListCallback : public atl::ComObject<IVarnolithEngCallback> {
public:
    // Engine events, on the engine's threads (the caller's for a synchronous
    // command). Nothing thrown leaves them.
    HRESULT STDMETHODCALLTYPE OnBegin(int op, INT64 value1, INT64 value2) override;
    HRESULT STDMETHODCALLTYPE OnSoftItem(int op, IVarnolithSoftItem* item) override;
    HRESULT STDMETHODCALLTYPE OnEnd(int op, INT64 value1, INT64 value2) override;
    HRESULT STDMETHODCALLTYPE OnStatusText(int, const wchar_t*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnError(int op, int code, INT64 value) override;
    HRESULT STDMETHODCALLTYPE OnNotify(UINT, UINT, UINT) override { return 0; }

protected:
    CSoftFoundLists m_lists;

private:
    // A scan begins: the lists start again.
    virtual void OnScanBegin() { m_lists.BeginScan(); }
    // After the lists took the event in; never under their lock.
    virtual void Notify(SoftEngDelivery) {}
};

} // namespace varnolith

#include "core/engine/SoftListCallback.h"

#include "atl/NoThrow.h"

namespace varnolith {

HRESULT CSoftListCallback::OnBegin(int op, INT64, INT64)
{
    atl::NoThrow([&] {
        if (op == ENG_OP_SCAN) {
            OnScanBegin();
            Notify(WM_SOFTENG_SCAN_BEGIN, 0, 0);
        } else if (op == ENG_OP_CLEAN) {
            Notify(WM_SOFTENG_CLEAN_BEGIN, 0, 0);
        }
    });
    return S_OK;
}

HRESULT CSoftListCallback::OnSoftItem(int op, IVarnolithSoftItem* item)
{
    atl::NoThrow([&] {
        if (op == ENG_OP_SCAN) {
            if (item && item->GetKind() == SOFTKIND_NORMAL)
                m_lists.AddFoundSoft(item);
            Notify(WM_SOFTENG_ITEM_FOUND, reinterpret_cast<WPARAM>(item), 0);
        } else if (op == ENG_OP_ITEM_DONE) {
            m_lists.OnCleanDone(item);
            Notify(WM_SOFTENG_ITEM_STATE, reinterpret_cast<WPARAM>(item), 0);
        }
    });
    return S_OK;
}

HRESULT CSoftListCallback::OnEnd(int op, INT64, INT64)
{
    atl::NoThrow([&] {
        if (op == ENG_OP_SCAN) {
            m_lists.FinishScan();
            Notify(WM_SOFTENG_SCAN_END, 0, 0);
        } else if (op == ENG_OP_CLEAN) {
            Notify(WM_SOFTENG_CLEAN_END, 0, 0);
        }
    });
    return S_OK;
}

HRESULT CSoftListCallback::OnError(int op, int code, INT64)
{
    atl::NoThrow([&] { Notify(WM_SOFTENG_ERROR, static_cast<WPARAM>(op), static_cast<LPARAM>(code)); });
    return S_OK;
}

} // namespace varnolith

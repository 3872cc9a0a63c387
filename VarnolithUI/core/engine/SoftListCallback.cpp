/*
 * Turns engine callbacks into list updates and then into a notification with the matching message
 * number. The lists are updated first, so an owner that reads them on being told sees the event's
 * effect. Begin, item and end events of operations other than those tested are ignored, and the
 * engine gets S_OK whatever happens inside.
 */
#include "core/engine/SoftListCallback.h"

#include "atl/NoThrow.h"

namespace varnolith {

namespace {

SoftEngDelivery Event(UINT message, int op, int code = 0, IVarnolithSoftItem* item = nullptr)
{
    SoftEngDelivery event;
    event.message = message;
    event.op = op;
    event.code = code;
    event.item = item;
    return event;
}

} // namespace

HRESULT CSoftListCallback::OnBegin(int op, INT64, INT64)
{
    atl::NoThrow([&] {
        if (op == ENG_OP_SCAN) {
            OnScanBegin();
            Notify(Event(WM_SOFTENG_SCAN_BEGIN, op));
        } else if (op == ENG_OP_CLEAN) {
            Notify(Event(WM_SOFTENG_CLEAN_BEGIN, op));
        }
    });
    return S_OK;
}

HRESULT CSoftListCallback::OnSoftItem(int op, IVarnolithSoftItem* item)
{
    atl::NoThrow([&] {
        if (op == ENG_OP_SCAN) {
            // Only normal programs enter the lists, but the owner is told of each scanned item, so
            // there can be more item messages than entries.
            if (item && item->GetKind() == SOFTKIND_NORMAL)
                m_lists.AddFoundSoft(item);
            Notify(Event(WM_SOFTENG_ITEM_FOUND, op, 0, item));
        } else if (op == ENG_OP_ITEM_DONE) {
            m_lists.OnCleanDone(item);
            Notify(Event(WM_SOFTENG_ITEM_STATE, op, 0, item));
        }
    });
    return S_OK;
}

HRESULT CSoftListCallback::OnEnd(int op, INT64, INT64)
{
    atl::NoThrow([&] {
        if (op == ENG_OP_SCAN) {
            m_lists.FinishScan();
            Notify(Event(WM_SOFTENG_SCAN_END, op));
        } else if (op == ENG_OP_CLEAN) {
            Notify(Event(WM_SOFTENG_CLEAN_END, op));
        }
    });
    return S_OK;
}

HRESULT CSoftListCallback::OnError(int op, int code, INT64)
{
    atl::NoThrow([&] { Notify(Event(WM_SOFTENG_ERROR, op, code)); });
    return S_OK;
}

} // namespace varnolith

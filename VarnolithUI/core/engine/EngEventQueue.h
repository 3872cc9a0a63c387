#pragma once
// The payloads of the engine events that the bridge posts to its message
// window. The window can be found and posted to by any process, so a
// message carries nothing the window trusts: each post has its record
// here, and the window takes the record that belongs to the message it
// got, or ignores the message. Records leave in the order they came.
#include "VarnolithEng.h"
#include "atl/CString.h"
#include "atl/ComPtr.h"
#include "atl/CritSec.h"
#include "core/engine/VarnolithHandler.h"

#include <windows.h>

#include <deque>

namespace varnolith {

// The bridge's messages to its window.
enum : UINT {
    WM_ENGCB_BEGIN    = 4024,
    WM_ENGCB_SOFTITEM = 4025,
    WM_ENGCB_END      = 4026,
    WM_ENGCB_ERROR    = 4027,
    WM_ENGCB_STATUS   = 4028,
    WM_ENGCB_OUTER    = 9684, // from outside; nothing in the library sends it
};

struct EngEventRecord {
    UINT message = 0;
    int op = 0;
    INT64 value = 0;                         // begin and end value, error code
    atl::ComPtr<IVarnolithSoftItem> item;    // held until the event is handled
    atl::CString keyText;                    // the removed program's key, copied
    bool hasKeyText = false;
};

class CEngEventQueue {
public:
    CEngEventQueue() = default;
    CEngEventQueue(const CEngEventQueue&) = delete;
    CEngEventQueue& operator=(const CEngEventQueue&) = delete;

    // The handler the window calls; null once unlinked.
    void SetHandler(IVarnolithHandler* handler);
    IVarnolithHandler* Handler();

    // Keeps the record and posts its message (op, and a plain value) to
    // the window, in one step so that records and messages keep one order.
    // FALSE when closed or the post failed; the record is dropped then.
    bool Post(HWND window, EngEventRecord record);

    // The oldest record when it belongs to this message, with the handler
    // to call; FALSE (nothing taken) otherwise.
    bool Take(UINT message, EngEventRecord& record, IVarnolithHandler** handler);

    // Drops every record (and the item references they hold).
    void Clear();
    // No more records, no handler: the bridge is gone.
    void Close();
    bool IsClosed();

private:
    atl::CritSec m_cs;
    std::deque<EngEventRecord> m_records;
    IVarnolithHandler* m_handler = nullptr;
    bool m_closed = false;
};

} // namespace varnolith

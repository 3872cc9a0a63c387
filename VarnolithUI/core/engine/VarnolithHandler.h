#pragma once
// What the owner of an engine holder (the main page, the scanner) is told
// of the engine's events. Called on the owner's thread when the events come
// through the message window, on the engine's thread when the holder's
// direct flag is set.
#include "VarnolithEng.h"

#include <windows.h>

namespace varnolith {

class IVarnolithHandler {
public:
    // ENG_OP_SCAN: found; ENG_OP_ITEM_DONE: that program's clean is over.
    // The item is valid for the call; keep a reference to hold it longer.
    virtual void OnSoftItem(int op, IVarnolithSoftItem* item) = 0;
    virtual void OnBegin(int op, INT64 value) = 0;
    // For ENG_OP_ITEM_REMOVED the value is the address of the removed
    // program's key text, valid for the call; otherwise the low 32 bits of
    // the engine's first value.
    virtual void OnEnd(int op, LPARAM value) = 0;
    // code: one of ENG_ERR_*.
    virtual void OnError(int op, LPARAM code) = 0;
    // The status text changed; it is read from the holder.
    virtual void OnStatus(int op) = 0;
    // Message 9684, sent to the message window from outside the library.
    virtual void OnOuterMessage(UINT msg, WPARAM wParam, LPARAM lParam) = 0;

protected:
    ~IVarnolithHandler() = default;
};

} // namespace varnolith

#pragma once
// The callback object the engine calls on its own threads. It turns each
// event into a call of the owner's handler: posted through the hidden
// message window made on the owner's thread, or, with the holder's direct
// flag, called at once on the engine's thread (begin, item and end only;
// status and errors always go through the window).
#include "VarnolithEng.h"
#include "atl/ComObject.h"
#include "atl/CritSec.h"
#include "core/engine/EngEventQueue.h"
#include "core/engine/VarnolithHandler.h"

#include <memory>

namespace varnolith {

class CSoftEngHolder;

class CVarnolithEngCallBack : public atl::ComObject<IVarnolithEngCallback> {
public:
    // Makes the message window: call on the owner's thread.
    CVarnolithEngCallBack(IVarnolithHandler* handler, CSoftEngHolder* holder);

    // Who the events go to; Link(nullptr, nullptr) drops every later event
    // and every event still waiting for the window.
    void Link(IVarnolithHandler* handler, CSoftEngHolder* holder);
    // Drops the events still waiting for the window.
    void ClearPending();

    HWND MessageWindow() const { return m_windowHandle; }

    HRESULT STDMETHODCALLTYPE OnBegin(int op, INT64 value1, INT64 value2) override;
    HRESULT STDMETHODCALLTYPE OnSoftItem(int op, IVarnolithSoftItem* item) override;
    HRESULT STDMETHODCALLTYPE OnEnd(int op, INT64 value1, INT64 value2) override;
    HRESULT STDMETHODCALLTYPE OnStatusText(int op, const wchar_t* text) override;
    HRESULT STDMETHODCALLTYPE OnError(int op, int code, INT64 value) override;
    HRESULT STDMETHODCALLTYPE OnNotify(UINT, UINT, UINT) override { return 0; }

protected:
    // The last release: the window goes (on its own thread), then the object.
    ~CVarnolithEngCallBack() override;

private:
    struct Target {
        IVarnolithHandler* handler = nullptr;
        CSoftEngHolder* holder = nullptr;
    };
    Target GetTarget();
    void Post(EngEventRecord record);

    atl::CritSec m_cs;
    IVarnolithHandler* m_handler;
    CSoftEngHolder* m_holder;
    std::shared_ptr<CEngEventQueue> m_queue;
    HWND m_windowHandle = nullptr; // its object deletes itself with the window
    DWORD m_windowThread = 0;
};

} // namespace varnolith

#include "Events.h"

#include "Store.h"

#include <olectl.h>

namespace pv {

namespace {

bool HasConnection(Node* node, DWORD cookie)
{
    for (const Connection& c : node->connections) {
        if (c.cookie == cookie)
            return true;
    }
    return false;
}

} // namespace

HRESULT AdviseSink(Node* node, IUnknown* sink, DWORD* cookie)
{
    if (!cookie)
        return E_POINTER;
    *cookie = 0;
    if (!sink)
        return E_POINTER;
    IDispatch* events = nullptr;
    if (FAILED(sink->QueryInterface(PaviloUI::DIID_Isite_events, reinterpret_cast<void**>(&events))) || !events) {
        Log(L"Advise refused id=%d: the sink lacks the event interface", node->id);
        return CONNECT_E_CANNOTCONNECT;
    }
    IUnknown* identity = nullptr;
    sink->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity));
    DWORD given;
    {
        Lock lock;
        given = TheStore().nextCookie++;
        ++TheStore().connections;
    }
    node->connections.push_back(Connection{given, events, identity});
    *cookie = given;
    Log(L"Advise id=%d cookie=0x%lX", node->id, given);
    return S_OK;
}

HRESULT UnadviseSink(Node* node, DWORD cookie)
{
    for (auto it = node->connections.begin(); it != node->connections.end(); ++it) {
        if (it->cookie != cookie)
            continue;
        Connection gone = *it;
        node->connections.erase(it);
        {
            Lock lock;
            --TheStore().connections;
        }
        Log(L"Unadvise id=%d cookie=0x%lX", node->id, cookie);
        gone.sink->Release();
        if (gone.identity)
            gone.identity->Release();
        return S_OK;
    }
    Log(L"Unadvise unknown cookie id=%d cookie=0x%lX", node->id, cookie);
    return CONNECT_E_NOCONNECTION;
}

void DropConnections(Node* node)
{
    std::vector<Connection> gone;
    gone.swap(node->connections);
    if (gone.empty())
        return;
    {
        Lock lock;
        TheStore().connections -= static_cast<LONG>(gone.size());
    }
    Log(L"connections dropped with the element id=%d count=%u", node->id, static_cast<unsigned>(gone.size()));
    for (Connection& c : gone) {
        c.sink->Release();
        if (c.identity)
            c.identity->Release();
    }
}

int FireEvent(Node* target, UINT message, WPARAM wParam, LPARAM lParam, Node* sender, LONG* result)
{
    // A sink may unadvise itself or others, or remove the element, while it
    // runs: both elements stay referenced until the end, and a sink whose
    // connection went away meanwhile is not called. Sinks are not AddRef'ed
    // here: the connection holds them, and a window's sink may be deleted
    // with its window inside its own call.
    target->FacetAddRef();
    sender->FacetAddRef();
    std::vector<Connection> snapshot = target->connections;
    int called = 0;
    for (Connection& c : snapshot) {
        if (!HasConnection(target, c.cookie))
            continue;
        VARIANTARG args[4];
        for (VARIANTARG& a : args)
            ::VariantInit(&a);
        args[3].vt = VT_UI4;
        args[3].ulVal = message;
        args[2].vt = VT_UI4;
        args[2].ulVal = static_cast<ULONG>(wParam);
        args[1].vt = VT_UI4;
        args[1].ulVal = static_cast<ULONG>(lParam);
        args[0].vt = VT_DISPATCH;
        args[0].pdispVal = sender->Dispatch();
        DISPPARAMS params = {args, nullptr, 4, 0};
        VARIANT answer;
        ::VariantInit(&answer);
        HRESULT hr = c.sink->Invoke(PaviloUI::DISPID_SITE_EVENT, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD,
                                    &params, &answer, nullptr, nullptr);
        ++called;
        if (result)
            *result = (SUCCEEDED(hr) && answer.vt == VT_I4) ? answer.lVal : 0;
        ::VariantClear(&answer);
    }
    sender->FacetRelease();
    target->FacetRelease();
    return called;
}

int ClickNode(Node* node, bool force)
{
    if (!force) {
        if (!node->EffectivelyVisible()) {
            Log(L"Click refused id=%d: hidden", node->id);
            return PV_CLICK_REFUSED;
        }
        if (node->style & PaviloUI::SITE_STYLE_DISABLED) {
            Log(L"Click refused id=%d: disabled", node->id);
            return PV_CLICK_REFUSED;
        }
    }
    if (node->kind == Kind::Button && node->autocheck) {
        node->check = node->check ? 0 : -1;
        node->Damage();
    }
    // The nearest connected element, the clicked one or an ancestor, gets
    // the click once; the id and the sender are the clicked element's.
    Node* target = node;
    while (target && target->connections.empty())
        target = target->parent;
    if (!target) {
        Log(L"Click id=%d: no connected element", node->id);
        return PV_CLICK_NO_SINK;
    }
    Log(L"Click id=%d delivered to id=%d", node->id, target->id);
    FireEvent(target, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(node->id), 0), 0, node, nullptr);
    return PV_CLICK_DELIVERED;
}

} // namespace pv

#pragma once
// An event sink in the manner of ATL's IDispEventSimpleImpl: an IDispatch
// without a reference count of its own (it lives as long as the object it
// is a base of) that routes Invoke by the derived class's sink map:
//
//   BEGIN_SINK_MAP(CMyDialog)
//       SINK_ENTRY_INFO(1, PaviloUI::DIID_Isite_events, 1, &CMyDialog::OnSiteEvent, &kSiteEventInfo)
//   END_SINK_MAP()
//
// Handlers are standard-call members taking (UINT, WPARAM, LPARAM,
// IDispatch*) and returning a 32-bit integer: the one event shape of the
// framework. The arguments the entry's function information declares are
// converted to its types, as ATL does; a mismatch answers
// DISP_E_TYPEMISMATCH, and a handler argument the event does not declare
// is 0 (null for the sender).
#include "atl/Advise.h"
#include "atl/NoThrow.h"

#include <windows.h>
#include <oaidl.h>
#include <oleauto.h>

namespace atl {

// The handler shape takes four arguments; an event declares at most these.
inline constexpr SHORT kMaxSinkParams = 4;

struct FuncInfo {
    CALLCONV callConv;
    VARTYPE returnType;
    SHORT paramCount;
    VARTYPE paramTypes[kMaxSinkParams];
};

// (message, wParam, lParam, sender) -> 32-bit integer.
inline const FuncInfo kSiteEventInfo = {CC_STDCALL, VT_I4, 4, {VT_UI4, VT_UI4, VT_UI4, VT_DISPATCH}};

template <class T>
struct SinkEntry {
    UINT sourceId;
    const IID* iid; // null ends the map
    DISPID dispid;
    LONG (STDMETHODCALLTYPE T::*handler)(UINT, WPARAM, LPARAM, IDispatch*);
    const FuncInfo* info;
};

#define BEGIN_SINK_MAP(cls)                                              \
    static const ::atl::SinkEntry<cls>* GetSinkMap()                     \
    {                                                                    \
        using SinkClass = cls;                                           \
        static const ::atl::SinkEntry<cls> entries[] = {
#define SINK_ENTRY_INFO(id, iid, dispid, fn, info) {id, &(iid), dispid, fn, info},
#define END_SINK_MAP()                                                   \
            {0, nullptr, 0, nullptr, nullptr}};                          \
        (void)sizeof(SinkClass);                                         \
        return entries;                                                  \
    }

template <UINT SourceId, class T, const IID* EventIid>
class IDispEventSimpleImpl : public IDispatch {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, *EventIid)) {
            *out = static_cast<IDispatch*>(this);
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    // The sink lives as long as its object; connections do not own it.
    STDMETHODIMP_(ULONG) AddRef() override { return 1; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }

    STDMETHODIMP GetTypeInfoCount(UINT* count) override
    {
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }

    STDMETHODIMP Invoke(DISPID dispid, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                        UINT* argError) override
    {
        const SinkEntry<T>* entry = T::GetSinkMap();
        for (; entry->iid; ++entry) {
            if (entry->sourceId == SourceId && IsEqualIID(*entry->iid, *EventIid) && entry->dispid == dispid)
                break;
        }
        if (!entry->iid)
            return S_OK; // an event the object does not handle
        const SHORT count = entry->info->paramCount;
        if (count < 0 || count > kMaxSinkParams || !params || params->cArgs != static_cast<UINT>(count) ||
            params->cNamedArgs)
            return DISP_E_BADPARAMCOUNT;
        // Arguments arrive last first; the ones not declared stay zero.
        VARIANT args[kMaxSinkParams] = {};
        for (VARIANT& a : args)
            ::VariantInit(&a);
        HRESULT hr = S_OK;
        for (int i = 0; i < count && SUCCEEDED(hr); ++i) {
            hr = ::VariantChangeType(&args[i], &params->rgvarg[count - 1 - i], 0, entry->info->paramTypes[i]);
            if (FAILED(hr) && argError)
                *argError = static_cast<UINT>(count - 1 - i);
        }
        LONG answer = 0;
        if (SUCCEEDED(hr)) {
            hr = NoThrowResult([&]() -> HRESULT {
                T* self = static_cast<T*>(this);
                answer = (self->*entry->handler)(args[0].ulVal, args[1].ulVal, args[2].ulVal, args[3].pdispVal);
                return S_OK;
            });
        } else {
            hr = DISP_E_TYPEMISMATCH;
        }
        for (VARIANT& a : args)
            ::VariantClear(&a);
        if (SUCCEEDED(hr) && result) {
            ::VariantClear(result);
            result->vt = VT_I4;
            result->lVal = answer;
        }
        return hr;
    }

    // The sink as the framework is handed it.
    IUnknown* SinkUnknown() { return static_cast<IDispatch*>(this); }

    HRESULT DispEventAdvise(IUnknown* source, DWORD* cookie)
    {
        return AtlAdvise(source, SinkUnknown(), *EventIid, cookie);
    }
    HRESULT DispEventUnadvise(IUnknown* source, DWORD cookie) { return AtlUnadvise(source, *EventIid, cookie); }

protected:
    IDispEventSimpleImpl() = default;
    ~IDispEventSimpleImpl() = default;
};

} // namespace atl

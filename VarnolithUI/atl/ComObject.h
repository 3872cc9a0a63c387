#pragma once
// A COM object base: interlocked count, QueryInterface over the listed
// interfaces. The count starts at 0; the creator queries or AddRefs.
#include <windows.h>
#include <unknwn.h>
#include <new>

namespace atl {

template <class First, class... Rest>
class ComObject : public First, public Rest... {
public:
    ComObject() = default;
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        if (IsEqualIID(riid, IID_IUnknown))
            *ppv = static_cast<IUnknown*>(static_cast<First*>(this));
        else
            *ppv = Find<First, Rest...>(riid);
        if (!*ppv)
            *ppv = QueryExtra(riid);
        if (!*ppv)
            return QueryAggregated(riid, ppv);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&m_ref)); }
    STDMETHODIMP_(ULONG) Release() override
    {
        LONG left = ::InterlockedDecrement(&m_ref);
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }

protected:
    virtual ~ComObject() = default;
    // Further identifiers (base interfaces of the listed ones).
    virtual void* QueryExtra(REFIID) { return nullptr; }
    // Interfaces answered by an aggregated inner object: the answer comes
    // with its reference already taken (through this object).
    virtual HRESULT QueryAggregated(REFIID, void**) { return E_NOINTERFACE; }

private:
    template <class I, class... More>
    void* Find(REFIID riid)
    {
        if (IsEqualIID(riid, __uuidof(I)))
            return static_cast<I*>(this);
        if constexpr (sizeof...(More) > 0)
            return Find<More...>(riid);
        else
            return nullptr;
    }

    volatile LONG m_ref = 0;
};

} // namespace atl

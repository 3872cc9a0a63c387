#pragma once
// BSTR and VARIANT owners for COM boundaries.
#include <windows.h>
#include <oleauto.h>
#include <utility>

namespace atl {

class BStr {
public:
    BStr() noexcept = default;
    explicit BStr(const wchar_t* s) : m_s(s ? ::SysAllocString(s) : nullptr) {}
    BStr(const wchar_t* s, UINT len) : m_s(::SysAllocStringLen(s, len)) {}
    BStr(const BStr& o) : m_s(o.m_s ? ::SysAllocStringLen(o.m_s, ::SysStringLen(o.m_s)) : nullptr) {}
    BStr(BStr&& o) noexcept : m_s(std::exchange(o.m_s, nullptr)) {}
    ~BStr() { ::SysFreeString(m_s); }
    BStr& operator=(BStr o) noexcept
    {
        std::swap(m_s, o.m_s);
        return *this;
    }

    BSTR Get() const noexcept { return m_s; }
    BSTR* Put() noexcept
    {
        Reset();
        return &m_s;
    }
    void Reset() noexcept { ::SysFreeString(std::exchange(m_s, nullptr)); }
    void Attach(BSTR s) noexcept
    {
        Reset();
        m_s = s;
    }
    BSTR Detach() noexcept { return std::exchange(m_s, nullptr); }
    UINT Length() const noexcept { return ::SysStringLen(m_s); }
    bool IsEmpty() const noexcept { return Length() == 0; }
    // Never null: an empty BSTR reads as "".
    const wchar_t* Text() const noexcept { return m_s ? m_s : L""; }

private:
    BSTR m_s = nullptr;
};

class Variant : public VARIANT {
public:
    Variant() noexcept { ::VariantInit(this); }
    ~Variant() { ::VariantClear(this); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;

    void Clear() noexcept { ::VariantClear(this); }
    void SetBool(bool b) noexcept
    {
        Clear();
        vt = VT_BOOL;
        boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
    }
    // Takes a copy of the text; null stays a null BSTR.
    bool SetText(const wchar_t* s)
    {
        Clear();
        vt = VT_BSTR;
        bstrVal = s ? ::SysAllocString(s) : nullptr;
        return !s || bstrVal;
    }
};

} // namespace atl

#pragma once
// A program as the engine hands it out, for windows that only read its
// name and icon source. It lives on the test's stack; refs counts the
// references others hold on top of the test's own.
#include "VarnolithEng.h"

#include <string>

namespace vntest {

class FakeSoftItem final : public IVarnolithSoftItem {
public:
    explicit FakeSoftItem(std::wstring name, std::wstring icon = L"", std::wstring location = L"")
        : m_name(std::move(name)), m_icon(std::move(icon)), m_location(std::move(location))
    {
    }
    FakeSoftItem(const FakeSoftItem&) = delete;
    FakeSoftItem& operator=(const FakeSoftItem&) = delete;

    STDMETHODIMP QueryInterface(REFIID riid, void** out) override
    {
        if (!out)
            return E_POINTER;
        *out = IsEqualIID(riid, IID_IUnknown) ? static_cast<IUnknown*>(this) : nullptr;
        if (!*out)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++refs); }
    STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(--refs); }
    const wchar_t* STDMETHODCALLTYPE GetKey() override { return L"1"; }
    const wchar_t* STDMETHODCALLTYPE GetName() override { return m_name.c_str(); }
    INT64 STDMETHODCALLTYPE GetSize() override { return 0; }
    INT64 STDMETHODCALLTYPE GetInstallTime() override { return 0; }
    INT64 STDMETHODCALLTYPE GetLastUseTime() override { return 0; }
    HRESULT STDMETHODCALLTYPE Reserved8() override { return E_NOTIMPL; }
    const wchar_t* STDMETHODCALLTYPE GetIconPath() override { return m_icon.c_str(); }
    const wchar_t* STDMETHODCALLTYPE GetLocation() override { return m_location.c_str(); }
    HRESULT STDMETHODCALLTYPE Reserved11() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved12() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved13() override { return E_NOTIMPL; }
    int STDMETHODCALLTYPE GetKind() override { return 0; }
    INT64 STDMETHODCALLTYPE GetFreedSize() override { return 0; }
    int STDMETHODCALLTYPE GetCleanState() override { return 3; }
    int STDMETHODCALLTYPE GetFollowUpCount() override { return 0; }
    HRESULT STDMETHODCALLTYPE GetFollowUp(int, int*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RunFollowUp(INT64) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EndFollowUp(INT64) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved21() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved22() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetProperty(int, VARIANT*) override { return E_NOTIMPL; }

    int refs = 1;

private:
    std::wstring m_name;
    std::wstring m_icon;
    std::wstring m_location;
};

} // namespace vntest

#pragma once
// The software-list service: marks or cleans the programs whose keys a
// caller gives, through an engine of its own, with no window. Scans once
// before the first request of each initialisation, runs the follow-up steps
// of what it cleaned, and reports every request to the statistics.
#include "IVarnolithAttack.h"
#include "atl/CString.h"
#include "atl/ComObject.h"
#include "atl/ComPtr.h"
#include "core/engine/SoftEngProxy.h"

namespace varnolith {

// The count starts at 0: CreateInterface queries it for the caller.
class CVarnolithAttackImpl : public atl::ComObject<IVarnolithAttack> {
public:
    CVarnolithAttackImpl();

    HRESULT STDMETHODCALLTYPE Init(const wchar_t* source) override;
    HRESULT STDMETHODCALLTYPE Uninit() override;
    HRESULT STDMETHODCALLTYPE MarkKeys(const wchar_t** keys, int count) override;
    HRESULT STDMETHODCALLTYPE CleanKeys(const wchar_t** keys, int count) override;
    HRESULT STDMETHODCALLTYPE Reserved1(DWORD, DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Reserved2(DWORD, DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Reserved3(DWORD, DWORD, DWORD, DWORD, DWORD) override { return 0; }

protected:
    ~CVarnolithAttackImpl() override;

private:
    void ScanOnce();

    BOOL m_initialised = FALSE;
    BOOL m_scanned = FALSE;
    atl::CString m_source;
    atl::ComPtr<CSoftEngProxy> m_proxy;
};

// CreateInterface for IID_IVarnolithAttack: a new service with the one
// reference the caller's QueryInterface gives.
HRESULT CreateVarnolithAttack(REFIID iid, void** out);

} // namespace varnolith

#include "core/util/WowOsInfo.h"

#include "core/util/ModuleExport.h"

namespace varnolith {

CWowOsInfo::CWowOsInfo(const wchar_t* kernelName) : m_kernelName(kernelName) {}

STDMETHODIMP CWowOsInfo::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IWowOsInfo)) {
        *ppv = static_cast<IWowOsInfo*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CWowOsInfo::AddRef()
{
    return static_cast<ULONG>(::InterlockedIncrement(&m_ref));
}

STDMETHODIMP_(ULONG) CWowOsInfo::Release()
{
    return static_cast<ULONG>(::InterlockedDecrement(&m_ref));
}

HMODULE CWowOsInfo::Kernel()
{
    if (!m_kernel)
        m_kernel.reset(::LoadLibraryW(m_kernelName));
    return m_kernel.get();
}

BOOL STDMETHODCALLTYPE CWowOsInfo::IsWow64()
{
    if (!m_wowKnown) {
        m_wowKnown = true;
        auto isWow64Process = GetExport<PFN_IsWow64Process>(Kernel(), "IsWow64Process");
        BOOL wow = FALSE;
        m_wow = isWow64Process && isWow64Process(::GetCurrentProcess(), &wow) && wow;
    }
    return m_wow;
}

BOOL STDMETHODCALLTYPE CWowOsInfo::DisableWow64FsRedirection(PVOID* oldValue)
{
    if (!oldValue)
        return FALSE;
    // Outside WOW64 the function stays unknown, so no call ever reaches it.
    if (!m_disableLooked && IsWow64()) {
        m_disableLooked = true;
        m_disable = GetExport<PFN_Wow64Disable>(Kernel(), "Wow64DisableWow64FsRedirection");
    }
    return m_disable ? m_disable(oldValue) : FALSE;
}

BOOL STDMETHODCALLTYPE CWowOsInfo::RevertWow64FsRedirection(PVOID oldValue)
{
    if (!m_revertLooked && IsWow64()) {
        m_revertLooked = true;
        m_revert = GetExport<PFN_Wow64Revert>(Kernel(), "Wow64RevertWow64FsRedirection");
    }
    return m_revert ? m_revert(oldValue) : FALSE;
}

IWowOsInfo* GetWowOsInfo()
{
    static CWowOsInfo info;
    return &info;
}

} // namespace varnolith

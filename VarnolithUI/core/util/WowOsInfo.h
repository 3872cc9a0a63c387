#pragma once
// The WOW64 facts of the process, and switching the calling thread's
// file-system redirection off around file access, so a 32-bit process on a
// 64-bit system sees the files a program of the system really has.
#include "VarnolithAbi.h"
#include "atl/UniqueHandle.h"

struct IWowOsInfo : public IUnknown {
    // Whether the process runs under WOW64; asked once, then remembered.
    virtual BOOL STDMETHODCALLTYPE IsWow64() = 0;
    // FALSE for a null argument and outside WOW64.
    virtual BOOL STDMETHODCALLTYPE DisableWow64FsRedirection(PVOID* oldValue) = 0;
    virtual BOOL STDMETHODCALLTYPE RevertWow64FsRedirection(PVOID oldValue) = 0;
};
VN_DEFINE_IID(IWowOsInfo, IID_IWowOsInfo, 0x4F8218C8, 0x1024, 0x4182, 0xAF, 0xB3, 0xAA, 0xC4, 0x2E, 0x65, 0x39,
              0x47)

namespace varnolith {

// The one implementation lives for the whole module: callers neither AddRef
// nor Release it, and no Release deletes it.
class CWowOsInfo final : public IWowOsInfo {
public:
    // kernelName names the module the WOW64 functions are looked up in.
    explicit CWowOsInfo(const wchar_t* kernelName = L"Kernel32.dll");
    CWowOsInfo(const CWowOsInfo&) = delete;
    CWowOsInfo& operator=(const CWowOsInfo&) = delete;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    BOOL STDMETHODCALLTYPE IsWow64() override;
    BOOL STDMETHODCALLTYPE DisableWow64FsRedirection(PVOID* oldValue) override;
    BOOL STDMETHODCALLTYPE RevertWow64FsRedirection(PVOID oldValue) override;

private:
    using PFN_IsWow64Process = BOOL(WINAPI*)(HANDLE, PBOOL);
    using PFN_Wow64Disable = BOOL(WINAPI*)(PVOID*);
    using PFN_Wow64Revert = BOOL(WINAPI*)(PVOID);

    HMODULE Kernel();

    const wchar_t* m_kernelName;
    atl::UniqueModule m_kernel;
    LONG m_ref = 0;
    bool m_wowKnown = false;
    BOOL m_wow = FALSE;
    bool m_disableLooked = false;
    PFN_Wow64Disable m_disable = nullptr;
    bool m_revertLooked = false;
    PFN_Wow64Revert m_revert = nullptr;
};

// The module's CWowOsInfo.
IWowOsInfo* GetWowOsInfo();

} // namespace varnolith

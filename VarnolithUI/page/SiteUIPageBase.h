#pragma once
// The page as the host sees it, with the answers the component gives to the
// host's own queries. The main page derives from it and overrides CanClose
// and the destructor.
#include "ISiteUIPage.h"

#include <unknwn.h>

namespace varnolith {

class CSiteUIPageBase : public ISiteUIPage {
public:
    CSiteUIPageBase() = default;
    CSiteUIPageBase(const CSiteUIPageBase&) = delete;
    CSiteUIPageBase& operator=(const CSiteUIPageBase&) = delete;

    // Releases the held interface, clears the state word, deletes the object.
    void VN_METHOD Destroy() override;
    HRESULT VN_METHOD CheckArgument(void* p) override { return p ? S_OK : E_INVALIDARG; }
    BOOL VN_METHOD HostQueryA(UINT, UINT) override { return TRUE; }
    BOOL VN_METHOD HostQueryB(UINT, UINT) override { return TRUE; }
    BOOL VN_METHOD CanClose() override { return TRUE; }
    BOOL VN_METHOD HostQueryC() override { return FALSE; }
    BOOL VN_METHOD HostQueryD() override { return TRUE; }
    BOOL VN_METHOD HostQueryE(UINT, UINT, UINT) override { return FALSE; }
    void VN_METHOD HostNotifyA(UINT) override {}
    BOOL VN_METHOD HostQueryF() override { return FALSE; }
    void VN_METHOD HostNotifyB() override {}

protected:
    ~CSiteUIPageBase() override;

private:
    // Nothing in the component sets it; kept for the host's contract.
    IUnknown* m_held = nullptr;
    LONG m_state = 0;
};

} // namespace varnolith

#pragma once
// The cleanup page as the host sees it: a plain abstract interface without
// reference counting. Destroy ends it; the host never uses it afterwards.
#include "VarnolithAbi.h"

struct ISiteUIPage {
    virtual void VN_METHOD Destroy() = 0;
    virtual HRESULT VN_METHOD CheckArgument(void* p) = 0;
    virtual BOOL VN_METHOD HostQueryA(UINT a, UINT b) = 0;
    virtual BOOL VN_METHOD HostQueryB(UINT a, UINT b) = 0;
    virtual BOOL VN_METHOD CanClose() = 0;
    virtual BOOL VN_METHOD HostQueryC() = 0;
    virtual BOOL VN_METHOD HostQueryD() = 0;
    virtual BOOL VN_METHOD HostQueryE(UINT a, UINT b, UINT c) = 0;
    virtual void VN_METHOD HostNotifyA(UINT a) = 0;
    virtual BOOL VN_METHOD HostQueryF() = 0;
    virtual void VN_METHOD HostNotifyB() = 0;

protected:
    // Twelfth operation; the object deletes itself in Destroy.
    virtual ~ISiteUIPage() = default;
};

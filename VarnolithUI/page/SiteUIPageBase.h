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

    // Releases the held interface, clears the state word, deletes the
    // object. A Destroy that comes while a call into the page is running
    // (one of the page's own modal loops, mostly: the host may close while
    // a dialog of the page is up) only marks the page as going; the
    // outermost call deletes it when it returns.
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

    // Held for the length of each call into the page that may run one of
    // the page's modal loops (a click, an animation step, the close
    // question); the outermost one carries out a Destroy that came meanwhile.
    class CallScope {
    public:
        explicit CallScope(CSiteUIPageBase& page) noexcept : m_page(page) { ++m_page.m_calls; }
        ~CallScope();
        CallScope(const CallScope&) = delete;
        CallScope& operator=(const CallScope&) = delete;

    private:
        CSiteUIPageBase& m_page;
    };

    // The host has destroyed the page and a call into it is still running:
    // that call does nothing more and returns.
    bool IsGoing() const noexcept { return m_going; }

    // Once, when a Destroy has to wait: the page ends its open modal
    // windows as cancelled and stops whatever would still act.
    virtual void OnDestroyDeferred() {}

private:
    // Nothing in the component sets it; kept for the host's contract.
    IUnknown* m_held = nullptr;
    LONG m_state = 0;
    int m_calls = 0;
    bool m_going = false;
};

} // namespace varnolith

#include "page/SiteUIPageBase.h"

#include <utility>

namespace varnolith {

CSiteUIPageBase::~CSiteUIPageBase()
{
    if (IUnknown* held = std::exchange(m_held, nullptr))
        held->Release();
}

void CSiteUIPageBase::Destroy()
{
    if (m_going)
        return; // already destroyed; the outermost call deletes it
    if (IUnknown* held = std::exchange(m_held, nullptr))
        held->Release();
    m_state = 0;
    if (m_calls > 0) {
        m_going = true;
        OnDestroyDeferred();
        return;
    }
    delete this;
}

CSiteUIPageBase::CallScope::~CallScope()
{
    // Nothing of the page is touched after this: the call returns at once.
    if (--m_page.m_calls == 0 && m_page.m_going)
        delete &m_page;
}

} // namespace varnolith

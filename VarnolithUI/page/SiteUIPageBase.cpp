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
    if (IUnknown* held = std::exchange(m_held, nullptr))
        held->Release();
    m_state = 0;
    delete this;
}

} // namespace varnolith

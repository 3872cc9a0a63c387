#include "core/util/Wow64FsRedirectionOff.h"

namespace varnolith {

CWow64FsRedirectionOff::CWow64FsRedirectionOff(IWowOsInfo* wow) : m_wow(wow)
{
    if (m_wow && m_wow->IsWow64())
        m_off = m_wow->DisableWow64FsRedirection(&m_old) != FALSE;
}

CWow64FsRedirectionOff::~CWow64FsRedirectionOff()
{
    if (m_off)
        m_wow->RevertWow64FsRedirection(m_old);
}

} // namespace varnolith

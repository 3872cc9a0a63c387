#include "core/trust/TarnisPublicDLLHelper.h"

#include "core/trust/GuardedLoad.h"
#include "core/util/ModuleExport.h"

#include <cstring>

namespace varnolith {

CTarnisPublicDLLHelper::CTarnisPublicDLLHelper()
{
    std::memset(&m_table, 0, sizeof(m_table));
    m_table.count = TARNIS_EXPORT_TABLE_CAPACITY;
}

void* CTarnisPublicDLLHelper::Entry(int k) const noexcept
{
    if (!IsLoaded() || k < 1 || k > TARNIS_EXPORT_TABLE_CAPACITY || m_table.count < k)
        return nullptr;
    return m_table.functions[k - 1];
}

void CTarnisPublicDLLHelper::Forget() noexcept
{
    // Nothing may call into a library that is gone.
    m_createObject = nullptr;
    std::memset(m_table.functions, 0, sizeof(m_table.functions));
    m_table.count = 0;
    m_module.reset();
}

bool CTarnisPublicDLLHelper::LoadDll(const wchar_t* path)
{
    if (!path || !*path)
        return false;
    m_module.reset(GuardedLoadLibrary(path));
    if (!m_module)
        return false;

    auto initLibs = GetExport<PFN_TarnisInitLibs>(m_module.get(), "InitLibs");
    m_createObject = GetExport<PFN_TarnisCreateObject>(m_module.get(), "CreateObject");

    if (initLibs) {
        m_table.count = TARNIS_EXPORT_TABLE_CAPACITY;
        if (initLibs(&m_table) == 0)
            return true;
        Forget();
        return false;
    }
    if (m_createObject)
        return true;
    Forget();
    return false;
}

bool CTarnisPublicDLLHelper::LoadOnce(const wchar_t* path)
{
    if (::InterlockedCompareExchange(&m_attempted, FALSE, FALSE))
        return m_result != FALSE;
    atl::CritSecLock lock(m_cs);
    if (!m_attempted) {
        m_result = LoadDll(path) ? TRUE : FALSE;
        ::InterlockedExchange(&m_attempted, TRUE);
    }
    return m_result != FALSE;
}

} // namespace varnolith

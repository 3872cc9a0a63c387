#include "exam/VarnolithAttackImpl.h"

#include "atl/NoThrow.h"
#include "core/engine/EngineValue.h"
#include "core/items/ItemFollowUp.h"
#include "core/suite/UsageStats.h"
#include "core/trust/FileTrust.h"
#include "core/util/SuitePaths.h"

#include <vector>

namespace varnolith {

namespace {

// Only the suite's own programs may have software removed by key.
bool IsHostExecutableTrusted()
{
    const atl::CString exe = GetModulePath(nullptr, 1024);
    return !exe.IsEmpty() && IsFileTrusted(exe.c_str());
}

// The caller's keys as texts; a null key is the empty text, a count of 0
// or less no key.
std::vector<atl::CString> CopyKeys(const wchar_t* const* keys, int count)
{
    std::vector<atl::CString> texts;
    for (int i = 0; keys && i < count; ++i)
        texts.emplace_back(keys[i] ? keys[i] : L"");
    return texts;
}

} // namespace

CVarnolithAttackImpl::CVarnolithAttackImpl() : m_proxy(new CSoftEngProxy) {}

CVarnolithAttackImpl::~CVarnolithAttackImpl()
{
    m_proxy->UnloadEngine();
}

HRESULT CVarnolithAttackImpl::Init(const wchar_t* source)
{
    if (m_initialised)
        return S_OK;
    return atl::NoThrowResult([&]() -> HRESULT {
        if (!IsHostExecutableTrusted())
            return VARNOLITH_E_REFUSED;
        if (!m_proxy->LoadEngine(nullptr))
            return VARNOLITH_E_NO_ENGINE;
        if (source)
            m_source = source;
        m_initialised = TRUE;
        return S_OK;
    });
}

HRESULT CVarnolithAttackImpl::Uninit()
{
    if (m_initialised) {
        m_proxy->UnloadEngine();
        m_initialised = FALSE;
        // The lists went with the engine: the next Init scans again.
        m_scanned = FALSE;
    }
    return S_OK;
}

void CVarnolithAttackImpl::ScanOnce()
{
    if (m_scanned)
        return;
    m_proxy->Scan();
    m_scanned = TRUE;
}

HRESULT CVarnolithAttackImpl::MarkKeys(const wchar_t** keys, int count)
{
    if (!m_initialised)
        return E_FAIL;
    if (!keys || count <= 0)
        return E_INVALIDARG;
    BOOL ok = FALSE;
    atl::NoThrow([&] {
        ScanOnce();
        ok = m_proxy->MarkKeys(keys, count);
        const std::vector<atl::CString> sent = CopyKeys(keys, count);
        ReportStats(m_source.c_str(), GetProcessStatsCache(), STATS_SERVICE_MARK, &sent, 0);
    });
    return ok ? S_OK : VARNOLITH_E_REFUSED;
}

HRESULT CVarnolithAttackImpl::CleanKeys(const wchar_t** keys, int count)
{
    if (!m_initialised)
        return E_FAIL;
    if (!keys && count > 0)
        return E_INVALIDARG;
    BOOL ok = FALSE;
    atl::NoThrow([&] {
        IVarnolithEngine* engine = m_proxy->Engine();
        if (!m_scanned) {
            if (engine)
                engine->Execute(ENG_CMD_SCAN, 0, 0, ENG_MODE_SYNC);
            m_scanned = TRUE;
        }
        ok = engine && SUCCEEDED(engine->Execute(ENG_CMD_CLEAN, AsEngineValue(keys), static_cast<INT64>(count),
                                                 ENG_MODE_SYNC));
        const std::vector<atl::CString> cleaned = CopyKeys(keys, count);
        if (!cleaned.empty()) {
            std::vector<SoftCatEntry> entries;
            m_proxy->GetItemsByKeys(cleaned, entries);
            if (!entries.empty())
                RunItemFollowUp(entries);
        }
        ReportStats(m_source.c_str(), GetProcessStatsCache(), STATS_SERVICE_CLEAN, &cleaned, 0);
    });
    return ok ? S_OK : VARNOLITH_E_REFUSED;
}

HRESULT CreateVarnolithAttack(REFIID iid, void** out)
{
    return atl::NoThrowResult([&]() -> HRESULT {
        const atl::ComPtr<CVarnolithAttackImpl> service(new CVarnolithAttackImpl);
        return service->QueryInterface(iid, out);
    });
}

} // namespace varnolith

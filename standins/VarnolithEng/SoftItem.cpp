#include "SoftItem.h"

#include "CallLog.h"

#include <oleauto.h>

namespace eng {

namespace {

bool IsFailure(int state)
{
    return state >= SOFTSTATE_FAIL_FIRST && state <= SOFTSTATE_FAIL_LAST;
}

} // namespace

CSoftItem::CSoftItem(const SoftRecord& record) : m_record(record) {}

CSoftItem::Outcome CSoftItem::Clean()
{
    const bool failed = IsFailure(m_record.cleanState);
    atl::CritSecLock lock(m_cs);
    m_cleanState = m_record.cleanState;
    m_freedSize = failed ? 0 : (m_record.freedSize >= 0 ? m_record.freedSize : m_record.size);
    m_gone = !failed || m_record.goneAfterFail;
    return Outcome{m_cleanState, m_freedSize, m_gone};
}

bool CSoftItem::IsGone()
{
    atl::CritSecLock lock(m_cs);
    return m_gone;
}

std::wstring CSoftItem::LogName() const
{
    return L"item:" + m_record.key;
}

const wchar_t* CSoftItem::GetKey() { return m_record.nullKey ? nullptr : m_record.key.c_str(); }
const wchar_t* CSoftItem::GetName() { return m_record.name.c_str(); }
INT64 CSoftItem::GetSize() { return m_record.size; }
INT64 CSoftItem::GetInstallTime() { return m_record.installTime; }
INT64 CSoftItem::GetLastUseTime() { return m_record.lastUseTime; }
const wchar_t* CSoftItem::GetIconPath() { return m_record.iconPath.c_str(); }
const wchar_t* CSoftItem::GetLocation() { return m_record.location.c_str(); }
int CSoftItem::GetKind() { return m_record.kind; }

INT64 CSoftItem::GetFreedSize()
{
    atl::CritSecLock lock(m_cs);
    return m_freedSize;
}

int CSoftItem::GetCleanState()
{
    atl::CritSecLock lock(m_cs);
    return m_cleanState;
}

int CSoftItem::GetFollowUpCount()
{
    return static_cast<int>(m_record.followUps.size());
}

HRESULT CSoftItem::GetFollowUp(int index, int* value)
{
    if (!value)
        return E_POINTER;
    if (index < 0 || index >= GetFollowUpCount())
        return E_INVALIDARG;
    *value = m_record.followUps[static_cast<size_t>(index)];
    return S_OK;
}

HRESULT CSoftItem::RunFollowUp(INT64 value)
{
    LogCall(LogName(), L"RunFollowUp", {{L"value", std::to_wstring(value)}});
    return S_OK;
}

HRESULT CSoftItem::EndFollowUp(INT64 value)
{
    LogCall(LogName(), L"EndFollowUp", {{L"value", std::to_wstring(value)}});
    return S_OK;
}

HRESULT CSoftItem::GetProperty(int id, VARIANT* value)
{
    if (!value)
        return E_POINTER;
    if (m_record.unsetProps.count(id))
        return E_NOTIMPL; // the caller's preset stays
    bool flag = false;
    const wchar_t* text = nullptr;
    bool isText = false;
    auto it = m_record.props.find(id);
    switch (id) {
    case SOFTPROP_IS_DEFAULT:
    case SOFTPROP_CAN_BE_DEFAULT:
    case SOFTPROP_BUNDLED:
    case SOFTPROP_ROGUE:
    case SOFTPROP_HOMEPAGE_CHANGED:
    case SOFTPROP_NEEDS_REBOOT:
    case SOFTPROP_PROMOTED:
    case SOFTPROP_EXAM_ITEM:
        flag = it != m_record.props.end() && it->second.flag;
        break;
    case SOFTPROP_KEEPABLE:
        flag = it == m_record.props.end() || it->second.flag;
        break;
    case SOFTPROP_INSTALLED:
        // A removed program is no longer present.
        flag = (it == m_record.props.end() || it->second.flag) && !IsGone();
        break;
    case SOFTPROP_URL:
    case SOFTPROP_CLASS_ID:
    case SOFTPROP_CLASS_NAME:
    case SOFTPROP_CLASS_ORDER:
    case SOFTPROP_REVISION:
    case SOFTPROP_USAGE_RULE:
    case SOFTPROP_DETAIL_TEXT:
    case SOFTPROP_SOURCE:
        isText = true;
        text = it != m_record.props.end() ? it->second.text.c_str() : L"";
        break;
    default:
        return E_INVALIDARG;
    }
    ::VariantClear(value);
    if (isText) {
        BSTR s = ::SysAllocString(text);
        if (!s)
            return E_OUTOFMEMORY;
        value->vt = VT_BSTR;
        value->bstrVal = s;
    } else {
        value->vt = VT_BOOL;
        value->boolVal = flag ? VARIANT_TRUE : VARIANT_FALSE;
    }
    return S_OK;
}

HRESULT CSoftItem::Reserved(const wchar_t* slot)
{
    LogCall(LogName(), slot);
    return E_NOTIMPL;
}

HRESULT CSoftItem::Reserved8() { return Reserved(L"Reserved8"); }
HRESULT CSoftItem::Reserved11() { return Reserved(L"Reserved11"); }
HRESULT CSoftItem::Reserved12() { return Reserved(L"Reserved12"); }
HRESULT CSoftItem::Reserved13() { return Reserved(L"Reserved13"); }
HRESULT CSoftItem::Reserved21() { return Reserved(L"Reserved21"); }
HRESULT CSoftItem::Reserved22() { return Reserved(L"Reserved22"); }

} // namespace eng

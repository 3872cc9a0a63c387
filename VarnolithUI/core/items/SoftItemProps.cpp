#include "core/items/SoftItemProps.h"

#include "atl/BStr.h"
#include "atl/ComError.h"
#include "core/items/UsageGrade.h"

#include <cwchar>

namespace varnolith {

namespace {

// Text presets: a null BSTR, an empty one, or "0".
const wchar_t* TextPreset(SOFTPROP id)
{
    switch (id) {
    case SOFTPROP_REVISION:
        return L"0";
    case SOFTPROP_USAGE_RULE:
    case SOFTPROP_DETAIL_TEXT:
    case SOFTPROP_SOURCE:
        return L"";
    default:
        return nullptr;
    }
}

bool BoolPreset(SOFTPROP id)
{
    return id == SOFTPROP_INSTALLED || id == SOFTPROP_KEEPABLE;
}

} // namespace

atl::CString ReadSoftText(IVarnolithSoftItem* item, SOFTPROP id)
{
    if (!item)
        return atl::CString();
    atl::Variant value;
    value.vt = VT_BSTR;
    value.bstrVal = nullptr;
    if (const wchar_t* preset = TextPreset(id)) {
        value.bstrVal = ::SysAllocString(preset);
        if (!value.bstrVal)
            atl::ThrowComError(E_OUTOFMEMORY);
    }
    item->GetProperty(id, &value);
    // A value of another type than text carries no text.
    if (value.vt != VT_BSTR || !value.bstrVal)
        return atl::CString();
    return atl::CString(value.bstrVal, ::SysStringLen(value.bstrVal));
}

bool ReadSoftBool(IVarnolithSoftItem* item, SOFTPROP id)
{
    if (!item)
        return false;
    const bool preset = BoolPreset(id);
    atl::Variant value;
    value.vt = VT_BOOL;
    value.boolVal = preset ? VARIANT_TRUE : VARIANT_FALSE;
    item->GetProperty(id, &value);
    // Only a boolean answers; anything else reads as unanswered.
    if (value.vt != VT_BOOL)
        return preset;
    return value.boolVal != 0;
}

atl::CString GetSoftClassId(IVarnolithSoftItem* item) { return ReadSoftText(item, SOFTPROP_CLASS_ID); }
atl::CString GetSoftClassName(IVarnolithSoftItem* item) { return ReadSoftText(item, SOFTPROP_CLASS_NAME); }
bool IsSoftDefaultProgram(IVarnolithSoftItem* item) { return ReadSoftBool(item, SOFTPROP_IS_DEFAULT); }
bool CanSoftBeDefault(IVarnolithSoftItem* item) { return ReadSoftBool(item, SOFTPROP_CAN_BE_DEFAULT); }
bool IsSoftBundled(IVarnolithSoftItem* item) { return ReadSoftBool(item, SOFTPROP_BUNDLED); }
bool IsSoftRogue(IVarnolithSoftItem* item) { return ReadSoftBool(item, SOFTPROP_ROGUE); }
bool IsSoftInstalled(IVarnolithSoftItem* item) { return ReadSoftBool(item, SOFTPROP_INSTALLED); }
bool HasSoftChangedHomePage(IVarnolithSoftItem* item) { return ReadSoftBool(item, SOFTPROP_HOMEPAGE_CHANGED); }
atl::CString GetSoftUsageRule(IVarnolithSoftItem* item) { return ReadSoftText(item, SOFTPROP_USAGE_RULE); }
bool IsSoftKeepable(IVarnolithSoftItem* item) { return ReadSoftBool(item, SOFTPROP_KEEPABLE); }
atl::CString GetSoftDetailText(IVarnolithSoftItem* item) { return ReadSoftText(item, SOFTPROP_DETAIL_TEXT); }
atl::CString GetSoftSource(IVarnolithSoftItem* item) { return ReadSoftText(item, SOFTPROP_SOURCE); }
bool IsSoftExamItem(IVarnolithSoftItem* item) { return ReadSoftBool(item, SOFTPROP_EXAM_ITEM); }

atl::CString GetSoftRevision(IVarnolithSoftItem* item)
{
    atl::CString revision = ReadSoftText(item, SOFTPROP_REVISION);
    if (item && revision.IsEmpty())
        revision = L"0";
    return revision;
}

bool IsSoftBundledPromotion(IVarnolithSoftItem* item)
{
    return IsSoftBundled(item) && ReadSoftBool(item, SOFTPROP_PROMOTED);
}

ULONGLONG GetSoftSize(IVarnolithSoftItem* item)
{
    const INT64 size = item ? item->GetSize() : 0;
    return size > 0 ? static_cast<ULONGLONG>(size) : 0;
}

bool IsSoftPlugin(IVarnolithSoftItem* item)
{
    return item && GetSoftClassId(item) == L"22";
}

SOFTCAT ClassifySoftItem(IVarnolithSoftItem* item)
{
    if (!item)
        return SOFTCAT_NONE;
    if (IsSoftRogue(item))
        return SOFTCAT_ROGUE;
    if (IsSoftBundledPromotion(item))
        return SOFTCAT_BUNDLED;
    if (IsSoftPlugin(item))
        return SOFTCAT_PLUGIN;
    return GetSoftUsageClass(item);
}

SOFTCAT GetSoftUsageClass(IVarnolithSoftItem* item)
{
    if (!item)
        return GradeUsageDays(L"", 0, 0);
    atl::CString rule = GetSoftUsageRule(item);
    rule.Trim();
    return GradeUsageDays(rule.c_str(), item->GetLastUseTime(), item->GetInstallTime());
}

bool IsSuiteInstalledRecently(IVarnolithSoftItem* item)
{
    return IsSuiteInstalledRecently(item, GetSuiteInstallTime());
}

bool IsSuiteInstalledRecently(IVarnolithSoftItem* item, INT64 suiteInstallTime)
{
    const atl::CString rule = GetSoftUsageRule(item);
    return IsSuiteInstalledRecently(rule.c_str(), suiteInstallTime);
}

} // namespace varnolith

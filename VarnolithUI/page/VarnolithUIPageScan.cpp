// The main page's scan intake: every program the engine reports while it
// scans is sorted into the found, ignored and unsupported lists and the
// class maps; an initialisation error ends the process with its text. All
// of it on the user-interface thread, through the bridge.
#include "page/VarnolithUIPage.h"

#include "atl/NoThrow.h"
#include "core/items/SoftItemProps.h"
#include "core/items/SoftListUtil.h"
#include "page/ProxyMessageBox.h"
#include "site/SiteElements.h"

namespace varnolith {

namespace {

using atl::ComPtr;
using atl::CString;

// The programs of a class code, created when the code is new.
void AppendToGroup(std::map<CString, SoftItemList>& map, const CString& code, IVarnolithSoftItem* item)
{
    map[code].emplace_back(item);
}

} // namespace

void CVarnolithUIPage::AddToClassMap(IVarnolithSoftItem* item)
{
    const CString code = GetSoftClassId(item);
    if (!code.IsEmpty())
        AppendToGroup(m_allClasses, code, item);
}

void CVarnolithUIPage::AddFoundSoft(IVarnolithSoftItem* item)
{
    if (!item)
        return;
    AddToClassMap(item);
    const CString key(item->GetKey());
    if (m_ignoreKeys.Contains(key.c_str())) {
        m_ignored.emplace_back(item);
    } else {
        if (m_cleanFailList.HasFailedTimes(key.c_str(), GetSoftRevision(item).c_str(), 2)) {
            m_unsupported.emplace_back(item);
            return;
        }
        if (m_found.empty())
            ShowChildSite(m_pageRoot.Get(), IDC_SCAN_TIP, FALSE);
        m_found.emplace_back(item);
        m_foundCount = static_cast<int>(m_found.size());
        ShowScanningTitle();
        StartIconZoom(item);
    }
    if (IsSoftBundledPromotion(item) || IsSoftRogue(item))
        return;
    const CString code = GetSoftClassId(item);
    if (code.IsEmpty())
        return;
    AppendToGroup(m_candidateClasses, ClassCodeKey(code.c_str()), item);
}

void CVarnolithUIPage::ShowInitError(int code)
{
    const wchar_t* text = nullptr;
    switch (code) {
    case ENG_ERR_CONFIG_DAMAGED:
        text = L"Varnolith配置文件已经被破坏，请重新下载!";
        break;
    case ENG_ERR_BAPI_INIT:
        text = L"BAPI初始化失败!";
        break;
    case ENG_ERR_CONF_INIT:
        text = L"TarnisCONFG初始化失败!";
        break;
    case ENG_ERR_DATA_INIT:
        text = L"数据初始化失败!";
        break;
    default:
        return;
    }
    // A clean under way takes the row of its current program out first:
    // the first one the engine has not reported yet.
    if (m_clean.WasBegun())
        RemoveCleanedRow(static_cast<int>(m_clean.FirstOpenEntry()));
    ExitWithFatalError(m_hostWnd, text);
}

} // namespace varnolith

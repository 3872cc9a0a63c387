// The main page's scan intake: every program the engine reports while it
// scans is sorted into the found, ignored and unsupported lists and the
// class maps; the engine's end events and initialisation errors are
// dispatched. All of it on the user-interface thread, through the bridge.
#include "page/VarnolithUIPage.h"

#include "atl/NoThrow.h"
#include "core/items/SoftItemProps.h"
#include "core/items/SoftListUtil.h"
#include "page/ProxyMessageBox.h"
#include "page/SiteElements.h"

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

void CVarnolithUIPage::OnSoftItem(int code, IVarnolithSoftItem* item)
{
    // A page the host destroyed books nothing more.
    if (IsGoing())
        return;
    atl::NoThrow([&] {
        if (code == ENG_OP_ITEM_DONE) {
            if (m_cleanRunning)
                OnCleanItemDone(item);
            return;
        }
        if (code != ENG_OP_SCAN || !item || !m_scanRunning)
            return;
        if (item->GetKind() == SOFTKIND_UNSUPPORTED) {
            m_unsupported.emplace_back(item);
            return;
        }
        AddFoundSoft(item);
    });
}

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

void CVarnolithUIPage::OnEnd(int code, LPARAM value)
{
    if (IsGoing())
        return;
    atl::NoThrow([&] {
        switch (code) {
        // An end counts once, for the scan or clean this page started.
        case ENG_OP_SCAN:
            if (m_scanRunning) {
                m_scanRunning = FALSE;
                OnScanFinished(TRUE);
            }
            break;
        case ENG_OP_CLEAN:
            if (m_cleanRunning) {
                m_cleanRunning = FALSE;
                OnCleanFinished();
            }
            break;
        case ENG_OP_ITEM_REMOVED: {
            // The removed program's own key text, in the value's low half.
            const auto* key = reinterpret_cast<const wchar_t*>(static_cast<UINT_PTR>(value) & 0xFFFFFFFFu);
            IVarnolithSoftItem* removed = FindFoundSoftByKey(key);
            if (removed && IsSoftDefaultProgram(removed))
                RepairDefaultPrograms(removed);
            break;
        }
        default:
            break;
        }
    });
}

void CVarnolithUIPage::OnError(int, LPARAM code)
{
    if (IsGoing())
        return;
    atl::NoThrow([&] { ShowInitError(static_cast<int>(code)); });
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
    if (m_currentCleanIndex >= 0) {
        size_t current = 0;
        while (current < m_cleanOutcomes.size() && m_cleanOutcomes[current])
            ++current;
        RemoveCleanedRow(static_cast<int>(current));
    }
    ExitWithFatalError(m_hostWnd, text);
}

} // namespace varnolith

// The main page's detail path: a row's name link opens the program's detail
// pop-up through the pop-up manager, with the page's own framework engine.
#include "page/VarnolithUIPage.h"

#include "IVarnolithPopWndMgr.h"
#include "popup/PopWndMgr.h"
#include "site/SiteCalls.h"
#include "site/SiteElements.h"

namespace varnolith {

using atl::ComPtr;
using namespace PaviloUI;

LONG CVarnolithUIPage::OnShowDetail(IDispatch* sender)
{
    ComPtr<Isite> row = GetSiteParent(sender);
    const SoftRowData* data = row ? FindRowData(row.Get()) : nullptr;
    if (!data || !data->item)
        return 0;
    // The record may go while the pop-up runs (a rescan): keep the item.
    const ComPtr<IVarnolithSoftItem> item = data->item;
    ComPtr<IVarnolithPopWndMgr> manager = GetPopWndMgr();
    if (!manager)
        return 0;
    manager->Init(m_uiEngine, L"varnolith");
    SetDetailMask(TRUE);
    int result = 0;
    const __int64 value = static_cast<__int64>(reinterpret_cast<INT_PTR>(item.Get()));
    manager->ShowPopWnd(POPWND_DETAIL, m_hostWnd, 0, 0, 0, 0, value, 1, FALSE, TRUE, FALSE, nullptr, &result);
    if (IsGoing())
        return 0;
    SetDetailMask(FALSE);
    if (result == POPWND_RESULT_IGNORE)
        IgnoreSoftFromDetail(item.Get());
    return 0;
}

void CVarnolithUIPage::IgnoreSoftFromDetail(IVarnolithSoftItem* item)
{
    if (!item)
        return;
    IgnoreSoft(SoftItemList{ComPtr<IVarnolithSoftItem>(item)});
}

void CVarnolithUIPage::CancelDetail()
{
    // Its close message comes through its own loop and ends it with IDCANCEL.
    if (ComPtr<CPopWndMgr> manager = GetExistingPopWndMgrObject())
        manager->CloseWarnExitOrDetailWnd(m_hostWnd);
}

void CVarnolithUIPage::SetDetailMask(BOOL show)
{
    ShowChildSite(m_pageRoot.Get(), IDC_DETAIL_MASK, show);
}

} // namespace varnolith

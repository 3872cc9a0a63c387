#include "popup/PopCleanFailWnd.h"

#include "IVarnolithPopWndMgr.h"
#include "VarnolithEng.h"
#include "resource.h"
#include "site/CleanFailRows.h"

#include <vector>

namespace varnolith {

using namespace PaviloUI;
using atl::ComPtr;

CPopCleanFailWnd::CPopCleanFailWnd() : CPopWndImpl(IDD_CLEAN_FAIL) {}

int CPopCleanFailWnd::GetWndType() const
{
    return POPWND_CLEANFAIL;
}

atl::CString CPopCleanFailWnd::GetXmlPath()
{
    return PopWndThemePath(kCleanFailWindowXml);
}

BOOL CPopCleanFailWnd::AdviseCtrls()
{
    AdviseCtrl(IDC_FAIL_BTN_CLOSE);
    return TRUE;
}

void CPopCleanFailWnd::OnMouseWheel()
{
    if (m_list)
        m_list->OnMouseWheel();
}

LONG CPopCleanFailWnd::OnSiteEvent(UINT message, WPARAM wParam, LPARAM, IDispatch*)
{
    if (message == WM_COMMAND && HIWORD(wParam) == 0 && LOWORD(wParam) == IDC_FAIL_BTN_CLOSE)
        CloseWnd(IDCANCEL);
    return 0;
}

BOOL CPopCleanFailWnd::InitWnd()
{
    CreateListHeader();
    auto* items = reinterpret_cast<const std::vector<IVarnolithSoftItem*>*>(
        static_cast<UINT_PTR>(static_cast<DWORD>(Param1())));
    if (items) {
        for (IVarnolithSoftItem* item : *items) {
            ComPtr<IVarnolithSoftItem> held(item);
            AddFailRow(held.Get());
        }
        if (m_list)
            m_list->Relayout();
    }
    return CPopWndBase::InitWnd();
}

void CPopCleanFailWnd::CreateListHeader()
{
    AttachInterface(FindCtrl(IDC_FAIL_LIST).Get(), m_list);
    ModifyElementStyle(m_list.Get(), 3, 0);
    ShowCtrl(FALSE, IDC_FAIL_ROW_TEMPLATE);

    BuildCleanFailHeader(UIEngine(), FindCtrl(IDC_FAIL_CONTAINER).As<Isite_panel>().Get(), m_list.Get(), Resources(),
                         true);
}

void CPopCleanFailWnd::AddFailRow(IVarnolithSoftItem* item)
{
    if (!item)
        return;
    ComPtr<Isite_control> row = CloneTemplate(FindCtrl(IDC_FAIL_ROW_TEMPLATE).Get());
    if (!row)
        return;
    ShowElement(row.Get(), TRUE);
    AddListItemAndRelayout(m_list.Get(), row.Get());
    FillCleanFailRow(UIEngine(), m_list.Get(), row.Get(), item, Resources(), true);
}

} // namespace varnolith

#include "popup/PopCleanFailWnd.h"

#include "IVarnolithPopWndMgr.h"
#include "VarnolithEng.h"
#include "atl/BStr.h"
#include "core/util/IconCache.h"
#include "resource.h"
#include "site/CleanFailHeader.h"
#include "site/DrawIconCtrl.h"
#include "site/SiteCalls.h"
#include "site/SoftIconSpot.h"

#include <vector>

namespace varnolith {

using namespace PaviloUI;
using atl::ComPtr;

namespace {

const LONG kIconGap = 6;
const int kIconSize = 16;

} // namespace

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
    RECT list = GetElementRect(m_list.Get());
    MoveElement(row.Get(), list.left, KEEP_COORD, list.right - list.left, KEEP_COORD);

    ComPtr<Isite> panel = GetChildCtrl(row.Get(), IDC_FAIL_ROW_PANEL);
    ComPtr<Isite> image = GetChildCtrl(panel.Get(), IDC_FAIL_ROW_DEFAULT_ICON);
    if (!panel || !image)
        return; // the row stays as cloned
    RECT rowRect = GetElementRect(row.Get());
    RECT iconBox = GetElementRect(image.Get());
    LONG width = iconBox.right - iconBox.left;
    iconBox.left = rowRect.left + kIconGap;
    iconBox.right = iconBox.left + width;

    HICON icon = GetSoftIcon(item->GetIconPath(), GetIconCache(), kIconSize);
    ShowIconOrDefault(IconSpot{panel.As<Isite_panel>().Get(), image.Get(), iconBox, kIconSize}, icon,
                      PlaceUnderIcon::Hidden, GetResImage(L"IDI_ITEM_DEFAULT_ICON").Get(), true);

    if (ComPtr<Isite> name = GetChildCtrl(panel.Get(), IDC_FAIL_ROW_NAME)) {
        MoveElement(name.Get(), iconBox.right + kIconGap, KEEP_COORD, KEEP_COORD, KEEP_COORD);
        SetCtrlText(name.Get(), item->GetName());
        ModifyElementStyleEx(name.Get(), 0x200, 0);
        ModifyElementStyleEx(name.Get(), 0x8000, 0);
    }
    if (ComPtr<Isite> state = GetChildCtrl(row.Get(), IDC_FAIL_ROW_STATE)) {
        SetElementText(state.Get(), GetResString(L"IDS_CLEANFAIL_STATE_FAIL").c_str());
        SetElementTextStyle(state.Get(), L"varnolith_title_desc");
    }
}

} // namespace varnolith

#include "popup/PopCleanFailWnd.h"

#include "IVarnolithPopWndMgr.h"
#include "VarnolithEng.h"
#include "atl/BStr.h"
#include "core/util/IconCache.h"
#include "resource.h"
#include "site/DrawIconCtrl.h"
#include "site/SiteCalls.h"

#include <vector>

namespace varnolith {

using namespace PaviloUI;
using atl::ComPtr;

namespace {

// The list header: a strip this high directly above the list, two columns.
const LONG kHeaderHeight = 26;
struct HeaderColumn {
    LONG left;  // from the header's left edge
    LONG right;
    const wchar_t* title; // resource string
};
const HeaderColumn kColumns[] = {
    {0, 298, L"IDS_CLEANFAIL_COLUMN_NAME"},
    {298, 398, L"IDS_CLEANFAIL_COLUMN_VERSION"},
};
const LONG kTitleInset = 10;
const LONG kTitleRaise = 6;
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

    ComPtr<IUnknown> created;
    if (FAILED(CreateElement(CLSID_site_column, __uuidof(Isite_column), L"varnolith_column", created)))
        return;
    ComPtr<Isite_column> header = created.As<Isite_column>();
    ComPtr<Isite> headerSite = created.As<Isite>();
    if (!header || !headerSite)
        return;
    if (ComPtr<Isite_panel> container = FindCtrl(IDC_FAIL_CONTAINER).As<Isite_panel>())
        container->AddChild(headerSite.Get());
    RECT list = m_list ? GetElementRect(m_list.Get()) : RECT{};
    RECT strip{list.left, list.top - kHeaderHeight, list.right, list.top};
    if (!m_list)
        strip = RECT{};
    header->SetRect(&strip, 1);
    header->SetElementSetting(5);
    header->SetSplitterImage(GetResImage(L"IDI_SPLITER_CAP").Get());
    FillListHeader(header.Get());
    SetListHeader(m_list.Get(), headerSite.Get());
}

void CPopCleanFailWnd::FillListHeader(Isite_column* header)
{
    header->HeaderSetting71();
    for (int i = 0; i < 3; ++i)
        header->HeaderSetting72();
    header->ModifyStyleEx(0x10080, 0);
    header->HeaderSetting77(100);
    header->HeaderSetting87(2);
    ComPtr<IUnknown> skin = FindSkinObject(SKIN_KIND_ELEMENT, L"varnolith_history_listheader");

    RECT strip{};
    header->GetRect(&strip);
    int index = 0;
    for (const HeaderColumn& column : kColumns) {
        const int i = index++;
        ComPtr<IUnknown> created;
        if (FAILED(CreateElement(CLSID_site_panel, __uuidof(Isite_panel), L"varnolith_history_default", created)))
            continue;
        ComPtr<Isite_panel> panel = created.As<Isite_panel>();
        ComPtr<Isite> panelSite = created.As<Isite>();
        if (!panel || !panelSite)
            continue;
        header->AddColumn(panelSite.Get());
        header->SetColumn(0, i, panelSite.Get());
        RECT area{strip.left + column.left, strip.top, strip.left + column.right, strip.bottom};
        panel->SetRect(&area, 1);
        panel->SetElementSetting(5);
        panel->ModifyStyle(0, 0x20);
        if (skin)
            panel->SetSkin(skin.Get());

        ComPtr<IUnknown> titleCreated;
        if (FAILED(CreateElement(CLSID_site_text, __uuidof(Isite_text), L"varnolith_black_title", titleCreated)))
            continue;
        ComPtr<Isite_text> title = titleCreated.As<Isite_text>();
        if (!title)
            continue;
        RECT titleArea{area.left + kTitleInset, area.top - kTitleRaise, area.right, area.bottom};
        title->SetRect(&titleArea, 1);
        title->SetElementSetting(3);
        title->ModifyStyleEx(0x200, 0);
        SetElementText(title.Get(), GetResString(column.title).c_str());
        title->SetTitleFlag(1);
        title->SetCursor(::LoadCursorW(nullptr, IDC_HAND));
        panel->AddChild(titleCreated.As<Isite>().Get());
    }
    header->HeaderSetting73();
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
    CDrawIconCtrl* drawn = nullptr;
    if (icon) {
        ShowElement(image.Get(), FALSE);
        drawn = CDrawIconCtrl::CreateInSite(iconBox, panel.As<Isite_panel>().Get());
        if (drawn) {
            drawn->SetIcon(icon);
            drawn->SetSize(kIconSize, kIconSize);
        }
    }
    if (!drawn) {
        MoveElement(image.Get(), iconBox.left, iconBox.top, width, iconBox.bottom - iconBox.top);
        if (ComPtr<Isite_image> picture = image.As<Isite_image>())
            picture->SetImage(GetResImage(L"IDI_ITEM_DEFAULT_ICON").Get());
        ShowElement(image.Get(), TRUE);
    }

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

#include "popup/PopDetailWnd.h"

#include "IVarnolithPopWndMgr.h"
#include "core/items/SoftItemProps.h"
#include "core/items/UsageText.h"
#include "core/store/SoftDateText.h"
#include "core/suite/SoftFeedback.h"
#include "core/suite/UtilShellHelper.h"
#include "core/util/CommandLinePath.h"
#include "core/util/FileSizeText.h"
#include "core/util/IconCache.h"
#include "resource.h"
#include "site/DrawIconCtrl.h"
#include "site/SiteCalls.h"
#include "site/SiteLookup.h"
#include "site/SoftIconSpot.h"

namespace varnolith {

using namespace PaviloUI;
using atl::ComPtr;

namespace {

enum : int {
    kIconSize = 48,
    kBundledShift = 32, // the source line pushes the lines below it down
};
enum : DWORD {
    kTextStyleEx1 = 0x200,
    kTextStyleEx2 = 0x8000,
};

// A detail line: its text in the framework's detail form, then redrawn.
void FillDetailText(IUnknown* element, const wchar_t* text)
{
    ComPtr<Isite_text> site = element ? ComPtr<IUnknown>(element).As<Isite_text>() : ComPtr<Isite_text>();
    if (!site)
        return;
    site->ModifyStyleEx(kTextStyleEx1, 0);
    site->ModifyStyleEx(kTextStyleEx2, 0);
    SetCtrlText(site.Get(), text);
    site->SetTextFlag(1);
    site->Update(1);
}

void MoveDown(IUnknown* element, LONG by)
{
    RECT rect = GetElementRect(element);
    if (rect.right == rect.left && rect.bottom == rect.top)
        return;
    MoveElement(element, KEEP_COORD, rect.top + by, KEEP_COORD, KEEP_COORD);
}

void SetHandCursor(IUnknown* element)
{
    ComPtr<Isite_text> link = element ? ComPtr<IUnknown>(element).As<Isite_text>() : ComPtr<Isite_text>();
    if (link)
        link->SetCursor(::LoadCursorW(nullptr, IDC_HAND));
}

// The folder text of a location as Explorer takes it.
atl::CString LocationToFolderPath(const wchar_t* location)
{
    atl::CString path = CommandLineToPath(location);
    path.Replace(L"\\\\", L"\\");
    path.Replace(L"\"", L"");
    path.Replace(L"/", L"\\");
    return path;
}

} // namespace

CPopDetailWnd::CPopDetailWnd() : CPopWndImpl(IDD_POP_DETAIL) {}

CPopDetailWnd::~CPopDetailWnd()
{
    for (int id : {IDC_DETAIL_OPEN_FOLDER, IDC_DETAIL_FEEDBACK, IDC_DETAIL_CLOSE})
        UnadviseCtrl(id);
    if (m_showIgnore)
        UnadviseCtrl(IDC_DETAIL_IGNORE);
    m_area.Reset();
    m_item.Reset();
}

int CPopDetailWnd::GetWndType() const
{
    return POPWND_DETAIL;
}

atl::CString CPopDetailWnd::GetXmlPath()
{
    return PopWndThemePath(L"VarnolithDetailWnd.xml");
}

BOOL CPopDetailWnd::AdviseCtrls()
{
    for (int id : {IDC_DETAIL_OPEN_FOLDER, IDC_DETAIL_FEEDBACK, IDC_DETAIL_CLOSE})
        AdviseCtrl(id);
    if (m_showIgnore)
        AdviseCtrl(IDC_DETAIL_IGNORE);
    return TRUE;
}

BOOL CPopDetailWnd::OnSiteCreated()
{
    if (!Container())
        return FALSE;
    m_area = FindCtrl(IDC_DETAIL_AREA).As<Isite_panel>();
    if (!m_area)
        return FALSE;
    m_item = reinterpret_cast<IVarnolithSoftItem*>(static_cast<UINT_PTR>(static_cast<DWORD>(Param1())));
    m_showIgnore = Param2() > 0;
    FillDetails();
    return TRUE;
}

void CPopDetailWnd::FillDetails()
{
    if (!m_item || !m_area)
        return;
    if (ComPtr<Isite> panel = GetChildCtrl(m_area.Get(), IDC_DETAIL_ICON_PANEL)) {
        if (!GetChildCtrl(panel.Get(), IDC_DETAIL_ICON))
            return; // a broken icon panel: the window stays as built
        FillIcon();
    }

    if (ComPtr<Isite> name = GetChildSite(m_area.Get(), IDC_DETAIL_NAME, TRUE)) {
        name->ModifyStyleEx(kTextStyleEx1, 0);
        name->ModifyStyleEx(kTextStyleEx2, 0);
        SetCtrlText(name.Get(), m_item->GetName());
        if (ComPtr<Isite_text> text = name.As<Isite_text>())
            text->SetTextFlag(1);
        ShowElement(name.Get(), TRUE);
        name->Update(1);
    }
    if (ComPtr<Isite_text> desc = GetChildText(m_area.Get(), IDC_DETAIL_DESC, TRUE)) {
        SetCtrlText(desc.Get(), GetSoftDetailText(m_item.Get()).c_str());
        desc->SetTextFlag(1);
    }

    const bool bundled = IsSoftBundled(m_item.Get());
    ComPtr<Isite> sourceLabel = GetChildCtrl(m_area.Get(), IDC_DETAIL_SOURCE_LABEL);
    ComPtr<Isite> source = GetChildCtrl(m_area.Get(), IDC_DETAIL_SOURCE);
    ShowElement(sourceLabel.Get(), bundled);
    ShowElement(source.Get(), bundled);
    if (bundled) {
        atl::CString from = GetSoftSource(m_item.Get());
        if (from.IsEmpty())
            from = GetResString(L"IDI_STR_USEDATE_UNKNOWN");
        if (ComPtr<Isite_text> text = source.As<Isite_text>()) {
            text->ModifyStyleEx(kTextStyleEx1, 0);
            SetCtrlText(text.Get(), from.c_str());
            text->SetTextFlag(1);
        }
        MoveDown(GetChildCtrl(m_area.Get(), IDC_DETAIL_INSTALL_LABEL).Get(), kBundledShift);
    }
    FillInstallTexts(bundled);

    FillDetailText(GetChildCtrl(m_area.Get(), IDC_DETAIL_SIZE).Get(), FormatFileSize(GetSoftSize(m_item.Get())).c_str());

    SetHandCursor(FindCtrl(IDC_DETAIL_OPEN_FOLDER).Get());
    SetHandCursor(FindCtrl(IDC_DETAIL_FEEDBACK).Get());
    ComPtr<Isite> ignore = FindCtrl(IDC_DETAIL_IGNORE);
    ShowElement(ignore.Get(), m_showIgnore);
    if (m_showIgnore)
        SetHandCursor(ignore.Get());
}

void CPopDetailWnd::FillIcon()
{
    ComPtr<Isite_panel> panel = GetChildCtrl(m_area.Get(), IDC_DETAIL_ICON_PANEL).As<Isite_panel>();
    ComPtr<Isite> image = GetChildCtrl(panel.Get(), IDC_DETAIL_ICON);
    HICON icon = GetSoftIcon(m_item->GetIconPath(), GetIconCache(), kIconSize);
    ShowIconOrDefault(IconSpot{panel.Get(), image.Get(), GetElementRect(image.Get()), kIconSize}, icon,
                      PlaceUnderIcon::Kept, GetResImage(L"IDI_DEFAULT_SOFT_ICON").Get(), false);
}

void CPopDetailWnd::FillInstallTexts(bool bundled)
{
    if (ComPtr<Isite> kind = GetChildCtrl(m_area.Get(), IDC_DETAIL_INSTALL_KIND)) {
        SetElementTextStyle(kind.Get(), bundled ? L"varnolith_static_sd_soft_how" : L"varnolith_static_s_name");
        FillDetailText(kind.Get(),
                       GetResString(bundled ? L"IDI_STR_KUNGBANG_INSTALL" : L"IDI_STR_NORMAL_INSTALL").c_str());
    }

    const INT64 installTime = m_item->GetInstallTime();
    const INT64 lastUse = m_item->GetLastUseTime();
    if (ComPtr<Isite> date = GetChildCtrl(m_area.Get(), IDC_DETAIL_INSTALL_DATE)) {
        int year = 0, month = 0, day = 0;
        const atl::CString text = installTime > 0 && LocalDateOf(installTime, year, month, day)
                                      ? atl::FormatString(L"%d-%d-%d", year, month, day)
                                      : GetResString(L"IDI_STR_INSTALLDATE_UNKNOWN");
        FillDetailText(date.Get(), text.c_str());
        if (bundled)
            MoveDown(date.Get(), kBundledShift);
    }

    if (ComPtr<Isite> usage = GetChildCtrl(m_area.Get(), IDC_DETAIL_USAGE)) {
        // A time before 1970 is no date of use.
        const bool unknown = lastUse < 0 || (lastUse == 0 && installTime == 0);
        SetElementTextStyle(usage.Get(), L"varnolith_static_s_name");
        FillDetailText(usage.Get(), unknown ? GetResString(L"IDI_STR_USEDATE_UNKNOWN").c_str()
                                            : GetUsagePeriodText(lastUse, installTime).c_str());
    }
}

LONG CPopDetailWnd::OnSiteEvent(UINT message, WPARAM wParam, LPARAM, IDispatch*)
{
    if (message != WM_COMMAND || HIWORD(wParam) != 0)
        return 0;
    switch (LOWORD(wParam)) {
    case IDC_DETAIL_OPEN_FOLDER:
        if (!m_item)
            return E_FAIL;
        OpenSoftFolder();
        break;
    case IDC_DETAIL_FEEDBACK:
        SendFeedback();
        break;
    case IDC_DETAIL_CLOSE:
        CloseWnd(0);
        break;
    case IDC_DETAIL_IGNORE:
        if (m_showIgnore)
            CloseWnd(POPWND_RESULT_IGNORE);
        break;
    default:
        break;
    }
    return 0;
}

void CPopDetailWnd::OpenSoftFolder()
{
    const atl::CString path = LocationToFolderPath(m_item->GetLocation());
    GetUtilShellHelper()->OpenFileLocation(path.c_str());
}

void CPopDetailWnd::SendFeedback()
{
    SendSoftFeedback(m_hWnd);
}

} // namespace varnolith

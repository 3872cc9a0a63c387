// The main page's result view: after a clean the title area and the list
// give way to CleanResultWindow.xml, either the success view (how many
// programs went, in how long, how much space came back, a link to the
// failures) or the failure view when nothing was removed. Its return
// controls bring the list back with a new scan. User-interface thread only.
#include "page/VarnolithUIPage.h"

#include "atl/ThemeFormat.h"
#include "core/items/SoftItemProps.h"
#include "core/suite/TarnisCommonBinding.h"
#include "core/util/FileSizeText.h"
#include "core/util/RichText.h"
#include "page/CleanFailUIPage.h"
#include "page/RebootMsgBox.h"
#include "site/SiteCalls.h"
#include "site/SiteElements.h"
#include "site/SiteLookup.h"
#include "site/SiteSkin.h"

#include <algorithm>

namespace varnolith {

namespace {

using namespace PaviloUI;
using atl::ComPtr;
using atl::CString;

const DWORD kTextStyleEx = 0x200;
const wchar_t* const kFailTitleFormat = L"%s哎呀，出了点意外，清理失败了";
const wchar_t* const kSummaryFormat = L"%s%d %s个软件已在 %s%d %s秒内清理完毕，共节省空间 %s%s";
const wchar_t* const kResultTextStyle = L"cleanresult_gray_title";
const wchar_t* const kLinkTextStyle = L"varnolith_txt_link_10";
const LONG kFailLinkGap = 10;
const LONG kDetailLinkGap = 5;
const LONG kRootMargin = 5;

// A visible text of the result view with its text style added.
void ShowResultText(Isite* site, const wchar_t* text)
{
    site->ModifyStyleEx(kTextStyleEx, 0);
    SetCtrlText(site, text);
    ShowSite(site, TRUE);
}

} // namespace

void CVarnolithUIPage::ShowResultView(int removedCount, BOOL showNow, BOOL fillTexts)
{
    if (!m_resultRoot)
        return;
    if (showNow) {
        ShowSite(m_titlePanel.Get(), FALSE);
        ShowSite(m_mainList.Get(), FALSE);
    }
    ComPtr<Isite> done = GetChildSite(m_resultRoot.Get(), IDC_RESULT_DONE_PANEL, FALSE);
    ComPtr<Isite> fail = GetChildSite(m_resultRoot.Get(), IDC_RESULT_FAIL_PANEL, FALSE);
    const int failures = static_cast<int>(m_failed.size());
    if (removedCount == 0)
        FillFailureView(done.Get(), fail.Get(), failures);
    else if (fillTexts)
        FillSuccessView(done.Get(), fail.Get(), removedCount, failures);
    if (!showNow)
        return;
    ShowSite(m_resultRoot.Get(), TRUE);
    if (NeedsRestart()) {
        CRebootMsgBox prompt;
        const INT_PTR answer = prompt.DoModal(m_hostWnd);
        if (!IsGoing() && answer == IDOK)
            RequestRestart();
    }
}

BOOL CVarnolithUIPage::NeedsRestart() const
{
    // Removed is what the engine reported: a program it passed over was not.
    for (size_t i = 0; i < m_clean.Count(); ++i) {
        if (m_clean.IsRemovedAt(i) && ReadSoftBool(m_clean.OutcomeAt(i), SOFTPROP_NEEDS_REBOOT))
            return TRUE;
    }
    return FALSE;
}

void CVarnolithUIPage::RequestRestart()
{
    if (!GetBoundTarnisCommonInstance())
        LoadCommonLibExports();
    PFN_GetTarnisCommonInstance getInstance = GetBoundTarnisCommonInstance();
    ITarnisCommon* common = getInstance ? getInstance() : nullptr;
    ITarnisCommonInfo* info = common ? common->GetInfo() : nullptr;
    if (info)
        info->RequestRestart();
}

void CVarnolithUIPage::FillFailureView(IUnknown* done, IUnknown* fail, int failures)
{
    ShowSite(done, FALSE);
    ShowSite(fail, TRUE);
    if (ComPtr<Isite> title = GetChildSite(fail, IDC_RESULT_FAIL_TITLE, FALSE)) {
        ShowResultText(title.Get(), atl::FormatString(kFailTitleFormat, kRichGray17pt).c_str());
        title->Update(0);
    }
    ComPtr<Isite> desc = GetChildSite(fail, IDC_RESULT_FAIL_DESC, FALSE);
    if (desc) {
        ApplyTextStyle(desc.Get(), kResultTextStyle);
        ShowResultText(desc.Get(), atl::FormatThemeString(GetSkinString(m_resultResources.Get(),
                                                                        L"IDI_STR_CLEAN_FAIL_DESC").c_str(),
                                                          {failures})
                                       .c_str());
    }
    ComPtr<Isite> link = GetChildSite(fail, IDC_RESULT_FAIL_LINK, FALSE);
    if (!link)
        return;
    ApplyTextStyle(link.Get(), kLinkTextStyle);
    link->ModifyStyleEx(kTextStyleEx, 0);
    if (failures == 0) {
        ShowSite(link.Get(), FALSE);
        return;
    }
    SetCtrlText(link.Get(), GetSkinString(m_resultResources.Get(), L"IDI_STR_CLEAN_FAIL_DETAIL").c_str());
    if (desc)
        PlaceRightOf(link.Get(), desc.Get(), kFailLinkGap, RightOfLine::AnchorTop);
    ShowSite(link.Get(), TRUE);
}

void CVarnolithUIPage::FillSuccessView(IUnknown* done, IUnknown* fail, int removedCount, int failures)
{
    ShowSite(done, TRUE);
    ShowSite(fail, FALSE);
    ComPtr<Isite> file = GetChildSite(done, IDC_RESULT_FILE_TEXT, FALSE);
    if (file) {
        ApplyTextStyle(file.Get(), kResultTextStyle);
        CString text = GetSkinString(m_resultResources.Get(), L"IDI_STR_CLEAN_FILE");
        if (failures > 0)
            text += L", ";
        ShowResultText(file.Get(), text.c_str());
        file->Update(0);
    }
    if (ComPtr<Isite> link = GetChildSite(done, IDC_RESULT_FAIL_DETAIL_LINK, FALSE)) {
        ApplyTextStyle(link.Get(), kLinkTextStyle);
        if (failures > 0) {
            if (file)
                PlaceRightOf(link.Get(), file.Get(), kDetailLinkGap, RightOfLine::AnchorTop);
            SetCtrlText(link.Get(), atl::FormatThemeString(GetSkinString(m_resultResources.Get(),
                                                                         L"IDI_STR_CLEAN_FAIL").c_str(),
                                                           {failures})
                                        .c_str());
            ShowSite(link.Get(), TRUE);
        } else {
            ShowSite(link.Get(), FALSE);
        }
    }
    ComPtr<Isite> summary = GetChildSite(done, IDC_RESULT_SUMMARY, FALSE);
    if (summary) {
        const int seconds = m_clean.Seconds();
        const CString size = FormatFileSize(m_clean.RemovedBytes());
        ShowResultText(summary.Get(),
                       atl::FormatString(kSummaryFormat, kRichOrange17ptBold, removedCount, kRichGray17pt, kRichOrange17ptBold,
                                         seconds, kRichGray17pt, kRichOrange17ptBold, size.c_str())
                           .c_str());
        summary->Update(0);
    }
    if (ComPtr<Isite_image> picture = GetChildImage(done, IDC_RESULT_PICTURE, FALSE)) {
        picture->SetImage(GetResultImage(L"IDI_RESULT_BIG_PIC").Get());
        ShowSite(picture.Get(), TRUE);
        picture->Update(1);
    }
    if (summary) {
        RECT root = GetSiteRect(m_resultRoot.Get());
        root.right = std::max(GetSiteRect(summary.Get()).right, GetSiteRect(m_resultShareLink.Get()).right) +
                     kRootMargin;
        SetSiteRect(m_resultRoot.Get(), root);
    }
    if (m_pageRoot)
        m_pageRoot->Relayout();
}

LONG CVarnolithUIPage::OnReturnFromResult()
{
    if (ComPtr<Isite> desc = GetChildSite(m_titlePanel.Get(), IDC_TITLE_DESC, FALSE)) {
        desc->ModifyStyleEx(kTextStyleEx, 0);
        SetCtrlText(desc.Get(), GetSkinString(m_mainResources.Get(), L"IDI_STR_TITLE_DESC").c_str());
        ShowSite(desc.Get(), TRUE);
    }
    ShowSite(m_titlePanel.Get(), TRUE);
    ShowSite(m_resultRoot.Get(), FALSE);
    ShowSite(m_trashCan.Get(), FALSE);
    StartScan();
    return 0;
}

LONG CVarnolithUIPage::OnShowCleanFail()
{
    if (m_failed.empty())
        return 0;
    CCleanFailUIPage dialog(&m_failed);
    dialog.SetUIEngine(m_uiEngine);
    dialog.DoModal(m_hostWnd);
    return 0;
}

} // namespace varnolith

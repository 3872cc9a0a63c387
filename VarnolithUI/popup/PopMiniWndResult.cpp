// The reminder's result view: how many programs went, in how long, how
// much space came back, and the failures with their link.
#include "popup/PopMiniWnd.h"

#include "atl/ThemeFormat.h"
#include "core/util/FileSizeText.h"
#include "popup/PopMiniRows.h"

namespace varnolith {

using namespace PaviloUI;
using atl::ComPtr;

namespace {

const int kNoteGapAfterSuccess = 10;
const int kNoteGapAfterFailure = 20;

} // namespace

void CPopMiniWnd::ShowResultView()
{
    ShowCtrl(FALSE, IDC_MINI_PROGRESS);
    if (ComPtr<Isite_image> image = FindCtrl(IDC_MINI_TITLE_IMAGE).As<Isite_image>()) {
        image->SetImage(GetResImage(L"IDI_TITLE").Get());
        image->Play(0, 0);
        image->Update(1);
    }
    ShowResultTexts(m_clean.RemovedCount(), m_clean.Seconds(),
                    FormatMiniSizeText(static_cast<INT64>(m_clean.RemovedBytes())));
    ShowCtrl(FALSE, IDC_MINI_FINDINGS);
    ShowCtrl(TRUE, IDC_MINI_RESULT);
    if (!m_compact)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, MINI_WND_CX, MINI_WND_CY_COMPACT, SWP_NOMOVE | SWP_NOZORDER);
}

void CPopMiniWnd::ShowResultTexts(int done, int seconds, const atl::CString& sizeText)
{
    ComPtr<Isite> panel = FindCtrl(IDC_MINI_RESULT);
    ComPtr<Isite> title = GetChildCtrl(panel.Get(), IDC_MINI_RESULT_TITLE);
    ComPtr<Isite> text = GetChildCtrl(panel.Get(), IDC_MINI_RESULT_TEXT);
    ComPtr<Isite> note = GetChildCtrl(panel.Get(), IDC_MINI_RESULT_NOTE);
    ComPtr<Isite> link = GetChildCtrl(panel.Get(), IDC_MINI_FAIL_LINK);
    const int failures = m_proxy->CleanFailStore().GetItemCount();
    if (done > 0) {
        SetElementText(title.Get(), GetResString(L"IDI_STR_CLEAN_SUCC").c_str());
        SetElementText(text.Get(), atl::FormatThemeString(GetResString(L"IDI_STR_CLEAN_RESULT").c_str(),
                                                          {done, seconds, sizeText})
                                       .c_str());
        ShowElement(text.Get(), TRUE);
        const RECT above = GetElementRect(text.Get());
        ShowElement(note.Get(), FALSE);
        ShowElement(link.Get(), FALSE);
        if (failures <= 0)
            return;
        SetElementTextStyle(note.Get(), L"cleanresult_gray_title_s");
        ShowElement(note.Get(), TRUE);
        SetElementText(note.Get(), GetResString(L"IDI_STR_CLEAN_REBOOT").c_str());
        SetTextFlag(note.Get());
        MoveElement(note.Get(), above.left, above.bottom + kNoteGapAfterSuccess, KEEP_COORD, KEEP_COORD);
        SetElementTextStyle(link.Get(), L"varnolith_txt_link_10_s");
        ShowElement(link.Get(), TRUE);
        SetElementText(link.Get(),
                       atl::FormatThemeString(GetResString(L"IDI_STR_CLEAN_FAIL").c_str(), {failures}).c_str());
        SetTextFlag(link.Get());
        MoveElement(link.Get(), GetElementRect(note.Get()).right + kNoteGapAfterSuccess,
                    above.bottom + kNoteGapAfterSuccess, KEEP_COORD, KEEP_COORD);
        return;
    }
    ShowElement(text.Get(), FALSE);
    SetElementText(title.Get(), GetResString(L"IDI_STR_CLEAN_FAIL_ZERO").c_str());
    SetTextFlag(title.Get());
    const RECT above = GetElementRect(title.Get());
    SetElementTextStyle(note.Get(), L"cleanresult_gray_title_s");
    ShowElement(note.Get(), TRUE);
    SetElementText(note.Get(),
                   atl::FormatThemeString(GetResString(L"IDI_STR_CLEAN_FAIL_DESC").c_str(), {failures}).c_str());
    SetTextFlag(note.Get());
    MoveElement(note.Get(), above.left, above.bottom + kNoteGapAfterFailure, KEEP_COORD, KEEP_COORD);
    SetElementTextStyle(link.Get(), L"varnolith_txt_link_10_s");
    if (failures < 1) {
        ShowElement(link.Get(), FALSE);
        return;
    }
    SetElementText(link.Get(), GetResString(L"IDI_STR_CLEAN_FAIL_DETAIL").c_str());
    SetTextFlag(link.Get());
    ShowElement(link.Get(), TRUE);
    MoveElement(link.Get(), GetElementRect(note.Get()).right + kNoteGapAfterFailure,
                above.bottom + kNoteGapAfterFailure, KEEP_COORD, KEEP_COORD);
}

} // namespace varnolith

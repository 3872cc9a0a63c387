#pragma once
// The ignore-list dialog: the ignored programs the current scan found, one
// row each, whose ignore the user cancels by row link or by check box. Every
// cancel is written to the ignore list at once and reported to the page;
// the dialog ends with IDOK when it cancelled anything, else IDCANCEL.
#include "VarnolithEng.h"
#include "page/IgnoreListOwner.h"
#include "resource.h"
#include "site/CheckRowList.h"
#include "site/SiteDialogFrame.h"

namespace varnolith {

class CCleanIgnoreSoftUIPage : public CSiteDialogFrame<CCleanIgnoreSoftUIPage> {
public:
    enum : int {
        IDC_IGNORE_CONTAINER = 1280,
        IDC_IGNORE_LIST = 1283,
        IDC_IGNORE_BTN_CANCEL = 1291,
        IDC_IGNORE_BTN_CLOSE = 1292,
        IDC_IGNORE_ROW_TEMPLATE = 1331,
        IDC_IGNORE_ROW_PANEL = 1332,
        IDC_IGNORE_ROW_CHECK = 1333,
        IDC_IGNORE_ROW_DEFAULT_ICON = 1334,
        IDC_IGNORE_ROW_NAME = 1335,
        IDC_IGNORE_ROW_CANCEL_LINK = 1336,
        IDC_IGNORE_CHECK_ALL = 1439,
    };

    explicit CCleanIgnoreSoftUIPage(IIgnoreListOwner& owner)
        : CSiteDialogFrame(IDD_IGNORE_SOFT), m_owner(owner)
    {
    }

    static const wchar_t* XmlName() { return L"IgnoreSoftWindow.xml"; }
    static int ContainerId() { return IDC_IGNORE_CONTAINER; }

    // Frame hooks.
    BOOL FetchControls();
    void AdviseControls();
    void FillContent();
    void OnClick(WORD id, IDispatch* sender);
    INT_PTR CloseResult() const { return m_changed ? IDOK : IDCANCEL; }
    PaviloUI::Isite_list* WheelList() const { return m_list.Get(); }
    void OnTeardown();

private:
    static const CheckRowIds kRowIds;

    void LoadIgnoredIds();
    void BuildRows();
    void AddRow(const wchar_t* key);
    // Cancels the item's ignore; removes row from the list when given.
    void CancelIgnore(IVarnolithSoftItem* item, PaviloUI::Isite* row);
    void CancelChecked();
    void CheckAll();
    int CountChecked() const;
    void UpdateCancelButton();
    void RemoveRow(PaviloUI::Isite* row);

    IIgnoreListOwner& m_owner;
    atl::ComPtr<PaviloUI::Isite_panel> m_rowTemplate;
    atl::ComPtr<PaviloUI::Isite_list> m_list;
    atl::ComPtr<PaviloUI::Isite_button> m_cancelButton;
    atl::ComPtr<PaviloUI::Isite_button> m_closeButton;
    atl::ComPtr<PaviloUI::Isite_text> m_checkAll;
    BOOL m_headerBuilt = FALSE;
    std::vector<atl::CString> m_ignoredKeys;
    BOOL m_changed = FALSE;
};

} // namespace varnolith

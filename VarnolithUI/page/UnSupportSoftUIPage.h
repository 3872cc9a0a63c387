#pragma once
// The unsupported-software dialog: the installed programs this component
// cannot clean, by name, with icon and installation date. It only informs;
// its button ends it with IDOK, closing the window with IDCANCEL.
#include "VarnolithEng.h"
#include "resource.h"
#include "site/SiteDialogFrame.h"

namespace varnolith {

class CUnSupportSoftUIPage : public CSiteDialogFrame<CUnSupportSoftUIPage> {
public:
    enum : int {
        IDC_UNSUPPORTED_CONTAINER = 1230,
        IDC_UNSUPPORTED_LIST = 1236,
        IDC_UNSUPPORTED_BTN_OK = 1241,
        IDC_UNSUPPORTED_ROW_TEMPLATE = 1327,
        IDC_UNSUPPORTED_ROW_NAME = 1328,
        IDC_UNSUPPORTED_ROW_DATE = 1329,
        IDC_UNSUPPORTED_ROW_ICON = 1330,
    };

    // The page's unsupported programs, sorted by name in place when the
    // dialog opens; the page keeps them (the dialog holds no references).
    explicit CUnSupportSoftUIPage(std::vector<atl::ComPtr<IVarnolithSoftItem>>& items)
        : CSiteDialogFrame(IDD_UNSUPPORT_SOFT), m_items(items)
    {
    }

    // How the page opens it: modally over owner with the page's engine,
    // only when items holds a program. FALSE when nothing was opened.
    static BOOL Show(HWND owner, PaviloUI::Isite_engine* engine, std::vector<atl::ComPtr<IVarnolithSoftItem>>& items)
    {
        if (items.empty())
            return FALSE;
        CUnSupportSoftUIPage dialog(items);
        dialog.SetUIEngine(engine);
        dialog.DoModal(owner);
        return TRUE;
    }

    static const wchar_t* XmlName() { return L"UnSupportSoftWindow.xml"; }
    static int ContainerId() { return IDC_UNSUPPORTED_CONTAINER; }

    // Frame hooks.
    BOOL FetchControls();
    void AdviseControls();
    void FillContent();
    void OnClick(WORD id, IDispatch* sender);
    void OnTeardown();

private:
    void PopulateList();
    void AddRow(IVarnolithSoftItem* item);

    std::vector<atl::ComPtr<IVarnolithSoftItem>>& m_items;
    atl::ComPtr<PaviloUI::Isite_list> m_list;
    atl::ComPtr<PaviloUI::Isite_panel> m_rowTemplate;
    atl::ComPtr<PaviloUI::Isite_button> m_okButton;
};

} // namespace varnolith

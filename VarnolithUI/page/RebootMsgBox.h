#pragma once
// The restart prompt of the result view: its look and texts are the theme
// file's; OK ends it with IDOK, Cancel and closing with IDCANCEL. It needs
// no framework engine and registers no resources, and it stays an empty
// window, ending with IDCANCEL, when its file does not build.
#include "resource.h"
#include "site/SharedWindowIds.h"
#include "site/SiteDialogFrame.h"

namespace varnolith {

class CRebootMsgBox : public CSiteDialogFrame<CRebootMsgBox> {
public:
    CRebootMsgBox() : CSiteDialogFrame(IDD_REBOOT_MSGBOX) {}

    static const wchar_t* XmlName() { return kRebootMsgboxXml; }
    static int ContainerId() { return 0; }

    // Frame hooks.
    const wchar_t* WindowText() const { return nullptr; }
    bool RegistersResources() const { return false; }
    void AdviseControls()
    {
        // Both undone by the frame before the window goes.
        AdviseElement(GetChildSite(m_root.Get(), IDC_REBOOT_BTN_OK, TRUE).Get());
        AdviseElement(GetChildSite(m_root.Get(), IDC_REBOOT_BTN_CANCEL, TRUE).Get());
    }
    void OnClick(WORD id, IDispatch*)
    {
        if (id == IDC_REBOOT_BTN_OK)
            EndDialog(IDOK);
        else if (id == IDC_REBOOT_BTN_CANCEL)
            EndDialog(IDCANCEL);
    }
};

} // namespace varnolith

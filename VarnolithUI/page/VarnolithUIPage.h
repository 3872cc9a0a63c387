#pragma once
// The one main page of the process, as far as the framework glue and the
// dialogs need it: the host's UI engine. The page's building, lists and
// views grow here.
#include "PaviloUI/PaviloUI.h"
#include "atl/ComPtr.h"

namespace varnolith {

class CVarnolithUIPage {
public:
    CVarnolithUIPage() = default;
    CVarnolithUIPage(const CVarnolithUIPage&) = delete;
    CVarnolithUIPage& operator=(const CVarnolithUIPage&) = delete;
    // Clears the single-page reference: the next GetVarnolithUIPage makes a new page.
    virtual ~CVarnolithUIPage();

    // The host's engine, kept without a reference; null until the page is created.
    PaviloUI::Isite_engine* GetUIEngine() const { return m_uiEngine; }

    // Named skins through the page's own engine (kinds 11 and 9).
    BOOL GetTextStyle(const wchar_t* name, atl::ComPtr<IUnknown>& out) const;
    BOOL GetElementSkin(const wchar_t* name, atl::ComPtr<IUnknown>& out) const;

private:
    // Test builds give the page its engine without a host (tests/support).
    friend struct VarnolithUIPageTestSeam;

    PaviloUI::Isite_engine* m_uiEngine = nullptr;
};

// The single page, made on the first call.
CVarnolithUIPage* GetVarnolithUIPage();

} // namespace varnolith

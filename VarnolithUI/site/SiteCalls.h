#pragma once
// One-call wrappers over element operations. Each takes any interface of
// the element; with a null element (or one that lacks the interface) the
// call fails with E_POINTER and changes nothing, and readers give an empty
// result.
#include "PaviloUI/PaviloUI.h"
#include "atl/CString.h"
#include "atl/ComPtr.h"

namespace varnolith {

// Whether both pointers are the same COM object (false when either is null).
bool IsSameObject(IUnknown* a, IUnknown* b);

HRESULT SetSiteTemplateData(IUnknown* element, IUnknown* data);
atl::CString GetSiteStringProperty(IUnknown* element);
atl::ComPtr<IUnknown> GetSiteObjectProperty(IUnknown* element);
// The element's user-data word; 0 when there is none.
DWORD GetSiteUserData(IUnknown* element);
atl::ComPtr<PaviloUI::Isite> GetSiteParent(IUnknown* element);
HRESULT SetSiteToolTip(IUnknown* element, const wchar_t* text);
// SetText on the element's text interface; the result is not looked at.
void SetCtrlText(IUnknown* element, const wchar_t* text);
// The 16-bit check state (non-zero: checked); 0 for no button.
SHORT GetSiteCheck(IUnknown* button);
// The page window's companion object (element operation 22).
atl::ComPtr<PaviloUI::Isite_companion> GetSiteCompanion(IUnknown* element);
// Refresh on the element's companion after icons or rows left it; nothing without one.
void RefreshSiteCompanion(IUnknown* element);

// Disabled bit 0x400 removed (enable) or added, then Update(0).
void EnableActionButton(IUnknown* button, BOOL enable);

// Rectangles, placing right of another element, the hand cursor and movies.
RECT GetSiteRect(IUnknown* element); // empty for no element
void SetSiteRect(IUnknown* element, const RECT& rect);
void SetSiteHandCursor(IUnknown* text);
// Which line an element placed right of an anchor stands on.
enum class RightOfLine {
    Own,        // its own top and bottom
    AnchorTop,  // the anchor's top, its own height
    AnchorSpan, // the anchor's top and bottom
};
// element keeps its width and goes gap pixels right of anchor.
void PlaceRightOf(IUnknown* element, IUnknown* anchor, LONG gap, RightOfLine line);
// The image plays movie with count frames of delayMs each (Play mode 1
// loops, 2 plays once); returns FALSE when the delays could not be made.
BOOL PlaySiteMovie(IUnknown* image, IUnknown* movie, int count, UINT delayMs, int mode);

// Resource table, loader and theme calls.
atl::ComPtr<IUnknown> GetResourceImage(PaviloUI::Isite_resource* table, const wchar_t* name);
// The table's string, only when the framework answers exactly S_OK; else empty.
atl::CString GetSkinString(PaviloUI::Isite_resource* table, const wchar_t* name);
// The table's string on any success of the framework; else empty.
atl::CString GetResourceString(PaviloUI::Isite_resource* table, const wchar_t* name);
HRESULT CreateSiteInSite(PaviloUI::Isite_loader* loader, const wchar_t* path, IUnknown* parent,
                         atl::ComPtr<PaviloUI::Isite>& out);
HRESULT LoadThemeXml(PaviloUI::Isite_theme* theme, const wchar_t* path);
HRESULT LoadThemeUi(PaviloUI::Isite_theme* theme, const wchar_t* path);

} // namespace varnolith

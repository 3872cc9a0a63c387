#pragma once
// Named skins of the framework's skin manager, and applying them. Every
// lookup takes the engine of the window it serves: a pop-up's own, a
// dialog's, the page's.
#include "PaviloUI/PaviloUI.h"
#include "atl/ComPtr.h"

namespace varnolith {

// FALSE without an engine or a skin manager (out untouched); otherwise out
// is released and refilled with the skin object of that kind and name, and
// TRUE when there is one.
BOOL GetSkinObjectOf(PaviloUI::Isite_engine* engine, int kind, const wchar_t* name, atl::ComPtr<IUnknown>& out);

// The same for kinds 9, 11 and 2.
BOOL GetElementSkin(PaviloUI::Isite_engine* engine, const wchar_t* name, atl::ComPtr<IUnknown>& out);
BOOL GetTextStyle(PaviloUI::Isite_engine* engine, const wchar_t* name, atl::ComPtr<IUnknown>& out);
BOOL GetFontObject(PaviloUI::Isite_engine* engine, const wchar_t* name, atl::ComPtr<IUnknown>& out);

// Look the skin up and, when found, set it and redraw (Update(0));
// nothing otherwise.
void ApplyElementSkin(PaviloUI::Isite_engine* engine, IUnknown* element, const wchar_t* name);
void ApplyTextStyle(PaviloUI::Isite_engine* engine, IUnknown* element, const wchar_t* name);
void ApplyFont(PaviloUI::Isite_engine* engine, IUnknown* checkBox, const wchar_t* name);

} // namespace varnolith

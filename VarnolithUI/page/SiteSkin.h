#pragma once
// Named skins of the framework's skin manager, and applying them.
#include "PaviloUI/PaviloUI.h"
#include "atl/ComPtr.h"

namespace varnolith {

// FALSE without an engine or a skin manager (out untouched); otherwise out
// is released and refilled with the skin object of that kind and name, and
// TRUE when there is one.
BOOL GetSkinObjectOf(PaviloUI::Isite_engine* engine, int kind, const wchar_t* name, atl::ComPtr<IUnknown>& out);

// The same through the main page's UI engine (kinds 9, 11 and 2).
BOOL GetElementSkin(const wchar_t* name, atl::ComPtr<IUnknown>& out);
BOOL GetTextStyle(const wchar_t* name, atl::ComPtr<IUnknown>& out);
BOOL GetFontObject(const wchar_t* name, atl::ComPtr<IUnknown>& out);

// Look the skin up and, when found, set it and redraw (Update(0));
// nothing otherwise.
void ApplyElementSkin(IUnknown* element, const wchar_t* name);
void ApplyTextStyle(IUnknown* element, const wchar_t* name);
void ApplyFont(IUnknown* checkBox, const wchar_t* name);

} // namespace varnolith

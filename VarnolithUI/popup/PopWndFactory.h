#pragma once
// The window class of each pop-up type.
namespace varnolith {

class CPopWndBase;

// A new, unshown window object of the type; null for a type without a
// window class.
CPopWndBase* CreatePopWndOfType(int nType);

} // namespace varnolith

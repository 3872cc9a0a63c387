#pragma once
// The framework stand-in as the demo host uses it: its class factory for the
// engine and the loader, and its test interface (PaviloTest.h) to script the
// tour. Resolved by name from the loaded Pavilo.dll, so the host still starts
// (and names what is missing) in a suite folder without it.
#include "PaviloTest.h"
#include "PaviloUI/PaviloUI.h"
#include "atl/ComPtr.h"

#include <string>

namespace host {

class Framework {
public:
    // FALSE when Pavilo.dll is not loaded or lacks one of the exports.
    bool Bind();

    atl::ComPtr<PaviloUI::Isite_engine> CreateEngine() const;
    // Builds the window XML at path on hwnd; its root element in root.
    HRESULT BuildOnWindow(const std::wstring& path, HWND hwnd, atl::ComPtr<PaviloUI::Isite_window>& window,
                          atl::ComPtr<PaviloUI::Isite>& root) const;

    decltype(&PvTest_SetReadyHook) SetReadyHook = nullptr;
    decltype(&PvTest_TreeOf) TreeOf = nullptr;
    decltype(&PvTest_Find) Find = nullptr;
    decltype(&PvTest_NodeOf) NodeOf = nullptr;
    decltype(&PvTest_Click) Click = nullptr;
    // A property as text; empty for a bad node or name.
    std::wstring Get(PvNode node, const wchar_t* prop) const;
    std::wstring Get(PvNode node, const wchar_t* path, const wchar_t* prop) const { return Get(Find(node, path), prop); }
    // The element's rectangle in its window; empty when it has none.
    RECT RectOf(PvNode node) const;

private:
    HRESULT CreateObject(REFCLSID clsid, REFIID iid, void** out) const;

    using ClassObjectFn = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
    ClassObjectFn m_classObject = nullptr;
    decltype(&PvTest_Get) m_get = nullptr;
};

} // namespace host

#pragma once
// The window object of a tree built on an existing window: it subclasses
// the window (paint, input, the ready message, marshalled clicks) until the window
// is destroyed or the object is detached or released.
#include "Input.h"
#include "Node.h"
#include "Objects.h"
#include "Traps.h"
#include "atl/ComObject.h"

#include <string>

namespace pv {

class Companion;

class WindowObject final : public atl::ComObject<PaviloUI::Isite_window> {
public:
    // Takes a reference on root; one reference for the caller.
    static WindowObject* Create(HWND hwnd, Node* root, const std::wstring& xmlPath);
    HRESULT STDMETHODCALLTYPE GetRootSite(PaviloUI::Isite** root) override;
    HRESULT STDMETHODCALLTYPE Detach() override;
    HRESULT STDMETHODCALLTYPE SetWindowSkin(IUnknown* skin) override;
    PV_TRAPS("Isite_window")

    HWND Hwnd() const { return m_attached ? m_hwnd : nullptr; }
    Node* Root() const { return m_root; }
    const std::wstring& XmlPath() const { return m_path; }
    const std::shared_ptr<PvObject>& WindowSkin() const { return m_skin; }
    Companion* GetCompanionObject() const { return m_companion; }
    void Invalidate();
    InputState& Input() { return m_input; }
    const InputState& Input() const { return m_input; }

private:
    WindowObject(HWND hwnd, Node* root, const std::wstring& xmlPath);
    ~WindowObject() override;
    void Unhook();
    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR data);

    HWND m_hwnd;
    Node* m_root;
    std::wstring m_path;
    bool m_attached = false;
    std::shared_ptr<PvObject> m_skin;
    Companion* m_companion;
    InputState m_input;
};

// The companion object of a page window: counts its refreshes.
class Companion final : public PaviloUI::Isite_companion {
public:
    explicit Companion(WindowObject* owner) : m_owner(owner) { ObjectBorn(); }
    ~Companion() { ObjectDied(); }
    Companion(const Companion&) = delete;
    Companion& operator=(const Companion&) = delete;
    STDMETHODIMP QueryInterface(REFIID riid, void** out) override;
    // Lives as long as its window object; references go to the owner.
    STDMETHODIMP_(ULONG) AddRef() override { return m_owner->AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return m_owner->Release(); }
    HRESULT STDMETHODCALLTYPE Refresh() override;
    PV_TRAPS("Isite_companion")

    int refreshes = 0;

private:
    WindowObject* m_owner;
};

} // namespace pv

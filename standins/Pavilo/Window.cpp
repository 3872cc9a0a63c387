#include "Window.h"

#include "Events.h"
#include "Paint.h"
#include "Store.h"

#include <commctrl.h>

namespace pv {

namespace {
const UINT_PTR kSubclassId = 0x50564C4F; // one subclass per window
} // namespace

WindowObject* WindowObject::Create(HWND hwnd, Node* root, const std::wstring& xmlPath)
{
    WindowObject* window = new WindowObject(hwnd, root, xmlPath);
    window->AddRef();
    return window;
}

WindowObject::WindowObject(HWND hwnd, Node* root, const std::wstring& xmlPath)
    : m_hwnd(hwnd), m_root(root), m_path(xmlPath), m_companion(new Companion(this))
{
    ObjectBorn();
    m_root->AddRef();
    m_root->window = this;
    WindowObject* previous = nullptr;
    {
        Lock lock;
        auto& windows = TheStore().windows;
        auto it = windows.find(hwnd);
        if (it != windows.end())
            previous = it->second;
    }
    if (previous) {
        Log(L"CreateOnWindow replaces the tree of hwnd=%s", HexText(static_cast<DWORD>(reinterpret_cast<UINT_PTR>(hwnd))).c_str());
        previous->Unhook();
    }
    if (::SetWindowSubclass(hwnd, SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this))) {
        m_attached = true;
        Lock lock;
        TheStore().windows[hwnd] = this;
    }
}

WindowObject::~WindowObject()
{
    Unhook();
    m_root->window = nullptr;
    m_root->Release();
    delete m_companion;
    ObjectDied();
}

void WindowObject::Unhook()
{
    if (!m_attached)
        return;
    m_attached = false;
    ::RemoveWindowSubclass(m_hwnd, SubclassProc, kSubclassId);
    Lock lock;
    auto& windows = TheStore().windows;
    auto it = windows.find(m_hwnd);
    if (it != windows.end() && it->second == this)
        windows.erase(it);
}

HRESULT STDMETHODCALLTYPE WindowObject::GetRootSite(PaviloUI::Isite** root)
{
    NoteThread("Isite_window");
    if (!root)
        return E_POINTER;
    *root = m_root->Site();
    (*root)->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE WindowObject::Detach()
{
    NoteThread("Isite_window");
    Log(L"Detach hwnd=%s", HexText(static_cast<DWORD>(reinterpret_cast<UINT_PTR>(m_hwnd))).c_str());
    Unhook();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE WindowObject::SetWindowSkin(IUnknown* skin)
{
    NoteThread("Isite_window");
    std::shared_ptr<PvObject> obj = ObjectOf(skin);
    if (skin && (!obj || obj->type != PvObject::Type::Skin || obj->skinKind != PaviloUI::SKIN_KIND_WINDOW)) {
        Log(L"SetWindowSkin refused: not a window skin");
        return E_INVALIDARG;
    }
    m_skin = obj;
    Log(L"SetWindowSkin name=%s", obj ? obj->name.c_str() : L"(none)");
    Invalidate();
    return S_OK;
}

void WindowObject::Invalidate()
{
    if (m_attached)
        ::InvalidateRect(m_hwnd, nullptr, FALSE);
}

LRESULT CALLBACK WindowObject::SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data)
{
    auto* self = reinterpret_cast<WindowObject*>(data);
    if (msg == ReadyMessage()) {
        PvReadyHook hook;
        void* context;
        {
            Lock lock;
            hook = TheStore().readyHook;
            context = TheStore().readyContext;
        }
        // The hook may close the window and so release this object.
        std::wstring path = self->m_path;
        Log(L"ready %s", path.c_str());
        if (hook)
            hook(hwnd, path.c_str(), context);
        return 0;
    }
    if (msg == ClickMessage()) {
        Node* node = LiveNode(reinterpret_cast<void*>(wp));
        return node ? ClickNode(node, lp != 0) : PV_CLICK_BAD_NODE;
    }
    if (IsInputMessage(msg))
        return HandleInput(self, hwnd, msg, wp, lp);
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(hwnd, &ps);
        if (dc)
            PaintWindow(self, dc);
        ::EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_NCDESTROY:
        self->Unhook();
        break;
    }
    return ::DefSubclassProc(hwnd, msg, wp, lp);
}

STDMETHODIMP Companion::QueryInterface(REFIID riid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, __uuidof(PaviloUI::Isite_companion)))
        return E_NOINTERFACE;
    *out = static_cast<PaviloUI::Isite_companion*>(this);
    AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE Companion::Refresh()
{
    NoteThread("Isite_companion");
    ++refreshes;
    m_owner->Invalidate();
    return S_OK;
}

} // namespace pv

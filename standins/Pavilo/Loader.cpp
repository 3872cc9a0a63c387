// The loader: builds a window XML on an existing window or inside a host
// element.
#include "Classes.h"

#include "Builder.h"
#include "Node.h"
#include "Store.h"
#include "Traps.h"
#include "Window.h"
#include "atl/ComObject.h"

namespace pv {

namespace {

using namespace PaviloUI;

// Parses path and builds its <window> tree; null (and a log line) when the
// file is missing or malformed: a failed build never yields an empty tree.
Node* BuildWindowXml(const wchar_t* op, const std::wstring& path)
{
    std::wstring error;
    std::shared_ptr<XmlNode> doc = LoadXmlFile(path, &error);
    if (doc && doc->name != L"window")
        error = L"the root element is <" + doc->name + L">, not <window>";
    Node* root = nullptr;
    if (doc && error.empty())
        root = BuildTree(Description{doc, doc}, &error);
    if (!root)
        Log(L"%s %s: %s", op, path.c_str(), error.c_str());
    return root;
}

// A window file gives its window's size: a top-level window built from it
// gets the root's extent as its client area (its owner may move or resize it
// afterwards). Child windows keep the size their parent gave them.
void FitWindowToRoot(HWND hwnd, const Node* root)
{
    const LONG width = root->rect.right - root->rect.left;
    const LONG height = root->rect.bottom - root->rect.top;
    if (width <= 0 || height <= 0 || (::GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD))
        return;
    RECT frame{0, 0, width, height};
    ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongPtrW(hwnd, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongPtrW(hwnd, GWL_EXSTYLE)));
    ::SetWindowPos(hwnd, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

class Loader final : public atl::ComObject<Isite_loader> {
public:
    Loader() { ObjectBorn(); }

    HRESULT STDMETHODCALLTYPE CreateOnWindow(BSTR path, HWND hwnd, int, Isite_window** out) override
    {
        NoteThread("Isite_loader");
        if (!out)
            return E_POINTER;
        *out = nullptr;
        std::wstring file = path ? path : L"";
        HRESULT injected;
        if (Injected(L"CreateOnWindow", &injected)) {
            Log(L"CreateOnWindow %s: injected failure", file.c_str());
            return injected;
        }
        if (!::IsWindow(hwnd)) {
            Log(L"CreateOnWindow %s: not a window", file.c_str());
            return E_INVALIDARG;
        }
        Node* root = BuildWindowXml(L"CreateOnWindow", file);
        if (!root)
            return E_FAIL;
        FitWindowToRoot(hwnd, root);
        WindowObject* window = WindowObject::Create(hwnd, root, file);
        root->Release();
        Log(L"CreateOnWindow %s hwnd=%s", file.c_str(),
            HexText(static_cast<DWORD>(reinterpret_cast<UINT_PTR>(hwnd))).c_str());
        // Scripts run once the window's loop is going (after WM_INITDIALOG).
        ::PostMessageW(hwnd, ReadyMessage(), 0, 0);
        *out = window;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE CreateInSite(BSTR path, Isite* parent, Isite** out) override
    {
        NoteThread("Isite_loader");
        if (!out)
            return E_POINTER;
        *out = nullptr;
        std::wstring file = path ? path : L"";
        HRESULT injected;
        if (Injected(L"CreateInSite", &injected)) {
            Log(L"CreateInSite %s: injected failure", file.c_str());
            return injected;
        }
        Node* host = NodeFromInterface(parent);
        if (!host) {
            Log(L"CreateInSite %s: no host element", file.c_str());
            return E_INVALIDARG;
        }
        Node* root = BuildWindowXml(L"CreateInSite", file);
        if (!root)
            return E_FAIL;
        // The file's coordinates are the host's own: the tree is placed at
        // the host element's origin.
        root->Offset(host->rect.left, host->rect.top);
        host->Attach(root, false);
        Log(L"CreateInSite %s under id=%d", file.c_str(), host->id);
        *out = root->Site(); // the creation reference goes to the caller
        return S_OK;
    }

    PV_TRAPS("Isite_loader")

private:
    ~Loader() override { ObjectDied(); }
};

} // namespace

Isite_loader* NewLoader()
{
    Isite_loader* loader = new Loader();
    loader->AddRef();
    return loader;
}

} // namespace pv

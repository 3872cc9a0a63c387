// The test interface (PaviloTest.h).
#include "PaviloTest.h"

#include "Classes.h"
#include "Events.h"
#include "Input.h"
#include "Node.h"
#include "Objects.h"
#include "Paint.h"
#include "Picture.h"
#include "Scroll.h"
#include "Store.h"
#include "Window.h"

#include <cwchar>
#include <cwctype>
#include <functional>
#include <map>

namespace pv {

namespace {

using namespace PaviloUI;

int CopyOut(const std::wstring& text, wchar_t* buf, int cch)
{
    if (buf && cch > 0) {
        size_t n = (std::min)(text.size(), static_cast<size_t>(cch - 1));
        text.copy(buf, n);
        buf[n] = L'\0';
    }
    return static_cast<int>(text.size());
}

std::wstring RectText(const RECT& r)
{
    return std::to_wstring(r.left) + L"," + std::to_wstring(r.top) + L"," + std::to_wstring(r.right) + L"," +
           std::to_wstring(r.bottom);
}

std::wstring NameOf(const std::shared_ptr<PvObject>& obj)
{
    return obj ? obj->name : std::wstring();
}

// "WxHxN": a picture's size and its pictures side by side; empty for a swatch.
std::wstring PictureText(const std::shared_ptr<PvObject>& image)
{
    std::shared_ptr<Picture> picture = PictureOf(image);
    if (!picture)
        return std::wstring();
    return std::to_wstring(picture->Width()) + L"x" + std::to_wstring(picture->Height()) + L"x" +
           std::to_wstring(picture->Frames());
}

std::wstring CursorText(HCURSOR cursor)
{
    if (!cursor)
        return std::wstring();
    if (cursor == ::LoadCursorW(nullptr, IDC_HAND))
        return L"hand";
    if (cursor == ::LoadCursorW(nullptr, IDC_ARROW))
        return L"arrow";
    return HexText(static_cast<DWORD>(reinterpret_cast<UINT_PTR>(cursor)));
}

std::wstring Joined(const std::vector<std::wstring>& items, wchar_t sep)
{
    std::wstring out;
    for (const std::wstring& s : items) {
        if (!out.empty())
            out += sep;
        out += s;
    }
    return out;
}

bool Property(Node* n, const std::wstring& prop, std::wstring* out)
{
    using Getter = std::function<std::wstring(Node*)>;
    static const std::map<std::wstring, Getter> getters = {
        {L"kind", [](Node* x) { return std::wstring(KindName(x->kind)); }},
        {L"id", [](Node* x) { return std::to_wstring(x->id); }},
        {L"name", [](Node* x) { return x->name; }},
        {L"class", [](Node* x) { return x->cls; }},
        {L"rect", [](Node* x) { return RectText(x->rect); }},
        {L"style", [](Node* x) { return HexText(x->style); }},
        {L"styleex", [](Node* x) { return HexText(x->styleEx); }},
        {L"visible", [](Node* x) { return std::wstring(x->EffectivelyVisible() ? L"1" : L"0"); }},
        {L"shown", [](Node* x) { return std::wstring((x->style & SITE_STYLE_VISIBLE) ? L"1" : L"0"); }},
        {L"disabled", [](Node* x) { return std::wstring((x->style & SITE_STYLE_DISABLED) ? L"1" : L"0"); }},
        {L"text", [](Node* x) { return x->text; }},
        {L"check", [](Node* x) { return std::to_wstring(x->check); }},
        {L"checkImage", [](Node* x) { return NameOf(x->checkImage); }},
        {L"image", [](Node* x) { return NameOf(x->image); }},
        {L"picture", [](Node* x) { return PictureText(x->image); }},
        {L"checkPicture", [](Node* x) { return PictureText(x->checkImage); }},
        {L"font", [](Node* x) { return NameOf(x->font); }},
        {L"skin", [](Node* x) { return NameOf(x->skin); }},
        {L"textStyle", [](Node* x) { return NameOf(x->textStyle); }},
        {L"cursor", [](Node* x) { return CursorText(x->cursor); }},
        {L"tooltip", [](Node* x) { return x->tooltip; }},
        {L"userData", [](Node* x) { return std::to_wstring(x->userData); }},
        {L"setting31", [](Node* x) { return std::to_wstring(x->setting31); }},
        {L"textFlag", [](Node* x) { return std::to_wstring(x->textFlag); }},
        {L"titleFlag", [](Node* x) { return std::to_wstring(x->titleFlag); }},
        {L"textState",
         [](Node* x) {
             return std::to_wstring(x->textState[0]) + L"," + std::to_wstring(x->textState[1]) + L"," +
                    std::to_wstring(x->textState[2]);
         }},
        {L"afterRemove", [](Node* x) { return Joined(x->afterRemoveCalls, L','); }},
        {L"textAlign",
         [](Node* x) { return std::to_wstring(x->textAlign[0]) + L"," + std::to_wstring(x->textAlign[1]); }},
        {L"count", [](Node* x) { return std::to_wstring(x->children.size()); }},
        {L"header", [](Node* x) { return std::wstring(x->header ? L"1" : L"0"); }},
        {L"columns", [](Node* x) { return std::to_wstring(x->columns.size()); }},
        {L"headerCalls", [](Node* x) { return Joined(x->headerCalls, L';'); }},
        {L"splitter", [](Node* x) { return NameOf(x->splitter); }},
        {L"update0", [](Node* x) { return std::to_wstring(x->update0); }},
        {L"update1", [](Node* x) { return std::to_wstring(x->update1); }},
        {L"relayouts", [](Node* x) { return std::to_wstring(x->relayouts); }},
        {L"wheel", [](Node* x) { return std::to_wstring(x->wheel); }},
        {L"connections", [](Node* x) { return std::to_wstring(x->connections.size()); }},
        {L"listMode", [](Node* x) { return std::to_wstring(x->listMode[0]) + L"," + std::to_wstring(x->listMode[1]); }},
        {L"frames", [](Node* x) { return std::to_wstring(x->frameCount); }},
        {L"delays",
         [](Node* x) {
             std::vector<std::wstring> items;
             for (DWORD d : x->delays)
                 items.push_back(std::to_wstring(d));
             return Joined(items, L',');
         }},
        {L"play", [](Node* x) { return std::to_wstring(x->playMode); }},
        {L"range", [](Node* x) { return std::to_wstring(x->rangeLow) + L"," + std::to_wstring(x->rangeHigh); }},
        {L"pos", [](Node* x) { return std::to_wstring(x->pos); }},
        {L"scroll", [](Node* x) { return std::to_wstring(x->scroll); }},
        {L"scrollbar",
         [](Node* x) {
             ScrollBar bar;
             return ScrollBarOf(x, &bar) ? RectText(bar.track) + L";" + RectText(bar.thumb) : std::wstring();
         }},
        {L"look",
         [](Node* x) {
             const Look look = StateOf(x);
             return std::wstring(look == Look::Pressed ? L"pressed" : look == Look::Hover ? L"hover" : L"normal");
         }},
        {L"default", [](Node* x) { return std::wstring(DefaultElement(x->Top()) == x ? L"1" : L"0"); }},
        {L"hwnd", [](Node* x) { return HexText(static_cast<DWORD>(reinterpret_cast<UINT_PTR>(x->Hwnd()))); }},
        {L"xml", [](Node* x) { return x->Window() ? x->Window()->XmlPath() : std::wstring(); }},
        {L"windowSkin", [](Node* x) { return x->Window() ? NameOf(x->Window()->WindowSkin()) : std::wstring(); }},
        {L"refreshes",
         [](Node* x) {
             return std::to_wstring(x->Window() ? x->Window()->GetCompanionObject()->refreshes : 0);
         }},
    };
    auto it = getters.find(prop);
    if (it != getters.end()) {
        *out = it->second(n);
        return true;
    }
    if (prop.compare(0, 4, L"attr") == 0 && prop.size() > 4) {
        auto a = n->attrs.find(std::wcstol(prop.c_str() + 4, nullptr, 10));
        *out = a == n->attrs.end() ? std::wstring() : std::to_wstring(a->second);
        return true;
    }
    return false;
}

Node* Step(Node* n, const std::wstring& seg)
{
    if (seg.empty())
        return nullptr;
    if (seg == L"@parent")
        return n->parent;
    if (seg == L"@header")
        return n->header;
    if (seg.compare(0, 4, L"@col") == 0) {
        auto it = n->columns.find(std::wcstol(seg.c_str() + 4, nullptr, 10));
        return it == n->columns.end() ? nullptr : it->second;
    }
    if (seg[0] == L'#') {
        long i = std::wcstol(seg.c_str() + 1, nullptr, 10);
        return i >= 0 && static_cast<size_t>(i) < n->children.size() ? n->children[static_cast<size_t>(i)] : nullptr;
    }
    if (seg.compare(0, 2, L"**") == 0)
        return n->FindDeep(std::wcstol(seg.c_str() + 2, nullptr, 10));
    int id = std::wcstol(seg.c_str(), nullptr, 10);
    for (Node* c : n->children) {
        if (c->id == id)
            return c;
    }
    return nullptr;
}

void DumpNode(Node* n, int depth, std::wstring& out)
{
    out.append(static_cast<size_t>(depth) * 2, L' ');
    out += KindName(n->kind);
    out += L" id=" + std::to_wstring(n->id);
    if (!n->cls.empty())
        out += L" class=" + n->cls;
    if (!n->name.empty())
        out += L" name=" + n->name;
    out += L" rect=" + RectText(n->rect);
    if (!(n->style & SITE_STYLE_VISIBLE))
        out += L" hidden";
    if (n->style & SITE_STYLE_DISABLED)
        out += L" disabled";
    if (!n->text.empty())
        out += L" text=\"" + n->text + L"\"";
    if (n->check)
        out += L" checked";
    if (n->image)
        out += L" image=" + n->image->name;
    if (n->skin)
        out += L" skin=" + n->skin->name;
    if (n->textStyle)
        out += L" textstyle=" + n->textStyle->name;
    if (!n->connections.empty())
        out += L" connections=" + std::to_wstring(n->connections.size());
    out += L"\n";
    if (n->header) {
        out.append(static_cast<size_t>(depth + 1) * 2, L' ');
        out += L"@header\n";
    }
    for (Node* c : n->children)
        DumpNode(c, depth + 1, out);
}

bool OnWindowThread(Node* n, HWND* hwnd)
{
    *hwnd = n->Hwnd();
    return !*hwnd || ::GetWindowThreadProcessId(*hwnd, nullptr) == ::GetCurrentThreadId();
}

} // namespace

} // namespace pv

using namespace pv;

PVTEST_API void PvTest_SetReadyHook(PvReadyHook hook, void* context)
{
    Lock lock;
    TheStore().readyHook = hook;
    TheStore().readyContext = context;
}

PVTEST_API PvNode PvTest_TreeOf(HWND hwnd)
{
    Lock lock;
    auto it = TheStore().windows.find(hwnd);
    return it == TheStore().windows.end() ? nullptr : reinterpret_cast<PvNode>(it->second->Root());
}

PVTEST_API PvNode PvTest_Find(PvNode node, const wchar_t* path)
{
    Node* n = LiveNode(node);
    if (!n || !path)
        return nullptr;
    std::wstring rest = path;
    while (n && !rest.empty()) {
        size_t slash = rest.find(L'/');
        std::wstring seg = rest.substr(0, slash);
        rest = slash == std::wstring::npos ? std::wstring() : rest.substr(slash + 1);
        n = Step(n, seg);
    }
    return reinterpret_cast<PvNode>(n);
}

PVTEST_API PvNode PvTest_NodeOf(IUnknown* element)
{
    if (Node* n = NodeFromInterface(element))
        return reinterpret_cast<PvNode>(n);
    if (!element)
        return nullptr;
    // An outer object: its Isite is its inner site's.
    Isite* site = nullptr;
    if (FAILED(element->QueryInterface(__uuidof(Isite), reinterpret_cast<void**>(&site))) || !site)
        return nullptr;
    Node* n = NodeFromInterface(site);
    site->Release();
    return reinterpret_cast<PvNode>(n);
}

PVTEST_API IUnknown* PvTest_OuterOf(PvNode node)
{
    Node* n = LiveNode(node);
    return n ? n->outer : nullptr;
}

PVTEST_API int PvTest_Get(PvNode node, const wchar_t* prop, wchar_t* buf, int cch)
{
    Node* n = LiveNode(node);
    std::wstring value;
    if (!n || !prop || !Property(n, prop, &value)) {
        CopyOut(std::wstring(), buf, cch);
        return -1;
    }
    return CopyOut(value, buf, cch);
}

PVTEST_API BOOL PvTest_HasSink(PvNode node, IUnknown* sink)
{
    Node* n = LiveNode(node);
    if (!n || !sink)
        return FALSE;
    IUnknown* identity = nullptr;
    if (FAILED(sink->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity))) || !identity)
        return FALSE;
    bool found = false;
    for (const Connection& c : n->connections)
        found = found || c.identity == identity;
    identity->Release();
    return found;
}

PVTEST_API int PvTest_Click(PvNode node, BOOL force)
{
    Node* n = LiveNode(node);
    if (!n)
        return PV_CLICK_BAD_NODE;
    HWND hwnd;
    if (OnWindowThread(n, &hwnd))
        return ClickNode(n, force != FALSE);
    return static_cast<int>(::SendMessageW(hwnd, ClickMessage(), reinterpret_cast<WPARAM>(n), force));
}

PVTEST_API BOOL PvTest_PostClick(PvNode node, BOOL force)
{
    Node* n = LiveNode(node);
    HWND hwnd = n ? n->Hwnd() : nullptr;
    return hwnd && ::PostMessageW(hwnd, ClickMessage(), reinterpret_cast<WPARAM>(n), force);
}

PVTEST_API PvNode PvTest_HitTest(HWND hwnd, int x, int y)
{
    WindowObject* window = nullptr;
    {
        Lock lock;
        auto it = TheStore().windows.find(hwnd);
        if (it != TheStore().windows.end())
            window = it->second;
    }
    return window ? reinterpret_cast<PvNode>(HitTest(window->Root(), POINT{x, y})) : nullptr;
}

PVTEST_API int PvTest_Fire(PvNode node, UINT message, WPARAM wParam, LPARAM lParam, LONG* result)
{
    Node* n = LiveNode(node);
    if (!n)
        return -1;
    return FireEvent(n, message, wParam, lParam, n, result);
}

PVTEST_API BOOL PvTest_Paint(HWND hwnd, HDC dc)
{
    WindowObject* window = nullptr;
    {
        Lock lock;
        auto it = TheStore().windows.find(hwnd);
        if (it != TheStore().windows.end())
            window = it->second;
    }
    if (!window || !dc)
        return FALSE;
    PaintWindow(window, dc);
    return TRUE;
}

PVTEST_API int PvTest_Dump(PvNode node, wchar_t* buf, int cch)
{
    Node* n = LiveNode(node);
    std::wstring out;
    if (n)
        DumpNode(n, 0, out);
    return CopyOut(out, buf, cch);
}

PVTEST_API int PvTest_GetLog(wchar_t* buf, int cch)
{
    std::wstring out;
    {
        Lock lock;
        for (const std::wstring& line : TheStore().log)
            out += line + L"\n";
    }
    return CopyOut(out, buf, cch);
}

PVTEST_API void PvTest_ClearLog()
{
    Lock lock;
    TheStore().log.clear();
}

PVTEST_API void PvTest_Inject(const wchar_t* op, HRESULT hr, int countdown)
{
    if (!op)
        return;
    Lock lock;
    TheStore().injections.push_back(Store::Injection{op, hr, countdown});
}

PVTEST_API void PvTest_ClearInjections()
{
    Lock lock;
    TheStore().injections.clear();
}

PVTEST_API void PvTest_ClearSkins()
{
    Lock lock;
    TheStore().skins.clear();
}

PVTEST_API void PvTest_Stats(PvStats* stats)
{
    if (!stats)
        return;
    Lock lock;
    const Store& s = TheStore();
    stats->liveNodes = static_cast<LONG>(s.nodes.size());
    stats->liveObjects = s.liveObjects;
    stats->connections = s.connections;
    stats->registeredHwnds = static_cast<LONG>(s.registry.size());
    stats->crossThreadCalls = s.crossThreadCalls;
    stats->windows = static_cast<LONG>(s.windows.size());
}

PVTEST_API BOOL PvTest_RegisteredTable(HWND hwnd, wchar_t* path, int cch)
{
    Isite_resource* table = nullptr;
    {
        Lock lock;
        auto it = TheStore().registry.find(hwnd);
        if (it != TheStore().registry.end())
            table = it->second;
    }
    CopyOut(table ? TablePath(table) : std::wstring(), path, cch);
    return table != nullptr;
}

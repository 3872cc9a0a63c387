#pragma once
// One element of a window tree. A node answers several interfaces, each
// through a facet of its own (its own pointer value); QueryInterface for
// IID_IUnknown gives the one canonical pointer. An inner site (aggregated
// by a program-drawn element) sends its facets' IUnknown calls to its outer
// object and answers its own interfaces only through its non-delegating
// unknown.
#include "Xml.h"

#include "PaviloUI/PaviloUI.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pv {

class WindowObject;
struct PvObject;

enum class Kind { Root, Panel, List, Text, Button, Image, Progress, Column, Inner, ClassInfo };
const wchar_t* KindName(Kind kind);

struct Connection {
    DWORD cookie;
    IDispatch* sink;    // one reference
    IUnknown* identity; // the sink's IUnknown, one reference
};

// The description a node was built from: its XML element and the document
// whose resources name its images.
struct Description {
    std::shared_ptr<const XmlNode> element;
    std::shared_ptr<const XmlNode> document;
};

class FacetBase {
public:
    virtual ~FacetBase() = default;
};

class Node {
public:
    // A new node with one reference held by the caller.
    static Node* Create(Kind kind);
    // A new inner site aggregated by outer; the reference is on its
    // non-delegating unknown.
    static Node* CreateInner(IUnknown* outer);

    // The node's own count (the non-delegating one for an inner site).
    ULONG AddRef();
    ULONG Release();
    // What the facets' IUnknown operations do: the outer's for an inner site.
    HRESULT FacetQueryInterface(REFIID riid, void** out);
    ULONG FacetAddRef();
    ULONG FacetRelease();
    // The node's own answer, AddRef'ed through the returned interface.
    HRESULT QueryOwn(REFIID riid, void** out);
    IUnknown* NonDelegatingUnknown() { return m_innerUnknown; }

    PaviloUI::Isite* Site() const { return m_site; }
    IDispatch* Dispatch() const { return m_dispatch; }
    IConnectionPoint* ConnectionPoint() const { return m_cp; }
    // Registers a facet's interface pointer as belonging to this node.
    void AddFacet(const IID* iid, void* ptr, FacetBase* owner);

    // ---- element operations (the facets forward here) ----
    HRESULT SetTemplateData(IUnknown* data, BSTR text);
    HRESULT GetTemplateData(IUnknown** data);
    HRESULT SetId(int newId);
    HRESULT GetId(SHORT* out);
    HRESULT SetToolTip(BSTR text);
    HRESULT GetRect(RECT* out);
    HRESULT SetRect(const RECT* r, int relayout);
    HRESULT GetStringProperty(BSTR* out);
    HRESULT GetCompanion(PaviloUI::Isite_companion** out);
    HRESULT ModifyStyle(DWORD add, DWORD remove);
    HRESULT GetStyle(DWORD* out);
    HRESULT ModifyStyleEx(DWORD add, DWORD remove);
    HRESULT SetElementSetting(int value);
    HRESULT GetObjectProperty(IUnknown** out);
    HRESULT Update(int what);
    HRESULT GetHwnd(HWND* out);
    HRESULT GetParent(PaviloUI::Isite** out);
    HRESULT SetParent(PaviloUI::Isite* newParent);
    HRESULT GetUserData(DWORD* out);
    HRESULT SetUserData(DWORD data);
    HRESULT SetSkin(IUnknown* skin);
    HRESULT SetTextStyle(IUnknown* style);
    // containers
    HRESULT GetItem(VARIANT index, PaviloUI::Isite** out);
    HRESULT GetCount(int* out);
    HRESULT AddChild(PaviloUI::Isite* child);
    HRESULT RemoveChild(PaviloUI::Isite* child);
    HRESULT RemoveAll();
    HRESULT GetChild(int childId, BOOL deep, PaviloUI::Isite** out);
    HRESULT Relayout();
    HRESULT InsertChild(int position, PaviloUI::Isite* child);
    HRESULT SetListMode(int mode, int flag);
    HRESULT SetHeader(PaviloUI::Isite* newHeader);
    HRESULT OnMouseWheel();
    HRESULT AfterRemove(int what);
    // texts
    HRESULT SetText(BSTR value);
    HRESULT SetTextFlag(int flag);
    HRESULT SetTextAlign(int align, int reserved);
    HRESULT SetTitleFlag(int flag);
    HRESULT SetCursor(HCURSOR value);
    HRESULT SetTextState(int a, int b, int c);
    // buttons
    HRESULT SetCheck(BOOL checked);
    HRESULT GetCheck(SHORT* out);
    HRESULT SetCheckImage(IUnknown* value);
    HRESULT SetFont(IUnknown* value);
    // images
    HRESULT SetFrameDelays(int count, int reserved, VARIANT value);
    HRESULT Play(int mode, int reserved);
    HRESULT SetImage(IUnknown* value);
    // progress bars
    HRESULT SetRange(int low, int high);
    HRESULT SetPos(int value);
    HRESULT GetPos(int* out);
    // list headers
    HRESULT AddColumn(PaviloUI::Isite* panel);
    HRESULT HeaderSetting(int slot, int value, bool hasValue);
    HRESULT SetColumn(int reserved, int index, PaviloUI::Isite* panel);
    HRESULT SetSplitterImage(IUnknown* value);
    // attributes
    HRESULT GetAttr(int attrId, void* buffer, int size);
    HRESULT SetAttr(int attrId, INT_PTR value);

    // ---- tree helpers ----
    // Takes a reference for the tree and appends (or inserts first).
    void Attach(Node* child, bool first);
    // Drops the tree's reference; false when child is not a child.
    bool Detach(Node* child);
    Node* Top();
    HWND Hwnd();
    WindowObject* Window();
    bool EffectivelyVisible();
    Node* FindDeep(int childId);
    // Asks the element's window to draw again where the element and its
    // subtree show (inside the lists above it), when they show at all;
    // evenHidden: also when the element itself is hidden (it was shown
    // before a style change, or is about to be).
    void Damage(bool evenHidden = false);
    // Moves the node and its whole subtree by dx, dy.
    void Offset(long dx, long dy);
    // Everything an element shows (not its identity, tree links or
    // connections) taken from src.
    void CopyStateFrom(const Node& src);
    // A detached copy of src's subtree (one reference); program-drawn
    // elements, which belong to their outer objects, are left out.
    static Node* CloneSubtree(const Node& src);

    // ---- state (read by the painter, the test interface and the builder) ----
    Kind kind;
    std::wstring name; // the name given to CreateSite
    std::wstring cls;  // the template class (class attribute)
    int id = 0;
    RECT rect{};
    DWORD style = PaviloUI::SITE_STYLE_VISIBLE;
    DWORD styleEx = 0;
    DWORD userData = 0;
    std::wstring tooltip;
    std::wstring text;
    int textFlag = -1;
    int titleFlag = -1;
    int setting31 = -1;
    int textAlign[2] = {-1, -1};
    int textState[3] = {-1, -1, -1};
    std::vector<std::wstring> afterRemoveCalls; // the values, in order
    HCURSOR cursor = nullptr;
    bool autocheck = false;
    SHORT check = 0;
    std::shared_ptr<PvObject> checkImage, image, font, skin, textStyle, splitter;
    int frameCount = 0;
    std::vector<DWORD> delays;
    int playMode = -1;
    DWORD playStart = 0; // the tick of the last Play: a movie's frame is chosen by the time since
    int rangeLow = 0, rangeHigh = 100, pos = 0;
    std::map<int, INT_PTR> attrs;
    int listMode[2] = {-1, -1};
    long scroll = 0; // a list's rows moved up by this many pixels (Scroll.h)
    int update0 = 0, update1 = 0, relayouts = 0, wheel = 0;
    std::vector<std::wstring> headerCalls;
    Node* header = nullptr;          // one tree reference
    std::map<int, Node*> columns;    // one tree reference each
    Description desc;
    Node* parent = nullptr;
    std::vector<Node*> children;     // one tree reference each
    WindowObject* window = nullptr;  // the window this node is the root of (weak)
    IUnknown* outer = nullptr;       // raw: the outer owns the inner
    std::vector<Connection> connections;

private:
    explicit Node(Kind k);
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    friend void DeleteNode(Node*);

    LONG m_ref = 1;
    std::vector<std::unique_ptr<FacetBase>> m_facets;
    std::vector<std::pair<const IID*, void*>> m_answers;
    PaviloUI::Isite* m_site = nullptr;
    IUnknown* m_canonical = nullptr;
    IUnknown* m_innerUnknown = nullptr;
    IDispatch* m_dispatch = nullptr;
    IConnectionPoint* m_cp = nullptr;
};

// The live node behind an interface pointer of ours, or null.
Node* NodeFromInterface(const void* ptr);
// The node for a test handle when it is alive, or null.
Node* LiveNode(const void* handle);

} // namespace pv

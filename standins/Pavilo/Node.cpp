#include "Node.h"

#include "Builder.h"
#include "Events.h"
#include "Facets.h"
#include "Input.h"
#include "Objects.h"
#include "Paint.h"
#include "Redraw.h"
#include "Scroll.h"
#include "Store.h"
#include "Window.h"

#include <algorithm>

namespace pv {

using namespace PaviloUI;

const wchar_t* KindName(Kind kind)
{
    switch (kind) {
    case Kind::Root:
        return L"window";
    case Kind::Panel:
        return L"panel";
    case Kind::List:
        return L"list";
    case Kind::Text:
        return L"text";
    case Kind::Button:
        return L"button";
    case Kind::Image:
        return L"image";
    case Kind::Progress:
        return L"progress";
    case Kind::Column:
        return L"column";
    case Kind::Inner:
        return L"inner";
    case Kind::ClassInfo:
        return L"classinfo";
    }
    return L"?";
}

Node* Node::Create(Kind kind)
{
    Node* node = new Node(kind);
    AttachFacets(node);
    return node;
}

Node* Node::CreateInner(IUnknown* outer)
{
    Node* node = new Node(Kind::Inner);
    node->outer = outer;
    AttachFacets(node);
    return node;
}

Node::Node(Kind k) : kind(k)
{
    Lock lock;
    TheStore().nodes.insert(this);
}

void DeleteNode(Node* node)
{
    delete node;
}

Node::~Node()
{
    {
        Lock lock;
        Store& s = TheStore();
        s.nodes.erase(this);
        for (const auto& a : m_answers)
            s.facets.erase(a.second);
        s.facets.erase(m_innerUnknown);
        s.facets.erase(m_cp);
    }
    DropConnections(this);
    if (header) {
        header->FacetRelease();
        header = nullptr;
    }
    for (auto& c : columns)
        c.second->FacetRelease();
    columns.clear();
    std::vector<Node*> kids;
    kids.swap(children);
    for (Node* child : kids) {
        child->parent = nullptr;
        child->FacetRelease();
    }
}

void Node::AddFacet(const IID* iid, void* ptr, FacetBase* owner)
{
    m_facets.emplace_back(owner);
    {
        Lock lock;
        TheStore().facets[ptr] = this;
    }
    if (IsEqualIID(*iid, IID_IUnknown)) {
        m_innerUnknown = static_cast<IUnknown*>(ptr);
        return;
    }
    if (IsEqualIID(*iid, IID_IConnectionPoint)) {
        m_cp = static_cast<IConnectionPoint*>(ptr);
        return;
    }
    if (IsEqualIID(*iid, __uuidof(Isite)) && !m_site) {
        m_site = static_cast<Isite*>(ptr);
        m_canonical = static_cast<IUnknown*>(m_site);
    }
    if (IsEqualIID(*iid, IID_IDispatch))
        m_dispatch = static_cast<IDispatch*>(ptr);
    m_answers.emplace_back(iid, ptr);
}

ULONG Node::AddRef()
{
    return static_cast<ULONG>(::InterlockedIncrement(&m_ref));
}

ULONG Node::Release()
{
    LONG left = ::InterlockedDecrement(&m_ref);
    if (left == 0)
        DeleteNode(this);
    return static_cast<ULONG>(left);
}

HRESULT Node::FacetQueryInterface(REFIID riid, void** out)
{
    if (outer)
        return outer->QueryInterface(riid, out);
    return QueryOwn(riid, out);
}

ULONG Node::FacetAddRef()
{
    return outer ? outer->AddRef() : AddRef();
}

ULONG Node::FacetRelease()
{
    return outer ? outer->Release() : Release();
}

HRESULT Node::QueryOwn(REFIID riid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (IsEqualIID(riid, IID_IUnknown)) {
        if (m_innerUnknown) {
            *out = m_innerUnknown;
            AddRef();
        } else {
            *out = m_canonical;
            FacetAddRef();
        }
        return S_OK;
    }
    for (const auto& a : m_answers) {
        if (IsEqualIID(riid, *a.first)) {
            *out = a.second;
            FacetAddRef();
            return S_OK;
        }
    }
    return E_NOINTERFACE;
}

Node* NodeFromInterface(const void* ptr)
{
    if (!ptr)
        return nullptr;
    Lock lock;
    auto it = TheStore().facets.find(ptr);
    return it == TheStore().facets.end() ? nullptr : it->second;
}

Node* LiveNode(const void* handle)
{
    Lock lock;
    auto& nodes = TheStore().nodes;
    auto it = nodes.find(static_cast<Node*>(const_cast<void*>(handle)));
    return it == nodes.end() ? nullptr : *it;
}

// ---- tree helpers ----------------------------------------------------------

void Node::Attach(Node* child, bool first)
{
    child->FacetAddRef();
    if (child->parent)
        child->parent->Detach(child);
    child->parent = this;
    if (first)
        children.insert(children.begin(), child);
    else
        children.push_back(child);
    child->Damage();
}

bool Node::Detach(Node* child)
{
    auto it = std::find(children.begin(), children.end(), child);
    if (it == children.end())
        return false;
    child->Damage();
    children.erase(it);
    child->parent = nullptr;
    child->FacetRelease();
    return true;
}

Node* Node::Top()
{
    Node* n = this;
    while (n->parent)
        n = n->parent;
    return n;
}

WindowObject* Node::Window()
{
    return Top()->window;
}

HWND Node::Hwnd()
{
    WindowObject* w = Window();
    return w ? w->Hwnd() : nullptr;
}

bool Node::EffectivelyVisible()
{
    for (Node* n = this; n; n = n->parent) {
        if (!(n->style & SITE_STYLE_VISIBLE))
            return false;
    }
    return true;
}

Node* Node::FindDeep(int childId)
{
    for (Node* c : children) {
        if (c->id == childId)
            return c;
        if (Node* found = c->FindDeep(childId))
            return found;
    }
    return nullptr;
}

namespace {

// Adds where node shows to area: its rectangle, and its children's but for
// a list, whose rows stay inside it.
void AddExtent(const Node* node, RECT* area)
{
    if (!(node->style & SITE_STYLE_VISIBLE))
        return;
    ::UnionRect(area, area, &node->rect);
    if (node->kind == Kind::List)
        return;
    for (const Node* c : node->children)
        AddExtent(c, area);
}

} // namespace

void Node::Damage(bool evenHidden)
{
    if (!evenHidden && !(style & SITE_STYLE_VISIBLE))
        return;
    RECT area = rect;
    if (kind != Kind::List) {
        for (const Node* c : children)
            AddExtent(c, &area);
    }
    Node* top = this;
    for (Node* n = parent; n; n = n->parent) {
        if (!(n->style & SITE_STYLE_VISIBLE))
            return;
        if (n->kind == Kind::List && !::IntersectRect(&area, &area, &n->rect))
            return;
        top = n;
    }
    if (HWND hwnd = top->window ? top->window->Hwnd() : nullptr)
        DrawAgain(hwnd, area);
}

void Node::Offset(long dx, long dy)
{
    ::OffsetRect(&rect, dx, dy);
    for (Node* c : children)
        c->Offset(dx, dy);
}

void Node::CopyStateFrom(const Node& src)
{
    cls = src.cls;
    id = src.id;
    rect = src.rect;
    style = src.style;
    styleEx = src.styleEx;
    tooltip = src.tooltip;
    text = src.text;
    textFlag = src.textFlag;
    titleFlag = src.titleFlag;
    setting31 = src.setting31;
    textAlign[0] = src.textAlign[0];
    textAlign[1] = src.textAlign[1];
    cursor = src.cursor;
    autocheck = src.autocheck;
    check = src.check;
    checkImage = src.checkImage;
    image = src.image;
    font = src.font;
    skin = src.skin;
    textStyle = src.textStyle;
    splitter = src.splitter;
    frameCount = src.frameCount;
    delays = src.delays;
    playMode = src.playMode;
    playStart = src.playStart;
    rangeLow = src.rangeLow;
    rangeHigh = src.rangeHigh;
    pos = src.pos;
    attrs = src.attrs;
    listMode[0] = src.listMode[0];
    listMode[1] = src.listMode[1];
    desc = src.desc;
}

Node* Node::CloneSubtree(const Node& src)
{
    Node* copy = Node::Create(src.kind);
    copy->name = src.name;
    copy->CopyStateFrom(src);
    for (Node* c : src.children) {
        if (c->kind == Kind::Inner || c->kind == Kind::ClassInfo)
            continue;
        Node* child = CloneSubtree(*c);
        copy->Attach(child, false);
        child->Release();
    }
    return copy;
}

namespace {

Node* Resolve(Isite* site, const wchar_t* op)
{
    Node* n = NodeFromInterface(site);
    if (site && !n)
        Log(L"%s: an element that is not the framework's", op);
    return n;
}

HRESULT Out(Node* n, Isite** out)
{
    *out = n ? n->Site() : nullptr;
    if (!n)
        return S_FALSE;
    n->FacetAddRef();
    return S_OK;
}

bool Takes(const std::shared_ptr<PvObject>& obj, IUnknown* raw, int skinKind)
{
    if (!raw)
        return true;
    if (!obj)
        return false;
    if (skinKind == 0)
        return obj->type == PvObject::Type::Image;
    return obj->type == PvObject::Type::Skin && obj->skinKind == skinKind;
}

} // namespace

// ---- element operations ----------------------------------------------------

HRESULT Node::SetTemplateData(IUnknown* data, BSTR)
{
    std::shared_ptr<PvObject> obj = ObjectOf(data);
    if (!obj || obj->type != PvObject::Type::TemplateData || !obj->snapshot) {
        Log(L"SetTemplateData refused: not template data");
        return E_INVALIDARG;
    }
    // The element becomes what the template was: id, place, style (the
    // hidden bit too), texts, images and a copy of its children.
    CopyStateFrom(*obj->snapshot);
    for (Node* c : obj->snapshot->children) {
        Node* child = CloneSubtree(*c);
        Attach(child, false);
        child->Release();
    }
    Log(L"SetTemplateData id=%d class=%s", id, cls.c_str());
    return S_OK;
}

HRESULT Node::GetTemplateData(IUnknown** data)
{
    if (!data)
        return E_POINTER;
    *data = nullptr;
    if (kind == Kind::Inner || kind == Kind::ClassInfo)
        return E_FAIL;
    auto obj = std::make_shared<PvObject>();
    obj->type = PvObject::Type::TemplateData;
    obj->name = cls;
    // Frozen: later changes to this element do not reach the clones.
    obj->snapshot = CloneSubtree(*this);
    *data = NewObject(obj);
    return S_OK;
}

HRESULT Node::SetId(int newId)
{
    id = newId;
    return S_OK;
}

HRESULT Node::GetId(SHORT* out)
{
    if (!out)
        return E_POINTER;
    *out = static_cast<SHORT>(id);
    return S_OK;
}

HRESULT Node::SetToolTip(BSTR value)
{
    tooltip = value ? value : L"";
    return S_OK;
}

HRESULT Node::GetRect(RECT* out)
{
    if (!out)
        return E_POINTER;
    *out = rect;
    return S_OK;
}

HRESULT Node::SetRect(const RECT* r, int)
{
    if (!r)
        return E_POINTER;
    if (::EqualRect(r, &rect))
        return S_OK;
    // Drawn again where it was and where it goes.
    Damage();
    // Children keep their place relative to the element.
    for (Node* c : children)
        c->Offset(r->left - rect.left, r->top - rect.top);
    bool resized = r->right - r->left != rect.right - rect.left || r->bottom - r->top != rect.bottom - rect.top;
    rect = *r;
    Damage();
    // Whoever listens to the element hears that its size changed.
    if (resized && !connections.empty()) {
        LPARAM size = MAKELPARAM(rect.right - rect.left, rect.bottom - rect.top);
        FireEvent(this, WM_SIZE, 0, size, this, nullptr);
    }
    return S_OK;
}

HRESULT Node::GetStringProperty(BSTR* out)
{
    if (!out)
        return E_POINTER;
    *out = ::SysAllocString(cls.empty() ? name.c_str() : cls.c_str());
    return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT Node::GetCompanion(Isite_companion** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    WindowObject* w = Window();
    if (!w)
        return E_FAIL;
    *out = w->GetCompanionObject();
    (*out)->AddRef();
    return S_OK;
}

HRESULT Node::ModifyStyle(DWORD add, DWORD remove)
{
    const DWORD old = style;
    style = (style & ~remove) | add;
    // Shown, hidden, enabled or disabled: drawn again where it shows or showed.
    if ((old ^ style) & (SITE_STYLE_VISIBLE | SITE_STYLE_DISABLED))
        Damage(true);
    return S_OK;
}

HRESULT Node::GetStyle(DWORD* out)
{
    if (!out)
        return E_POINTER;
    *out = style;
    return S_OK;
}

HRESULT Node::ModifyStyleEx(DWORD add, DWORD remove)
{
    styleEx = (styleEx & ~remove) | add;
    return S_OK;
}

HRESULT Node::SetElementSetting(int value)
{
    setting31 = value;
    return S_OK;
}

HRESULT Node::GetObjectProperty(IUnknown** out)
{
    if (!out)
        return E_POINTER;
    // The class-information object: its string property is the class name.
    Node* info = Node::Create(Kind::ClassInfo);
    info->cls = cls;
    info->name = cls;
    *out = info->Site();
    return S_OK;
}

HRESULT Node::Update(int what)
{
    if (what == 0)
        ++update0;
    else if (what == 1)
        ++update1;
    Damage();
    return S_OK;
}

HRESULT Node::GetHwnd(HWND* out)
{
    if (!out)
        return E_POINTER;
    *out = Hwnd();
    return S_OK;
}

HRESULT Node::GetParent(Isite** out)
{
    if (!out)
        return E_POINTER;
    return Out(parent, out);
}

HRESULT Node::SetParent(Isite* newParent)
{
    Node* p = Resolve(newParent, L"SetParent");
    if (newParent && !p)
        return E_INVALIDARG;
    if (p == parent)
        return S_OK;
    for (Node* a = p; a; a = a->parent) {
        if (a == this)
            return E_INVALIDARG;
    }
    FacetAddRef();
    if (parent)
        parent->Detach(this);
    if (p)
        p->Attach(this, false);
    FacetRelease();
    return S_OK;
}

HRESULT Node::GetUserData(DWORD* out)
{
    if (!out)
        return E_POINTER;
    *out = userData;
    return S_OK;
}

HRESULT Node::SetUserData(DWORD data)
{
    userData = data;
    return S_OK;
}

HRESULT Node::SetSkin(IUnknown* value)
{
    std::shared_ptr<PvObject> obj = ObjectOf(value);
    if (!Takes(obj, value, SKIN_KIND_ELEMENT)) {
        Log(L"SetSkin refused id=%d: not an element skin", id);
        return E_INVALIDARG;
    }
    skin = obj;
    Damage();
    return S_OK;
}

HRESULT Node::SetTextStyle(IUnknown* value)
{
    std::shared_ptr<PvObject> obj = ObjectOf(value);
    if (!Takes(obj, value, SKIN_KIND_TEXT_STYLE)) {
        Log(L"SetTextStyle refused id=%d: not a text style", id);
        return E_INVALIDARG;
    }
    textStyle = obj;
    Damage();
    return S_OK;
}

// ---- containers ------------------------------------------------------------

HRESULT Node::GetItem(VARIANT index, Isite** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (index.vt != VT_INT && index.vt != VT_I4) {
        Log(L"GetItem refused id=%d: index of type %u", id, index.vt);
        return E_INVALIDARG;
    }
    int i = index.vt == VT_INT ? index.intVal : index.lVal;
    if (i < 0 || static_cast<size_t>(i) >= children.size())
        return E_INVALIDARG;
    return Out(children[static_cast<size_t>(i)], out);
}

HRESULT Node::GetCount(int* out)
{
    if (!out)
        return E_POINTER;
    *out = static_cast<int>(children.size());
    return S_OK;
}

HRESULT Node::AddChild(Isite* child)
{
    Node* c = Resolve(child, L"AddChild");
    if (!c || c == this)
        return E_INVALIDARG;
    for (Node* a = this; a; a = a->parent) {
        if (a == c)
            return E_INVALIDARG;
    }
    Attach(c, false);
    return S_OK;
}

HRESULT Node::RemoveChild(Isite* child)
{
    Node* c = Resolve(child, L"RemoveChild");
    if (!c || !Detach(c)) {
        Log(L"RemoveChild id=%d: not a child", id);
        return S_FALSE;
    }
    return S_OK;
}

HRESULT Node::RemoveAll()
{
    Damage();
    std::vector<Node*> kids;
    kids.swap(children);
    for (Node* c : kids) {
        c->parent = nullptr;
        c->FacetRelease();
    }
    return S_OK;
}

HRESULT Node::GetChild(int childId, BOOL deep, Isite** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    Node* found = nullptr;
    if (deep) {
        found = FindDeep(childId);
    } else {
        for (Node* c : children) {
            if (c->id == childId) {
                found = c;
                break;
            }
        }
    }
    return Out(found, out);
}

HRESULT Node::Relayout()
{
    ++relayouts;
    if (kind == Kind::List) {
        // Rows are stacked from the list's top, in order, less what is
        // scrolled away; hidden rows take no room. Fewer rows may scroll less.
        long y = rect.top - scroll;
        for (Node* c : children) {
            if (!(c->style & SITE_STYLE_VISIBLE))
                continue;
            long height = c->rect.bottom - c->rect.top;
            c->Offset(0, y - c->rect.top);
            y += height;
        }
        ScrollTo(this, scroll);
    }
    Damage();
    return S_OK;
}

HRESULT Node::InsertChild(int, Isite* child)
{
    Node* c = Resolve(child, L"InsertChild");
    if (!c || c == this)
        return E_INVALIDARG;
    Attach(c, true);
    return S_OK;
}

HRESULT Node::SetListMode(int mode, int flag)
{
    listMode[0] = mode;
    listMode[1] = flag;
    return S_OK;
}

HRESULT Node::SetHeader(Isite* newHeader)
{
    Node* h = Resolve(newHeader, L"SetHeader");
    if (newHeader && (!h || h->kind != Kind::Column)) {
        Log(L"SetHeader refused id=%d: not a list header", id);
        return E_INVALIDARG;
    }
    if (h)
        h->FacetAddRef();
    if (header)
        header->FacetRelease();
    header = h;
    return S_OK;
}

HRESULT Node::OnMouseWheel()
{
    ++wheel;
    WheelFromWindow(this);
    return S_OK;
}

HRESULT Node::AfterRemove(int what)
{
    afterRemoveCalls.push_back(std::to_wstring(what));
    Log(L"AfterRemove id=%d what=%d", id, what);
    Damage();
    return S_OK;
}

// ---- texts -----------------------------------------------------------------

HRESULT Node::SetText(BSTR value)
{
    text = value ? value : L"";
    Damage();
    return S_OK;
}

HRESULT Node::SetTextFlag(int flag)
{
    textFlag = flag;
    return S_OK;
}

HRESULT Node::SetTextAlign(int align, int reserved)
{
    textAlign[0] = align;
    textAlign[1] = reserved;
    Damage();
    return S_OK;
}

HRESULT Node::SetTitleFlag(int flag)
{
    titleFlag = flag;
    return S_OK;
}

HRESULT Node::SetCursor(HCURSOR value)
{
    cursor = value;
    return S_OK;
}

HRESULT Node::SetTextState(int a, int b, int c)
{
    textState[0] = a;
    textState[1] = b;
    textState[2] = c;
    Log(L"SetTextState id=%d %d,%d,%d", id, a, b, c);
    return S_OK;
}

// ---- buttons ---------------------------------------------------------------

HRESULT Node::SetCheck(BOOL checked)
{
    check = checked ? -1 : 0;
    Damage();
    return S_OK;
}

HRESULT Node::GetCheck(SHORT* out)
{
    if (!out)
        return E_POINTER;
    *out = check;
    return S_OK;
}

HRESULT Node::SetCheckImage(IUnknown* value)
{
    std::shared_ptr<PvObject> obj = ObjectOf(value);
    if (!Takes(obj, value, 0))
        return E_INVALIDARG;
    checkImage = obj;
    Damage();
    return S_OK;
}

HRESULT Node::SetFont(IUnknown* value)
{
    std::shared_ptr<PvObject> obj = ObjectOf(value);
    if (!Takes(obj, value, SKIN_KIND_FONT)) {
        Log(L"SetFont refused id=%d: not a font", id);
        return E_INVALIDARG;
    }
    font = obj;
    Damage();
    return S_OK;
}

// ---- images ----------------------------------------------------------------

HRESULT Node::SetFrameDelays(int count, int, VARIANT value)
{
    if (value.vt != (VT_ARRAY | VT_UI4) || !value.parray || ::SafeArrayGetDim(value.parray) != 1) {
        Log(L"SetFrameDelays refused id=%d: delays of type %u", id, value.vt);
        return E_INVALIDARG;
    }
    LONG lo = 0, hi = -1;
    ::SafeArrayGetLBound(value.parray, 1, &lo);
    ::SafeArrayGetUBound(value.parray, 1, &hi);
    std::vector<DWORD> got;
    for (LONG i = lo; i <= hi; ++i) {
        ULONG d = 0;
        ::SafeArrayGetElement(value.parray, &i, &d);
        got.push_back(d);
    }
    frameCount = count;
    delays = got;
    Damage();
    return S_OK;
}

HRESULT Node::Play(int mode, int)
{
    playMode = mode;
    playStart = ::GetTickCount();
    Damage();
    return S_OK;
}

HRESULT Node::SetImage(IUnknown* value)
{
    std::shared_ptr<PvObject> obj = ObjectOf(value);
    if (!Takes(obj, value, 0)) {
        Log(L"SetImage refused id=%d: not an image", id);
        return E_INVALIDARG;
    }
    image = obj;
    Damage();
    return S_OK;
}

// ---- progress bars ---------------------------------------------------------

HRESULT Node::SetRange(int low, int high)
{
    rangeLow = low;
    rangeHigh = high;
    Damage();
    return S_OK;
}

HRESULT Node::SetPos(int value)
{
    pos = value;
    Damage();
    return S_OK;
}

HRESULT Node::GetPos(int* out)
{
    if (!out)
        return E_POINTER;
    *out = pos;
    return S_OK;
}

// ---- list headers ----------------------------------------------------------

HRESULT Node::AddColumn(Isite* panel)
{
    Node* c = Resolve(panel, L"AddColumn");
    if (!c || c == this)
        return E_INVALIDARG;
    Attach(c, false);
    return S_OK;
}

HRESULT Node::HeaderSetting(int slot, int value, bool hasValue)
{
    headerCalls.push_back(hasValue ? std::to_wstring(slot) + L"=" + std::to_wstring(value) : std::to_wstring(slot));
    return S_OK;
}

HRESULT Node::SetColumn(int, int index, Isite* panel)
{
    Node* c = Resolve(panel, L"SetColumn");
    if (!c)
        return E_INVALIDARG;
    c->FacetAddRef();
    auto it = columns.find(index);
    if (it != columns.end())
        it->second->FacetRelease();
    columns[index] = c;
    return S_OK;
}

HRESULT Node::SetSplitterImage(IUnknown* value)
{
    std::shared_ptr<PvObject> obj = ObjectOf(value);
    if (!Takes(obj, value, 0))
        return E_INVALIDARG;
    splitter = obj;
    Damage();
    return S_OK;
}

// ---- attributes ------------------------------------------------------------

// Attribute 2029: the text's extent in pixels, two ints.
const int kAttrTextExtent = 2029;

HRESULT Node::GetAttr(int attrId, void* buffer, int size)
{
    if (!buffer)
        return E_POINTER;
    if (attrId == kAttrTextExtent) {
        if (size < static_cast<int>(2 * sizeof(int)))
            return E_INVALIDARG;
        SIZE extent = MeasureText(this);
        int values[2] = {static_cast<int>(extent.cx), static_cast<int>(extent.cy)};
        memcpy(buffer, values, sizeof(values));
        return S_OK;
    }
    auto it = attrs.find(attrId);
    if (it == attrs.end() || size < static_cast<int>(sizeof(INT_PTR)))
        return E_INVALIDARG;
    memcpy(buffer, &it->second, sizeof(INT_PTR));
    return S_OK;
}

HRESULT Node::SetAttr(int attrId, INT_PTR value)
{
    attrs[attrId] = value;
    return S_OK;
}

} // namespace pv

#include "Facets.h"

#include "Events.h"

#include <olectl.h>

#include <memory>

namespace pv {

namespace {

using namespace PaviloUI;

#define PV_FWD(call)              \
    {                             \
        NoteThread(m_name);       \
        return m_node->call;      \
    }

// Positions 3 to 57 (and 71/73) of every element table.
template <class I>
class SiteFacet : public I, public FacetBase {
public:
    SiteFacet(Node* node, const char* name) : m_node(node), m_name(name) {}

    STDMETHODIMP QueryInterface(REFIID riid, void** out) override { return m_node->FacetQueryInterface(riid, out); }
    STDMETHODIMP_(ULONG) AddRef() override { return m_node->FacetAddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return m_node->FacetRelease(); }

    HRESULT STDMETHODCALLTYPE SetTemplateData(IUnknown* data, BSTR text) PV_FWD(SetTemplateData(data, text))
    HRESULT STDMETHODCALLTYPE GetTemplateData(IUnknown** data, int) PV_FWD(GetTemplateData(data))
    HRESULT STDMETHODCALLTYPE SetId(int id) PV_FWD(SetId(id))
    HRESULT STDMETHODCALLTYPE GetId(SHORT* id) PV_FWD(GetId(id))
    HRESULT STDMETHODCALLTYPE SetToolTip(BSTR text) PV_FWD(SetToolTip(text))
    HRESULT STDMETHODCALLTYPE GetRect(RECT* rect) PV_FWD(GetRect(rect))
    HRESULT STDMETHODCALLTYPE SetRect(const RECT* rect, int relayout) PV_FWD(SetRect(rect, relayout))
    HRESULT STDMETHODCALLTYPE GetStringProperty(BSTR* text) PV_FWD(GetStringProperty(text))
    HRESULT STDMETHODCALLTYPE GetCompanion(Isite_companion** out) PV_FWD(GetCompanion(out))
    HRESULT STDMETHODCALLTYPE ModifyStyle(DWORD add, DWORD remove) PV_FWD(ModifyStyle(add, remove))
    HRESULT STDMETHODCALLTYPE GetStyle(DWORD* out) PV_FWD(GetStyle(out))
    HRESULT STDMETHODCALLTYPE ModifyStyleEx(DWORD add, DWORD remove) PV_FWD(ModifyStyleEx(add, remove))
    HRESULT STDMETHODCALLTYPE SetElementSetting(int value) PV_FWD(SetElementSetting(value))
    HRESULT STDMETHODCALLTYPE GetObjectProperty(IUnknown** out) PV_FWD(GetObjectProperty(out))
    HRESULT STDMETHODCALLTYPE Update(int what) PV_FWD(Update(what))
    HRESULT STDMETHODCALLTYPE GetHwnd(HWND* out) PV_FWD(GetHwnd(out))
    HRESULT STDMETHODCALLTYPE GetParent(Isite** out) PV_FWD(GetParent(out))
    HRESULT STDMETHODCALLTYPE SetParent(Isite* parent) PV_FWD(SetParent(parent))
    HRESULT STDMETHODCALLTYPE GetUserData(DWORD* out) PV_FWD(GetUserData(out))
    HRESULT STDMETHODCALLTYPE SetUserData(DWORD data) PV_FWD(SetUserData(data))
    // Not on the list header's table (its 71 and 73 are header settings).
    HRESULT STDMETHODCALLTYPE SetSkin(IUnknown* skin) PV_FWD(SetSkin(skin))
    HRESULT STDMETHODCALLTYPE SetTextStyle(IUnknown* style) PV_FWD(SetTextStyle(style))

    PV_TRAPS(m_name)

protected:
    Node* m_node;
    const char* m_name;
};

template <class I>
class ContainerFacet : public SiteFacet<I> {
public:
    using SiteFacet<I>::SiteFacet;
    using SiteFacet<I>::m_node;
    using SiteFacet<I>::m_name;

    HRESULT STDMETHODCALLTYPE GetItem(VARIANT index, Isite** item) PV_FWD(GetItem(index, item))
    HRESULT STDMETHODCALLTYPE GetCount(int* count) PV_FWD(GetCount(count))
    HRESULT STDMETHODCALLTYPE AddChild(Isite* child) PV_FWD(AddChild(child))
    HRESULT STDMETHODCALLTYPE AddItem(Isite* child) PV_FWD(AddChild(child))
    HRESULT STDMETHODCALLTYPE RemoveChild(Isite* child) PV_FWD(RemoveChild(child))
    HRESULT STDMETHODCALLTYPE RemoveItem(Isite* child) PV_FWD(RemoveChild(child))
    HRESULT STDMETHODCALLTYPE RemoveAll() PV_FWD(RemoveAll())
    HRESULT STDMETHODCALLTYPE GetChild(int id, BOOL deep, Isite** child) PV_FWD(GetChild(id, deep, child))
    HRESULT STDMETHODCALLTYPE Relayout() PV_FWD(Relayout())
    HRESULT STDMETHODCALLTYPE InsertChild(int position, Isite* child) PV_FWD(InsertChild(position, child))
    HRESULT STDMETHODCALLTYPE SetListMode(int mode, int flag) PV_FWD(SetListMode(mode, flag))
    HRESULT STDMETHODCALLTYPE SetHeader(Isite* header) PV_FWD(SetHeader(header))
    HRESULT STDMETHODCALLTYPE OnMouseWheel() PV_FWD(OnMouseWheel())
    HRESULT STDMETHODCALLTYPE AfterRemove(int what) PV_FWD(AfterRemove(what))
};

class TextFacet : public SiteFacet<Isite_text> {
public:
    using SiteFacet::SiteFacet;
    HRESULT STDMETHODCALLTYPE SetText(BSTR text) override PV_FWD(SetText(text))
    HRESULT STDMETHODCALLTYPE SetTextFlag(int flag) override PV_FWD(SetTextFlag(flag))
    HRESULT STDMETHODCALLTYPE SetTextAlign(int align, int reserved) override PV_FWD(SetTextAlign(align, reserved))
    HRESULT STDMETHODCALLTYPE SetTitleFlag(int flag) override PV_FWD(SetTitleFlag(flag))
    HRESULT STDMETHODCALLTYPE SetCursor(HCURSOR cursor) override PV_FWD(SetCursor(cursor))
    HRESULT STDMETHODCALLTYPE SetTextState(int a, int b, int c) override PV_FWD(SetTextState(a, b, c))
};

class ButtonFacet : public SiteFacet<Isite_button> {
public:
    using SiteFacet::SiteFacet;
    HRESULT STDMETHODCALLTYPE SetCheck(BOOL checked) override PV_FWD(SetCheck(checked))
    HRESULT STDMETHODCALLTYPE GetCheck(SHORT* state) override PV_FWD(GetCheck(state))
    HRESULT STDMETHODCALLTYPE SetCheckImage(IUnknown* image) override PV_FWD(SetCheckImage(image))
    HRESULT STDMETHODCALLTYPE SetFont(IUnknown* font) override PV_FWD(SetFont(font))
    HRESULT STDMETHODCALLTYPE SetImage(IUnknown* image) override PV_FWD(SetImage(image))
};

class ImageFacet : public SiteFacet<Isite_image> {
public:
    using SiteFacet::SiteFacet;
    HRESULT STDMETHODCALLTYPE SetFrameDelays(int count, int reserved, VARIANT delays) override
        PV_FWD(SetFrameDelays(count, reserved, delays))
    HRESULT STDMETHODCALLTYPE Play(int mode, int reserved) override PV_FWD(Play(mode, reserved))
    HRESULT STDMETHODCALLTYPE SetImage(IUnknown* image) override PV_FWD(SetImage(image))
};

class ProgressFacet : public SiteFacet<Isite_progress> {
public:
    using SiteFacet::SiteFacet;
    HRESULT STDMETHODCALLTYPE SetRange(int low, int high) override PV_FWD(SetRange(low, high))
    HRESULT STDMETHODCALLTYPE SetPos(int pos) override PV_FWD(SetPos(pos))
    HRESULT STDMETHODCALLTYPE GetPos(int* pos) override PV_FWD(GetPos(pos))
};

class ColumnFacet : public SiteFacet<Isite_column> {
public:
    using SiteFacet::SiteFacet;
    HRESULT STDMETHODCALLTYPE AddColumn(Isite* panel) override PV_FWD(AddColumn(panel))
    HRESULT STDMETHODCALLTYPE HeaderSetting71() override PV_FWD(HeaderSetting(71, 0, false))
    HRESULT STDMETHODCALLTYPE HeaderSetting72() override PV_FWD(HeaderSetting(72, 0, false))
    HRESULT STDMETHODCALLTYPE HeaderSetting73() override PV_FWD(HeaderSetting(73, 0, false))
    HRESULT STDMETHODCALLTYPE SetColumn(int reserved, int index, Isite* panel) override
        PV_FWD(SetColumn(reserved, index, panel))
    HRESULT STDMETHODCALLTYPE HeaderSetting77(int value) override PV_FWD(HeaderSetting(77, value, true))
    HRESULT STDMETHODCALLTYPE HeaderSetting87(int value) override PV_FWD(HeaderSetting(87, value, true))
    HRESULT STDMETHODCALLTYPE SetSplitterImage(IUnknown* image) override PV_FWD(SetSplitterImage(image))
};

class AttrFacet : public Isite_attr, public FacetBase {
public:
    explicit AttrFacet(Node* node) : m_node(node) {}
    STDMETHODIMP QueryInterface(REFIID riid, void** out) override { return m_node->FacetQueryInterface(riid, out); }
    STDMETHODIMP_(ULONG) AddRef() override { return m_node->FacetAddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return m_node->FacetRelease(); }
    HRESULT STDMETHODCALLTYPE GetAttr(int id, void* buffer, int size) override PV_FWD(GetAttr(id, buffer, size))
    HRESULT STDMETHODCALLTYPE SetAttr(int id, INT_PTR value, int, int, int) override PV_FWD(SetAttr(id, value))
    PV_TRAPS("Isite_attr")

private:
    Node* m_node;
    const char* m_name = "Isite_attr";
};

// The sender of every event: answers nothing of IDispatch but its count.
class DispatchFacet : public IDispatch, public FacetBase {
public:
    explicit DispatchFacet(Node* node) : m_node(node) {}
    STDMETHODIMP QueryInterface(REFIID riid, void** out) override { return m_node->FacetQueryInterface(riid, out); }
    STDMETHODIMP_(ULONG) AddRef() override { return m_node->FacetAddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return m_node->FacetRelease(); }
    STDMETHODIMP GetTypeInfoCount(UINT* count) override
    {
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

private:
    Node* m_node;
};

class ContainerOfPoints : public IConnectionPointContainer, public FacetBase {
public:
    explicit ContainerOfPoints(Node* node) : m_node(node) {}
    STDMETHODIMP QueryInterface(REFIID riid, void** out) override { return m_node->FacetQueryInterface(riid, out); }
    STDMETHODIMP_(ULONG) AddRef() override { return m_node->FacetAddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return m_node->FacetRelease(); }
    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
    STDMETHODIMP FindConnectionPoint(REFIID riid, IConnectionPoint** out) override
    {
        NoteThread("IConnectionPointContainer");
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (!IsEqualIID(riid, DIID_Isite_events))
            return CONNECT_E_NOCONNECTION;
        *out = m_node->ConnectionPoint();
        (*out)->AddRef();
        return S_OK;
    }

private:
    Node* m_node;
};

class PointFacet : public IConnectionPoint, public FacetBase {
public:
    explicit PointFacet(Node* node) : m_node(node) {}
    STDMETHODIMP QueryInterface(REFIID riid, void** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IConnectionPoint)) {
            *out = static_cast<IConnectionPoint*>(this);
            AddRef();
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return m_node->FacetAddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return m_node->FacetRelease(); }
    STDMETHODIMP GetConnectionInterface(IID* iid) override
    {
        if (!iid)
            return E_POINTER;
        *iid = DIID_Isite_events;
        return S_OK;
    }
    STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** out) override
    {
        return m_node->FacetQueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(out));
    }
    STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override
    {
        NoteThread("IConnectionPoint");
        return AdviseSink(m_node, sink, cookie);
    }
    STDMETHODIMP Unadvise(DWORD cookie) override
    {
        NoteThread("IConnectionPoint");
        return UnadviseSink(m_node, cookie);
    }
    STDMETHODIMP EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }

private:
    Node* m_node;
};

// The non-delegating unknown of an inner site: the outer holds it.
class InnerUnknown : public IUnknown, public FacetBase {
public:
    explicit InnerUnknown(Node* node) : m_node(node) {}
    STDMETHODIMP QueryInterface(REFIID riid, void** out) override { return m_node->QueryOwn(riid, out); }
    STDMETHODIMP_(ULONG) AddRef() override { return m_node->AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return m_node->Release(); }

private:
    Node* m_node;
};

template <class F, class I>
void Add(Node* node, F* facet)
{
    node->AddFacet(&__uuidof(I), static_cast<I*>(facet), facet);
}

template <class I>
void AddSite(Node* node, const char* name)
{
    Add<SiteFacet<I>, I>(node, new SiteFacet<I>(node, name));
}

template <class I>
void AddContainer(Node* node, const char* name)
{
    Add<ContainerFacet<I>, I>(node, new ContainerFacet<I>(node, name));
}

} // namespace

void AttachFacets(Node* node)
{
    // The first facet added is the node's Isite; the sender and connection
    // facets follow; then the typed tables of the kind.
    AddSite<Isite>(node, "Isite");
    if (node->kind == Kind::ClassInfo)
        return;
    Add<DispatchFacet, IDispatch>(node, new DispatchFacet(node));
    Add<ContainerOfPoints, IConnectionPointContainer>(node, new ContainerOfPoints(node));
    Add<PointFacet, IConnectionPoint>(node, new PointFacet(node));
    if (node->kind != Kind::Column)
        AddSite<Isite_control>(node, "Isite_control");
    switch (node->kind) {
    case Kind::Root:
    case Kind::List:
        AddContainer<Isite_element>(node, "Isite_element");
        AddContainer<Isite_panel>(node, "Isite_panel");
        AddContainer<Isite_list>(node, "Isite_list");
        Add<AttrFacet, Isite_attr>(node, new AttrFacet(node));
        break;
    case Kind::Panel:
        AddContainer<Isite_element>(node, "Isite_element");
        AddContainer<Isite_panel>(node, "Isite_panel");
        break;
    case Kind::Text:
        Add<TextFacet, Isite_text>(node, new TextFacet(node, "Isite_text"));
        Add<AttrFacet, Isite_attr>(node, new AttrFacet(node));
        break;
    case Kind::Button:
        Add<ButtonFacet, Isite_button>(node, new ButtonFacet(node, "Isite_button"));
        Add<TextFacet, Isite_text>(node, new TextFacet(node, "Isite_text"));
        Add<AttrFacet, Isite_attr>(node, new AttrFacet(node));
        break;
    case Kind::Image:
        Add<ImageFacet, Isite_image>(node, new ImageFacet(node, "Isite_image"));
        break;
    case Kind::Progress:
        Add<ProgressFacet, Isite_progress>(node, new ProgressFacet(node, "Isite_progress"));
        break;
    case Kind::Column:
        AddContainer<Isite_element>(node, "Isite_element");
        Add<ColumnFacet, Isite_column>(node, new ColumnFacet(node, "Isite_column"));
        break;
    case Kind::Inner:
        Add<InnerUnknown, IUnknown>(node, new InnerUnknown(node));
        break;
    case Kind::ClassInfo:
        break;
    }
}

} // namespace pv

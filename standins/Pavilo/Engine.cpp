// The UI engine, the skin manager with its theme loading, and the registry
// of resource tables.
#include "Classes.h"

#include "Node.h"
#include "Objects.h"
#include "Store.h"
#include "Traps.h"
#include "atl/ComObject.h"

namespace pv {

namespace {

using namespace PaviloUI;

std::wstring HwndText(HWND hwnd)
{
    return HexText(static_cast<DWORD>(reinterpret_cast<UINT_PTR>(hwnd)));
}

// Objects that live for the process: references are not counted.
#define PV_STATIC_UNKNOWN                                              \
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }               \
    STDMETHODIMP_(ULONG) Release() override { return 1; }

class SkinManager : public Isite_skin, public Isite_theme {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, __uuidof(Isite_skin)))
            *out = static_cast<Isite_skin*>(this);
        else if (IsEqualIID(riid, __uuidof(Isite_theme)))
            *out = static_cast<Isite_theme*>(this);
        return *out ? S_OK : E_NOINTERFACE;
    }
    PV_STATIC_UNKNOWN

    HRESULT STDMETHODCALLTYPE GetSkinObject(GUID iid, int kind, BSTR name, IUnknown** out) override
    {
        NoteThread("Isite_skin");
        if (!out)
            return E_POINTER;
        *out = nullptr;
        std::wstring key = name ? name : L"";
        HRESULT injected;
        if (Injected(L"GetSkinObject", &injected)) {
            Log(L"GetSkinObject %s %s: injected failure", SkinKindName(kind), key.c_str());
            return injected;
        }
        const GUID* expected = nullptr;
        switch (kind) {
        case SKIN_KIND_FONT:
            expected = &IID_SkinFont;
            break;
        case SKIN_KIND_ELEMENT:
            expected = &IID_SkinElement;
            break;
        case SKIN_KIND_TEXT_STYLE:
            expected = &IID_SkinTextStyle;
            break;
        case SKIN_KIND_WINDOW:
            expected = &IID_SkinWindow;
            break;
        }
        if (!expected || !IsEqualGUID(iid, *expected)) {
            Log(L"GetSkinObject %s %s: the interface does not match the kind", SkinKindName(kind), key.c_str());
            return E_FAIL;
        }
        std::shared_ptr<XmlNode> attrs;
        {
            Lock lock;
            auto it = TheStore().skins.find({kind, key});
            if (it != TheStore().skins.end())
                attrs = it->second;
        }
        if (!attrs) {
            Log(L"GetSkinObject %s %s: missing", SkinKindName(kind), key.c_str());
            return E_FAIL;
        }
        auto obj = std::make_shared<PvObject>();
        obj->type = PvObject::Type::Skin;
        obj->skinKind = kind;
        obj->name = key;
        obj->attrs = attrs;
        *out = NewObject(obj);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE LoadXml(BSTR path) override { return LoadTheme(L"LoadXml", path); }
    HRESULT STDMETHODCALLTYPE LoadUi(BSTR path) override { return LoadTheme(L"LoadUi", path); }

    PV_TRAPS("Isite_skin")

private:
    static HRESULT LoadTheme(const wchar_t* op, BSTR path)
    {
        NoteThread("Isite_theme");
        std::wstring file = path ? path : L"";
        HRESULT injected;
        if (Injected(op, &injected)) {
            Log(L"%s %s: injected failure", op, file.c_str());
            return injected;
        }
        std::wstring error;
        std::shared_ptr<XmlNode> doc = LoadXmlFile(file, &error);
        if (!doc || doc->name != L"theme") {
            Log(L"%s %s: %s", op, file.c_str(), doc ? L"no <theme> root" : error.c_str());
            return E_FAIL;
        }
        int added = 0;
        Lock lock;
        for (const auto& c : doc->children) {
            int kind = c->name == L"skin"         ? SKIN_KIND_ELEMENT
                       : c->name == L"textstyle"  ? SKIN_KIND_TEXT_STYLE
                       : c->name == L"font"       ? SKIN_KIND_FONT
                       : c->name == L"windowskin" ? SKIN_KIND_WINDOW
                                                  : 0;
            const std::wstring* name = c->Attr(L"name");
            if (!kind || !name)
                continue;
            TheStore().skins[{kind, *name}] = c;
            ++added;
        }
        TheStore().log.push_back(std::wstring(op) + L" " + file + L" skins=" + std::to_wstring(added));
        return S_OK;
    }
};

class Registry : public Isite_registry {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, __uuidof(Isite_registry)))
            return E_NOINTERFACE;
        *out = static_cast<Isite_registry*>(this);
        return S_OK;
    }
    PV_STATIC_UNKNOWN

    HRESULT STDMETHODCALLTYPE Register(HWND hwnd, Isite_resource* table) override
    {
        NoteThread("Isite_registry");
        if (!table)
            return E_POINTER;
        table->AddRef();
        Isite_resource* previous = nullptr;
        {
            Lock lock;
            auto& reg = TheStore().registry;
            auto it = reg.find(hwnd);
            if (it != reg.end())
                previous = it->second;
            reg[hwnd] = table;
        }
        if (previous) {
            Log(L"Register replaces the table of hwnd=%s", HwndText(hwnd).c_str());
            previous->Release();
        }
        Log(L"Register hwnd=%s %s", HwndText(hwnd).c_str(), TablePath(table).c_str());
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Unregister(HWND hwnd) override
    {
        NoteThread("Isite_registry");
        Isite_resource* table = nullptr;
        {
            Lock lock;
            auto& reg = TheStore().registry;
            auto it = reg.find(hwnd);
            if (it != reg.end()) {
                table = it->second;
                reg.erase(it);
            }
        }
        if (!table) {
            Log(L"Unregister unknown hwnd=%s", HwndText(hwnd).c_str());
            return S_FALSE;
        }
        Log(hwnd ? L"Unregister hwnd=%s" : L"Unregister the shared table hwnd=%s", HwndText(hwnd).c_str());
        table->Release();
        return S_OK;
    }

    PV_TRAPS("Isite_registry")
};

class Engine final : public atl::ComObject<Isite_engine> {
public:
    Engine() { ObjectBorn(); }

    HRESULT STDMETHODCALLTYPE CreateSite(GUID clsid, GUID iid, BSTR name, void** out) override
    {
        NoteThread("Isite_engine");
        if (!out)
            return E_POINTER;
        *out = nullptr;
        static const struct {
            const GUID* clsid;
            Kind kind;
            const wchar_t* op;
        } classes[] = {
            {&CLSID_site_panel, Kind::Panel, L"CreateSite:panel"},
            {&CLSID_site_imagebox, Kind::Image, L"CreateSite:imagebox"},
            {&CLSID_site_text, Kind::Text, L"CreateSite:text"},
            {&CLSID_site_column, Kind::Column, L"CreateSite:column"},
        };
        std::wstring key = name ? name : L"";
        for (const auto& c : classes) {
            if (!IsEqualGUID(clsid, *c.clsid))
                continue;
            HRESULT injected;
            if (Injected(L"CreateSite", &injected) || Injected(c.op, &injected)) {
                Log(L"%s name=%s: injected failure", c.op, key.c_str());
                return injected;
            }
            Node* node = Node::Create(c.kind);
            node->name = key;
            HRESULT hr = node->QueryOwn(iid, out);
            node->Release();
            Log(L"%s name=%s%s", c.op, key.c_str(), SUCCEEDED(hr) ? L"" : L": no such interface");
            return hr;
        }
        Log(L"CreateSite: unknown class name=%s", key.c_str());
        return REGDB_E_CLASSNOTREG;
    }

    HRESULT STDMETHODCALLTYPE GetRegistry(Isite_registry** registry) override
    {
        NoteThread("Isite_engine");
        if (!registry)
            return E_POINTER;
        *registry = TheRegistry();
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetSkin(Isite_skin** skin) override
    {
        NoteThread("Isite_engine");
        if (!skin)
            return E_POINTER;
        *skin = TheSkinManager();
        return S_OK;
    }

    PV_TRAPS("Isite_engine")

private:
    ~Engine() override { ObjectDied(); }
};

} // namespace

Isite_engine* NewEngine()
{
    Isite_engine* engine = new Engine();
    engine->AddRef();
    return engine;
}

Isite_registry* TheRegistry()
{
    static Registry registry;
    return &registry;
}

Isite_skin* TheSkinManager()
{
    static SkinManager manager;
    return static_cast<Isite_skin*>(&manager);
}

} // namespace pv

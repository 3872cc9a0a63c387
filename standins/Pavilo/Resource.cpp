// A resource table: the named strings and images of a window XML.
#include "Classes.h"

#include "Builder.h"
#include "Objects.h"
#include "Store.h"
#include "Traps.h"
#include "atl/ComObject.h"

#include <map>
#include <set>

namespace pv {

namespace {

using namespace PaviloUI;

class ResourceTable;

std::set<ResourceTable*>& Tables()
{
    static std::set<ResourceTable*> tables;
    return tables;
}

HRESULT ParseHr(const std::wstring& text)
{
    if (text == L"S_FALSE")
        return S_FALSE;
    if (text == L"S_OK" || text.empty())
        return S_OK;
    return static_cast<HRESULT>(ParseNumber(text, S_OK));
}

class ResourceTable final : public atl::ComObject<Isite_resource> {
public:
    ResourceTable()
    {
        ObjectBorn();
        Lock lock;
        Tables().insert(this);
    }

    HRESULT STDMETHODCALLTYPE GetString(BSTR name, BSTR* text) override
    {
        NoteThread("Isite_resource");
        if (!text)
            return E_POINTER;
        *text = nullptr;
        auto it = m_strings.find(name ? name : L"");
        if (it == m_strings.end())
            return E_FAIL;
        *text = ::SysAllocString(it->second.first.c_str());
        return *text ? it->second.second : E_OUTOFMEMORY;
    }

    HRESULT STDMETHODCALLTYPE Load(int, BSTR path) override
    {
        NoteThread("Isite_resource");
        std::wstring file = path ? path : L"";
        HRESULT injected;
        if (Injected(L"Load", &injected)) {
            Log(L"Load %s: injected failure", file.c_str());
            return injected;
        }
        std::wstring error;
        std::shared_ptr<XmlNode> doc = LoadXmlFile(file, &error);
        const XmlNode* res = ResourcesOf(doc.get());
        if (!res) {
            Log(L"Load %s: %s", file.c_str(), doc ? L"no <resources>" : error.c_str());
            return E_FAIL;
        }
        m_doc = doc;
        m_path = file;
        m_strings.clear();
        for (const auto& c : res->children) {
            if (c->name == L"string" && c->Attr(L"name"))
                m_strings[*c->Attr(L"name")] = {c->text, ParseHr(c->AttrOr(L"hr", L""))};
        }
        Log(L"Load %s strings=%u", file.c_str(), static_cast<unsigned>(m_strings.size()));
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetImage(BSTR name, IUnknown** image) override
    {
        NoteThread("Isite_resource");
        if (!image)
            return E_POINTER;
        *image = nullptr;
        std::shared_ptr<PvObject> obj = ResourceImage(m_doc, name ? name : L"");
        if (!obj)
            return E_FAIL;
        *image = NewObject(obj);
        return S_OK;
    }

    PV_TRAPS("Isite_resource")

    const std::wstring& Path() const { return m_path; }

private:
    ~ResourceTable() override
    {
        {
            Lock lock;
            Tables().erase(this);
        }
        ObjectDied();
    }
    std::wstring m_path;
    std::shared_ptr<const XmlNode> m_doc;
    std::map<std::wstring, std::pair<std::wstring, HRESULT>> m_strings;
};

} // namespace

Isite_resource* NewResourceTable()
{
    Isite_resource* table = new ResourceTable();
    table->AddRef();
    return table;
}

std::wstring TablePath(Isite_resource* table)
{
    Lock lock;
    for (ResourceTable* t : Tables()) {
        if (static_cast<Isite_resource*>(t) == table)
            return t->Path();
    }
    return std::wstring();
}

} // namespace pv

/*
 * Wraps a shared PvObject in a COM object and finds it again from a bare IUnknown by asking for a
 * private interface, so a payload can outlive the wrapper that carried it.
 */
#include "Objects.h"

#include "Store.h"
#include "atl/ComObject.h"

namespace pv {

// Private to the stand-in: how it recognises its own objects.
struct IPvObject : IUnknown {
    virtual std::shared_ptr<PvObject> STDMETHODCALLTYPE Payload() = 0;
};

} // namespace pv

// Stands at global scope because the macro specialises a global template; ObjectOf's __uuidof
// depends on it.
__CRT_UUID_DECL(pv::IPvObject, 0x9E5F3A41, 0x2B7C, 0x4D18, 0xA6, 0x0E, 0x51, 0x3C, 0x8D, 0x27, 0x9F, 0x44)

namespace pv {

namespace {

class ObjectCom final : public atl::ComObject<IPvObject> {
public:
    explicit ObjectCom(std::shared_ptr<PvObject> payload) : m_payload(std::move(payload)) { ObjectBorn(); }
    std::shared_ptr<PvObject> STDMETHODCALLTYPE Payload() override { return m_payload; }

private:
    ~ObjectCom() override { ObjectDied(); }
    std::shared_ptr<PvObject> m_payload;
};

} // namespace

PvObject::~PvObject()
{
    // The snapshot is a raw pointer owning one reference, so a copied PvObject would release it
    // twice.
    if (snapshot)
        snapshot->Release();
}

IUnknown* NewObject(std::shared_ptr<PvObject> payload)
{
    IUnknown* object = new ObjectCom(std::move(payload));
    object->AddRef();
    return object;
}

std::shared_ptr<PvObject> ObjectOf(IUnknown* unknown)
{
    if (!unknown)
        return nullptr;
    IPvObject* own = nullptr;
    if (FAILED(unknown->QueryInterface(__uuidof(IPvObject), reinterpret_cast<void**>(&own))) || !own)
        return nullptr;
    // Taken before Release: this shared_ptr keeps the payload alive even if the wrapper goes.
    std::shared_ptr<PvObject> payload = own->Payload();
    own->Release();
    return payload;
}

const wchar_t* SkinKindName(int kind)
{
    switch (kind) {
    case PaviloUI::SKIN_KIND_FONT:
        return L"font";
    case PaviloUI::SKIN_KIND_ELEMENT:
        return L"skin";
    case PaviloUI::SKIN_KIND_TEXT_STYLE:
        return L"textstyle";
    case PaviloUI::SKIN_KIND_WINDOW:
        return L"windowskin";
    // An unlisted kind still yields a printable string, never null.
    default:
        return L"?";
    }
}

} // namespace pv

#include "Objects.h"

#include "Store.h"

namespace pv {

namespace {

struct IPvObject : IUnknown {
    virtual std::shared_ptr<PvObject> STDMETHODCALLTYPE Payload() = 0;
};
// Private to the stand-in.
const IID IID_IPvObject = {0x9E5F3A41, 0x2B7C, 0x4D18, {0xA6, 0x0E, 0x51, 0x3C, 0x8D, 0x27, 0x9F, 0x44}};

class ObjectCom final : public IPvObject {
public:
    explicit ObjectCom(std::shared_ptr<PvObject> payload) : m_payload(std::move(payload)) { ObjectBorn(); }
    ObjectCom(const ObjectCom&) = delete;
    ObjectCom& operator=(const ObjectCom&) = delete;

    STDMETHODIMP QueryInterface(REFIID riid, void** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IPvObject))
            return E_NOINTERFACE;
        *out = static_cast<IPvObject*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&m_ref)); }
    STDMETHODIMP_(ULONG) Release() override
    {
        LONG left = ::InterlockedDecrement(&m_ref);
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }
    std::shared_ptr<PvObject> STDMETHODCALLTYPE Payload() override { return m_payload; }

private:
    ~ObjectCom() { ObjectDied(); }
    LONG m_ref = 1;
    std::shared_ptr<PvObject> m_payload;
};

} // namespace

PvObject::~PvObject()
{
    if (snapshot)
        snapshot->Release();
}

IUnknown* NewObject(std::shared_ptr<PvObject> payload)
{
    return new ObjectCom(std::move(payload));
}

std::shared_ptr<PvObject> ObjectOf(IUnknown* unknown)
{
    if (!unknown)
        return nullptr;
    IPvObject* own = nullptr;
    if (FAILED(unknown->QueryInterface(IID_IPvObject, reinterpret_cast<void**>(&own))) || !own)
        return nullptr;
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
    default:
        return L"?";
    }
}

} // namespace pv

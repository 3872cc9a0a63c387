#include "ProgramList.h"

#include "VarnolithEng.h"
#include "atl/ComObject.h"
#include "atl/ComPtr.h"

#include <oleauto.h>

#include <vector>

namespace host {

namespace {

// Keeps every item a synchronous scan reports.
class Collector : public atl::ComObject<IVarnolithEngCallback> {
public:
    std::vector<atl::ComPtr<IVarnolithSoftItem>> items;

    HRESULT STDMETHODCALLTYPE OnBegin(int, INT64, INT64) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnSoftItem(int op, IVarnolithSoftItem* item) override
    {
        if (op == ENG_OP_SCAN && item)
            items.emplace_back(item);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnEnd(int, INT64, INT64) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnStatusText(int, const wchar_t*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnError(int, int, INT64) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnNotify(UINT, UINT, UINT) override { return 0; }
};

bool Flag(IVarnolithSoftItem* item, int id)
{
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_BOOL;
    v.boolVal = VARIANT_FALSE;
    item->GetProperty(id, &v);
    const bool set = v.vt == VT_BOOL && v.boolVal;
    ::VariantClear(&v);
    return set;
}

std::wstring Text(IVarnolithSoftItem* item, int id)
{
    VARIANT v;
    ::VariantInit(&v);
    item->GetProperty(id, &v);
    std::wstring text = v.vt == VT_BSTR && v.bstrVal ? v.bstrVal : L"";
    ::VariantClear(&v);
    return text;
}

} // namespace

bool ReadProgramList(const std::wstring& enginePath, std::map<std::wstring, ProgramInfo>& programs,
                     std::wstring& error)
{
    HMODULE module = ::LoadLibraryW(enginePath.c_str());
    if (!module) {
        error = L"cannot load " + enginePath + L" (error " + std::to_wstring(::GetLastError()) + L")";
        return false;
    }
    auto create = reinterpret_cast<PFN_VarnolithEngCreateInterface>(
        reinterpret_cast<void*>(::GetProcAddress(module, "CreateInterface")));
    bool ok = false;
    {
        atl::ComPtr<IVarnolithEngine> engine;
        atl::ComPtr<Collector> collector(new Collector);
        if (!create || FAILED(create(IID_IVarnolithEngine, engine.PutVoid())) || !engine) {
            error = L"the engine " + enginePath + L" hands out no engine object";
        } else if (FAILED(engine->Init(collector.Get()))) {
            error = L"the engine " + enginePath + L" refuses to start";
        } else {
            engine->Execute(ENG_CMD_SCAN, 0, 0, ENG_MODE_SYNC);
            for (const auto& item : collector->items) {
                ProgramInfo info;
                info.name = item->GetName() ? item->GetName() : L"";
                info.rogue = Flag(item.Get(), SOFTPROP_ROGUE);
                info.promotion = Flag(item.Get(), SOFTPROP_BUNDLED) && Flag(item.Get(), SOFTPROP_PROMOTED);
                info.plugin = Text(item.Get(), SOFTPROP_CLASS_ID) == L"22";
                info.examItem = Flag(item.Get(), SOFTPROP_EXAM_ITEM);
                programs[item->GetKey() ? item->GetKey() : L""] = info;
            }
            collector->items.clear();
            engine->Uninit();
            ok = true;
        }
    }
    ::FreeLibrary(module);
    return ok;
}

} // namespace host

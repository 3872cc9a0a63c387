// The engine's one export. Each call reads the catalogue afresh and makes a
// new, independent engine object.
#include "CallLog.h"
#include "Catalog.h"
#include "EngineModule.h"
#include "Engines.h"

#include <atomic>

namespace {

std::atomic<long> g_serial{0};

const wchar_t* KindOf(REFIID iid)
{
    if (IsEqualIID(iid, IID_IVarnolithEngine))
        return L"main";
    if (IsEqualIID(iid, IID_IVarnolithExamEngine))
        return L"exam";
    if (IsEqualIID(iid, IID_IVarnolithPluginEngine))
        return L"plugin";
    return nullptr;
}

std::wstring IidText(REFIID iid)
{
    wchar_t buf[64] = {};
    ::StringFromGUID2(iid, buf, 64);
    return buf;
}

HRESULT Create(REFIID iid, void** out)
{
    if (!out) {
        eng::LogCall(L"-", L"CreateInterface", {{L"iid", IidText(iid)}, {L"result", eng::HexText(E_POINTER)}});
        return E_POINTER;
    }
    *out = nullptr;
    const wchar_t* kind = KindOf(iid);
    eng::Catalog catalog;
    std::wstring error;
    HRESULT hr = S_OK;
    if (!kind) {
        hr = E_NOINTERFACE;
    } else if (!eng::LoadCatalog(eng::CatalogPath(), catalog, error)) {
        hr = E_FAIL;
    } else if (catalog.script.createFail.count(kind)) {
        hr = catalog.script.createResult;
    }
    const std::wstring name = std::wstring(kind ? kind : L"-") + L"#" + std::to_wstring(++g_serial);
    eng::LogArgs args = {{L"iid", IidText(iid)}, {L"kind", kind ? kind : L"unknown"}, {L"catalog", catalog.path}};
    if (!error.empty())
        args.push_back({L"error", error});
    if (hr != S_OK || !kind || catalog.script.createFail.count(kind)) {
        args.push_back({L"result", eng::HexText(hr)});
        eng::LogCall(name, L"CreateInterface", args);
        if (!error.empty())
            ::OutputDebugStringW((L"VarnolithEng: " + error + L"\n").c_str());
        return hr;
    }
    auto core = std::make_shared<eng::EngineCore>(name, catalog);
    IUnknown* object = nullptr;
    if (IsEqualIID(iid, IID_IVarnolithEngine))
        object = static_cast<IVarnolithEngine*>(new eng::CMainEngine(core));
    else if (IsEqualIID(iid, IID_IVarnolithExamEngine))
        object = static_cast<IVarnolithExamEngine*>(new eng::CExamEngine(core));
    else
        object = static_cast<IVarnolithPluginEngine*>(new eng::CPluginEngine(core));
    object->AddRef();
    *out = object;
    args.push_back({L"result", eng::HexText(S_OK)});
    eng::LogCall(name, L"CreateInterface", args);
    return S_OK;
}

} // namespace

extern "C" HRESULT __stdcall CreateInterface(REFIID iid, void** out)
{
    try {
        return Create(iid, out);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

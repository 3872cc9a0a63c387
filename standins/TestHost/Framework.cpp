#include "Framework.h"

#include "atl/BStr.h"

#include <cwchar>

namespace host {

namespace {

template <class Fn>
bool Resolve(HMODULE module, const char* name, Fn& fn)
{
    fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
    return fn != nullptr;
}

} // namespace

bool Framework::Bind()
{
    HMODULE pavilo = ::GetModuleHandleW(L"Pavilo.dll");
    if (!pavilo)
        return false;
    return Resolve(pavilo, "DllGetClassObject", m_classObject) && Resolve(pavilo, "PvTest_SetReadyHook", SetReadyHook) &&
           Resolve(pavilo, "PvTest_TreeOf", TreeOf) && Resolve(pavilo, "PvTest_Find", Find) &&
           Resolve(pavilo, "PvTest_NodeOf", NodeOf) && Resolve(pavilo, "PvTest_Click", Click) &&
           Resolve(pavilo, "PvTest_Get", m_get);
}

HRESULT Framework::CreateObject(REFCLSID clsid, REFIID iid, void** out) const
{
    *out = nullptr;
    if (!m_classObject)
        return E_FAIL;
    atl::ComPtr<IClassFactory> factory;
    HRESULT hr = m_classObject(clsid, IID_IClassFactory, factory.PutVoid());
    if (FAILED(hr))
        return hr;
    return factory->CreateInstance(nullptr, iid, out);
}

atl::ComPtr<PaviloUI::Isite_engine> Framework::CreateEngine() const
{
    atl::ComPtr<PaviloUI::Isite_engine> engine;
    CreateObject(PaviloUI::CLSID_site_engine, __uuidof(PaviloUI::Isite_engine), engine.PutVoid());
    return engine;
}

HRESULT Framework::BuildOnWindow(const std::wstring& path, HWND hwnd, atl::ComPtr<PaviloUI::Isite_window>& window,
                                 atl::ComPtr<PaviloUI::Isite>& root) const
{
    atl::ComPtr<PaviloUI::Isite_loader> loader;
    HRESULT hr = CreateObject(PaviloUI::CLSID_site_loader, __uuidof(PaviloUI::Isite_loader), loader.PutVoid());
    if (FAILED(hr))
        return hr;
    atl::BStr file(path.c_str());
    hr = loader->CreateOnWindow(file.Get(), hwnd, 0, window.Put());
    if (FAILED(hr))
        return hr;
    return window->GetRootSite(root.Put());
}

std::wstring Framework::Get(PvNode node, const wchar_t* prop) const
{
    if (!m_get || !node)
        return std::wstring();
    wchar_t buf[1024] = {};
    return m_get(node, prop, buf, ARRAYSIZE(buf)) < 0 ? std::wstring() : std::wstring(buf);
}

RECT Framework::RectOf(PvNode node) const
{
    RECT r{};
    const std::wstring text = Get(node, L"rect");
    if (std::swscanf(text.c_str(), L"%ld,%ld,%ld,%ld", &r.left, &r.top, &r.right, &r.bottom) != 4)
        return RECT{};
    return r;
}

} // namespace host

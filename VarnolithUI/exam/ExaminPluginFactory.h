#pragma once
// What CreatePluginFactory hands the health check: a factory of the one
// plug-in this library offers. Each call makes a new factory.
#include "TarnisExamin.h"

namespace varnolith {

class CExaminPluginFactory final : public ITarnisExaminPluginFactory {
public:
    CExaminPluginFactory() = default;
    CExaminPluginFactory(const CExaminPluginFactory&) = delete;
    CExaminPluginFactory& operator=(const CExaminPluginFactory&) = delete;

    int VN_METHOD GetVersion() override { return 1; }
    int VN_METHOD Reserved1(int) override { return 0; }
    void VN_METHOD Release() override { delete this; }
    int VN_METHOD GetPluginCount() override { return 1; }
    // Index 0: a new plug-in and S_OK; E_OUTOFMEMORY and null when memory ran out.
    HRESULT VN_METHOD CreatePlugin(int index, ITarnisExaminPlugin** out) override;
    void VN_DESTRUCTOR Destroy(unsigned int) override { delete this; }

private:
    ~CExaminPluginFactory() = default;
};

// Null when memory ran out.
ITarnisExaminPluginFactory* CreateExaminPluginFactory();

} // namespace varnolith

#include "core/suite/TarnisConfBinding.h"

#include "atl/CritSec.h"
#include "atl/UniqueHandle.h"
#include "core/trust/TrustedLoad.h"
#include "core/util/ModuleExport.h"
#include "core/util/PathText.h"
#include "core/util/SuiteFolder.h"

namespace varnolith {

namespace {

struct TarnisConfBinding {
    atl::CritSec cs;
    HMODULE module = nullptr; // never freed once bound
    PFN_TarnisCreateObject createObject = nullptr;
};

TarnisConfBinding& Binding()
{
    static TarnisConfBinding binding;
    return binding;
}

} // namespace

PFN_TarnisCreateObject BindTarnisConf()
{
    TarnisConfBinding& binding = Binding();
    atl::CritSecLock lock(binding.cs);
    if (binding.createObject)
        return binding.createObject;
    const atl::CString path = JoinPath(GetSuiteInstallFolder(), L"TarnisConf.dll");
    atl::UniqueModule module(LoadTrustedLibrary(path.c_str()));
    auto createObject = GetExport<PFN_TarnisCreateObject>(module.get(), "CreateObject");
    if (!createObject)
        return nullptr;
    binding.module = module.release();
    binding.createObject = createObject;
    return createObject;
}

} // namespace varnolith

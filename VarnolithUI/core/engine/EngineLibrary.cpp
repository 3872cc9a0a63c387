#include "core/engine/EngineLibrary.h"

#include "core/trust/TrustedLoad.h"
#include "core/util/ModuleExport.h"
#include "core/util/PathText.h"
#include "core/util/SuiteFolder.h"

namespace varnolith {

const wchar_t* const kEngineFileName = L"VarnolithEng.dll";

atl::UniqueModule LoadEngineLibrary(const wchar_t* fileName)
{
    // Only ever from the library's own folder: never a search for the name.
    const atl::CString folder = GetLibraryFolder();
    if (folder.IsEmpty())
        return atl::UniqueModule();
    const atl::CString path = JoinPath(folder, fileName);
    return atl::UniqueModule(LoadTrustedLibrary(path.c_str()));
}

template <class EngineApi>
atl::ComPtr<EngineApi> CreateEngineObject(HMODULE module, REFIID iid)
{
    atl::ComPtr<EngineApi> created;
    auto create = GetExport<PFN_VarnolithEngCreateInterface>(module, "CreateInterface");
    if (!create)
        return created;
    if (FAILED(create(iid, created.PutVoid())))
        created.Reset();
    return created;
}

template atl::ComPtr<IVarnolithEngine> CreateEngineObject<IVarnolithEngine>(HMODULE, REFIID);
template atl::ComPtr<IVarnolithExamEngine> CreateEngineObject<IVarnolithExamEngine>(HMODULE, REFIID);
template atl::ComPtr<IVarnolithPluginEngine> CreateEngineObject<IVarnolithPluginEngine>(HMODULE, REFIID);

} // namespace varnolith

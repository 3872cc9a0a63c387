#include "core/SuiteFolder.h"

#include "Module.h"
#include "core/SuitePaths.h"

namespace varnolith {

atl::CString GetSuiteInstallFolder()
{
    // The library's folder, then its parent.
    atl::CString libraryFolder = GetFolderOf(GetModulePath(g_hModule, 32767));
    if (libraryFolder.IsEmpty())
        return atl::CString();
    return GetFolderOf(libraryFolder.Left(libraryFolder.GetLength() - 1));
}

} // namespace varnolith

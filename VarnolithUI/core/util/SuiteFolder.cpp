#include "core/util/SuiteFolder.h"

#include "Module.h"
#include "core/util/PathText.h"
#include "core/util/SuitePaths.h"

namespace varnolith {

atl::CString GetLibraryFolder()
{
    return GetFolderOf(GetModulePath(g_hModule, 32767));
}

atl::CString GetSuiteInstallFolder()
{
    // The library's folder, then its parent.
    atl::CString libraryFolder = GetLibraryFolder();
    if (libraryFolder.IsEmpty())
        return atl::CString();
    return GetFolderOf(libraryFolder.Left(libraryFolder.GetLength() - 1));
}

} // namespace varnolith

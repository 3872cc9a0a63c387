#include "UnitModule.h"

#include "Module.h"
#include "SuiteTest.h"

namespace vntest {

bool UseLibraryModule()
{
    if (!g_hModule)
        g_hModule = ::LoadLibraryW(LibraryPath().c_str());
    return g_hModule != nullptr;
}

} // namespace vntest

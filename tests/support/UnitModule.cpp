#include "UnitModule.h"

#include "Module.h"
#include "SuiteTest.h"

// The library's entry point is not part of the linked code; this is its
// module handle in a unit-test process.
HMODULE g_hModule = nullptr;

namespace vntest {

bool UseLibraryModule()
{
    if (!g_hModule)
        g_hModule = ::LoadLibraryW(LibraryPath().c_str());
    return g_hModule != nullptr;
}

} // namespace vntest

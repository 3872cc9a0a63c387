// A process where the host has not loaded the framework: the glue creates
// nothing and loads nothing.
#include "SuiteTest.h"
#include "site/DrawIconCtrl.h"
#include "site/PaviloObjectCreator.h"

#include <gtest/gtest.h>

using namespace vntest;
using namespace varnolith;

namespace {

bool PaviloLoaded()
{
    for (const std::wstring& path : LoadedModulePaths()) {
        if (path.size() >= 10 && path.compare(path.size() - 10, 10, L"pavilo.dll") == 0)
            return true;
    }
    return false;
}

} // namespace

TEST(PaviloAbsent, CreationFailsWithEFailAndLoadsNothing)
{
    ASSERT_FALSE(PaviloLoaded());
    EXPECT_EQ(FindPaviloClassObjectEntry(), nullptr);
    void* loader = reinterpret_cast<void*>(0);
    EXPECT_EQ(PaviloObjectCreator(&loader).CreateLoader(), E_FAIL);
    EXPECT_EQ(loader, nullptr);
    void* table = nullptr;
    EXPECT_EQ(PaviloObjectCreator(&table).CreateResource(), E_FAIL);

    // The icon control fails before it touches its parent.
    auto* parent = reinterpret_cast<PaviloUI::Isite_panel*>(0xdeadbeef);
    RECT r{0, 0, 16, 16};
    EXPECT_EQ(CDrawIconCtrl::CreateInSite(r, parent), nullptr);
    EXPECT_FALSE(PaviloLoaded());
}

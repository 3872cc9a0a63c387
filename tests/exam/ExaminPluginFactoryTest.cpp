// The health check's plug-in factory when memory runs out: the host is told
// so and handed nothing, whichever allocation of the new plug-in failed.
// Out of memory cannot be brought about through the export, so the
// factory is reached here directly, with an allocator that fails on demand.
#include "exam/ExaminPluginFactory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {

// Allocations left before they fail; negative: none fails.
int g_allocationsLeft = -1;

// Fails every allocation after the first `succeeding` ones while alive.
class FailingAllocations {
public:
    explicit FailingAllocations(int succeeding) { g_allocationsLeft = succeeding; }
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;
    ~FailingAllocations() { g_allocationsLeft = -1; }
};

} // namespace

void* operator new(std::size_t size)
{
    if (g_allocationsLeft == 0)
        throw std::bad_alloc();
    if (g_allocationsLeft > 0)
        --g_allocationsLeft;
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

TEST(ExaminPluginFactory, CreatePluginOutOfMemoryAnswersSoWithNoPlugin)
{
    ITarnisExaminPluginFactory* factory = varnolith::CreateExaminPluginFactory();
    ASSERT_NE(factory, nullptr);
    // Each round lets one more allocation succeed, until the plug-in is made.
    const int kBound = 1000;
    int succeeding = 0;
    for (; succeeding < kBound; ++succeeding) {
        SCOPED_TRACE(succeeding);
        ITarnisExaminPlugin* plugin = reinterpret_cast<ITarnisExaminPlugin*>(1);
        HRESULT hr = E_UNEXPECTED;
        {
            FailingAllocations failing(succeeding);
            hr = factory->CreatePlugin(0, &plugin);
        }
        if (hr == S_OK) {
            ASSERT_NE(plugin, nullptr);
            plugin->Release();
            break;
        }
        EXPECT_EQ(hr, E_OUTOFMEMORY);
        EXPECT_EQ(plugin, nullptr);
    }
    EXPECT_GT(succeeding, 0) << "the plug-in is made with no allocation";
    EXPECT_LT(succeeding, kBound);
    factory->Release();
}

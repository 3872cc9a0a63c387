// The sample catalogue the build places beside the engine: what the demo
// and later tests scan by default. It must load, and hold every kind of
// program the library sorts.
#include "EngineClient.h"
#include "core/items/SoftItemProps.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace varnolith;

TEST(SampleCatalog, IsTheDefaultAndHoldsEveryCategory)
{
    // No catalogue named: the engine takes VarnolithEng.catalog beside itself.
    vntest::ScopedEnv noCatalog(L"VARNOLITH_ENG_CATALOG", L"");
    ::SetEnvironmentVariableW(L"VARNOLITH_ENG_CATALOG", nullptr);
    vntest::ScannedItems items;
    ASSERT_GE(items.All().size(), 55u);

    std::map<SOFTCAT, int> categories;
    std::map<std::wstring, int> classes;
    std::set<std::wstring> keys;
    int unsupported = 0, defaults = 0, followUps = 0, examItems = 0, chinese = 0, missingIcons = 0;
    for (const auto& item : items.All()) {
        IVarnolithSoftItem* it = item.Get();
        EXPECT_TRUE(keys.insert(it->GetKey()).second) << "keys are unique";
        if (it->GetKind() == SOFTKIND_UNSUPPORTED) {
            ++unsupported;
            continue;
        }
        ++categories[ClassifySoftItem(it)];
        if (!GetSoftClassId(it).IsEmpty())
            ++classes[GetSoftClassId(it)];
        defaults += IsSoftDefaultProgram(it);
        followUps += it->GetFollowUpCount() > 0;
        examItems += IsSoftExamItem(it);
        chinese += it->GetName()[0] > 0x2E80;
        // Icon sources point at files in the prefix, as the icon loader reads
        // them: 64-bit system folder, redirection off.
        std::wstring icon = it->GetIconPath();
        if (icon.empty())
            continue;
        icon.erase(icon.rfind(L','));
        PVOID old = nullptr;
        ::Wow64DisableWow64FsRedirection(&old);
        const bool exists = ::GetFileAttributesW(icon.c_str()) != INVALID_FILE_ATTRIBUTES;
        ::Wow64RevertWow64FsRedirection(old);
        missingIcons += !exists;
        EXPECT_TRUE(exists) << vntest::Narrow(icon);
    }
    for (SOFTCAT cat : {SOFTCAT_ROGUE, SOFTCAT_BUNDLED, SOFTCAT_PLUGIN, SOFTCAT_RARELY_USED, SOFTCAT_SOMETIMES_USED,
                        SOFTCAT_OFTEN_USED}) {
        SCOPED_TRACE(static_cast<int>(cat));
        EXPECT_GE(categories[cat], 3);
    }
    EXPECT_GE(unsupported, 3);
    EXPECT_GE(classes[L"1"], 2) << "the browser class of the fixed repair";
    EXPECT_GE(defaults, 3);
    EXPECT_GE(followUps, 2);
    EXPECT_GE(examItems, 3);
    EXPECT_GE(chinese, 20);
    EXPECT_EQ(missingIcons, 0);
}

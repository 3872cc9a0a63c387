// Typed property reading and classification, on items the engine stand-in
// hands out.
#include "EngineClient.h"
#include "core/items/SoftItemProps.h"
#include "core/items/SoftListUtil.h"

#include <gtest/gtest.h>

#include <map>

using namespace varnolith;
using atl::CString;

TEST(SoftItemProps, UnansweredPropertiesReadAsTheirPresets)
{
    vntest::EngineScenario scenario(u8R"(
[soft 1]
unset = 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 15, 16, 17, 18, 20, 21
)");
    vntest::ScannedItems items;
    IVarnolithSoftItem* item = items[L"1"];
    ASSERT_TRUE(item);
    for (IVarnolithSoftItem* it : {item, static_cast<IVarnolithSoftItem*>(nullptr)}) {
        SCOPED_TRACE(it ? "unanswered" : "null item");
        const bool answered = it != nullptr;
        EXPECT_EQ(IsSoftInstalled(it), answered);
        EXPECT_EQ(IsSoftKeepable(it), answered);
        EXPECT_EQ(GetSoftRevision(it), CString(answered ? L"0" : L""));
        EXPECT_FALSE(IsSoftDefaultProgram(it));
        EXPECT_FALSE(CanSoftBeDefault(it));
        EXPECT_FALSE(IsSoftBundled(it));
        EXPECT_FALSE(IsSoftRogue(it));
        EXPECT_FALSE(HasSoftChangedHomePage(it));
        EXPECT_FALSE(IsSoftBundledPromotion(it));
        EXPECT_FALSE(IsSoftExamItem(it));
        EXPECT_FALSE(IsSoftPlugin(it));
        EXPECT_TRUE(GetSoftClassId(it).IsEmpty());
        EXPECT_TRUE(GetSoftClassName(it).IsEmpty());
        EXPECT_TRUE(GetSoftUsageRule(it).IsEmpty());
        EXPECT_TRUE(GetSoftDetailText(it).IsEmpty());
        EXPECT_TRUE(GetSoftSource(it).IsEmpty());
        EXPECT_TRUE(ReadSoftText(it, SOFTPROP_URL).IsEmpty());
        EXPECT_FALSE(ReadSoftBool(it, SOFTPROP_NEEDS_REBOOT));
    }
    EXPECT_EQ(ClassifySoftItem(nullptr), SOFTCAT_NONE);
}

TEST(SoftItemProps, AnsweredPropertiesReadAsGiven)
{
    vntest::EngineScenario scenario(u8R"(
[soft 1]
class_id = 9
class_name = 聊天工具
is_default = 1
can_be_default = 1
installed = 0
homepage_changed = 1
revision = 12
usage_rule = 3|10
keepable = 0
detail = 详细说明
source = 随「某软件」安装
exam_item = 1
url = https://soft.example.com/1
needs_reboot = 1
class_order = 4
[soft 2]
revision =
promoted = 1
)");
    vntest::ScannedItems items;
    IVarnolithSoftItem* item = items[L"1"];
    ASSERT_TRUE(item);
    EXPECT_EQ(GetSoftClassId(item), CString(L"9"));
    EXPECT_EQ(GetSoftClassName(item), CString(L"聊天工具"));
    EXPECT_TRUE(IsSoftDefaultProgram(item));
    EXPECT_TRUE(CanSoftBeDefault(item));
    EXPECT_FALSE(IsSoftInstalled(item));
    EXPECT_TRUE(HasSoftChangedHomePage(item));
    EXPECT_EQ(GetSoftRevision(item), CString(L"12"));
    EXPECT_EQ(GetSoftUsageRule(item), CString(L"3|10"));
    EXPECT_FALSE(IsSoftKeepable(item));
    EXPECT_EQ(GetSoftDetailText(item), CString(L"详细说明"));
    EXPECT_EQ(GetSoftSource(item), CString(L"随「某软件」安装"));
    EXPECT_TRUE(IsSoftExamItem(item));
    EXPECT_EQ(ReadSoftText(item, SOFTPROP_URL), CString(L"https://soft.example.com/1"));
    EXPECT_EQ(ReadSoftText(item, SOFTPROP_CLASS_ORDER), CString(L"4"));
    EXPECT_TRUE(ReadSoftBool(item, SOFTPROP_NEEDS_REBOOT));
    // An empty revision reads as "0"; the promotion flag counts only with the bundle flag.
    EXPECT_EQ(GetSoftRevision(items[L"2"]), CString(L"0"));
    EXPECT_FALSE(IsSoftBundledPromotion(items[L"2"]));
}

TEST(SoftItemProps, ClassifiesByFlagsThenUsage)
{
    vntest::EngineScenario scenario(u8R"(
[soft 1]
rogue = 1
bundled = 1
promoted = 1
class_id = 22
[soft 2]
bundled = 1
promoted = 1
class_id = 22
[soft 3]
class_id = 22
last_use_days = 400
[soft 4]
class_id = "22 "
last_use_days = 400
[soft 5]
class_id = 022
last_use_days = 2
[soft 6]
bundled = 1
last_use_days = 15
[soft 7]
promoted = 1
last_use_days = 60
[soft 8]
usage_rule = " 3|10 "
last_use_days = 5.1
[soft 9]
usage_rule = 3|10
last_use_days = 11.1
[soft 10]
rogue = 1
last_use_days = 1
)");
    vntest::ScannedItems items;
    struct Case {
        const wchar_t* key;
        const char* why;
        SOFTCAT want;
    } cases[] = {
        {L"1", "rogue wins over everything", SOFTCAT_ROGUE},
        {L"2", "promotion wins over plug-in", SOFTCAT_BUNDLED},
        {L"3", "class 22", SOFTCAT_PLUGIN},
        {L"4", "\"22 \" is not plug-in software", SOFTCAT_RARELY_USED},
        {L"5", "\"022\" is not plug-in software", SOFTCAT_OFTEN_USED},
        {L"6", "bundled without promotion is graded", SOFTCAT_SOMETIMES_USED},
        {L"7", "promotion without the bundle flag is graded", SOFTCAT_RARELY_USED},
        {L"8", "the rule is trimmed: 5 days within 3|10", SOFTCAT_SOMETIMES_USED},
        {L"9", "11 days past 3|10", SOFTCAT_RARELY_USED},
        {L"10", "rogue though used yesterday", SOFTCAT_ROGUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_TRUE(items[c.key]);
        EXPECT_EQ(ClassifySoftItem(items[c.key]), c.want);
    }
    EXPECT_FALSE(IsSoftPlugin(items[L"4"]));
    EXPECT_EQ(GetSoftClassId(items[L"4"]), CString(L"22 "));
}

TEST(SoftListUtil, CaseInsensitiveLookups)
{
    std::vector<CString> keys = {L"100", L"Sys_Def"};
    EXPECT_TRUE(ContainsNoCase(keys, L"sys_def"));
    EXPECT_FALSE(ContainsNoCase(keys, L"10"));
    EXPECT_FALSE(ContainsNoCase(keys, nullptr));
    EXPECT_TRUE(ContainsNoCase({L""}, nullptr));

    std::map<CString, std::vector<int>> map = {{L"Abc", {1}}, {L"abc", {2}}, {L"x", {3}}};
    std::vector<int>* found = nullptr;
    ASSERT_TRUE(FindMapValueNoCase(map, L"ABC", &found));
    EXPECT_EQ(found, &map[L"Abc"]) << "the first match in map order";
    EXPECT_FALSE(FindMapValueNoCase(map, L"y", &found));
    EXPECT_EQ(found, nullptr);
    std::vector<int> copy = {9};
    EXPECT_TRUE(CopyMapValueNoCase(map, L"X", copy));
    EXPECT_EQ(copy, std::vector<int>{3});
    EXPECT_FALSE(CopyMapValueNoCase(map, L"none", copy));
    EXPECT_EQ(copy, std::vector<int>{3});
}

TEST(SoftListUtil, HasSoftOfClassSkipsRogueAndPromotions)
{
    vntest::EngineScenario scenario(u8R"(
[soft 1]
class_id = Media
rogue = 1
[soft 2]
class_id = media
bundled = 1
promoted = 1
[soft 3]
class_id = MEDIA
[soft 4]
)");
    vntest::ScannedItems items;
    std::vector<IVarnolithSoftItem*> flagged = {items[L"1"], items[L"2"], nullptr};
    EXPECT_FALSE(HasSoftOfClass(flagged, L"media"));
    flagged.push_back(items[L"3"]);
    EXPECT_TRUE(HasSoftOfClass(flagged, L"media"));
    std::vector<atl::ComPtr<IVarnolithSoftItem>> noClass = {items[L"4"]};
    EXPECT_FALSE(HasSoftOfClass(noClass, L""));
    EXPECT_FALSE(HasSoftOfClass(noClass, nullptr));
}

// The pinyin sort key and the name order. The key is built from the calling
// thread's ANSI code page, so each test sets the thread's locale to
// Chinese (0x804, code page 936) as a Chinese system has it.
#include "EngineClient.h"
#include "core/items/GB2312SyllableTable.h"
#include "core/items/PinyinKey.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace varnolith;
using atl::CString;

namespace {

class PinyinKey : public ::testing::Test {
protected:
    vntest::ScopedThreadLocale m_chinese{vntest::kChineseLocale};
};

} // namespace

TEST_F(PinyinKey, TheThreadCodePageIsChinese)
{
    char bytes[4] = {};
    ASSERT_EQ(::WideCharToMultiByte(CP_THREAD_ACP, 0, L"啊", 1, bytes, 4, nullptr, nullptr), 2);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xB0);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xA1);
}

TEST_F(PinyinKey, SyllableTableMeetsTheTellingRows)
{
    struct Case {
        int code;
        const char* syllable;
    } cases[] = {
        {1601, "A"},    {1602, "A"},     {1603, "AI"},    {1615, "AI"},   {1616, "AN"},   {1624, "AN"},
        {1625, "ANG"},  {1627, "ANG"},   {1628, "AO"},    {1636, "AO"},   {1637, "BA"},   {1654, "BA"},
        {1655, "BAI"},  {1662, "BAI"},   {1663, "BAN"},   {1677, "BAN"},  {1678, "BANG"}, {1689, "BANG"},
        {1690, "BAO"},  {1694, "BAO"},   {1701, "BAO"},   {1712, "BAO"},  {5505, "ZHUA"}, {5506, "ZHUA"},
        {5507, "ZHUAI"}, {5582, "ZUO"},  {5589, "ZUO"},   {5601, "CHU"},  {5603, "WU"},   {5604, "GAI"},
        {5605, "NIAN"}, {8794, "ZHA"},
        // Symbols, empty positions and codes outside both levels.
        {101, "?"},     {301, "?"},      {1595, "?"},     {1600, "?"},    {5590, "?"},    {5594, "?"},
        {8795, "?"},     {9401, "?"},     {0, "?"},       {-1, "?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_STREQ(GB2312SyllableOf(c.code), c.syllable);
    }
}

TEST_F(PinyinKey, EveryLevelOneCharacterHasASyllableInAscendingRanges)
{
    int missing = 0;
    for (int zone = 16; zone <= 55; ++zone) {
        for (int pos = 1; pos <= (zone == 55 ? 89 : 94); ++pos)
            missing += std::string(GB2312SyllableOf(zone * 100 + pos)) == "?";
    }
    EXPECT_EQ(missing, 0);
    for (size_t i = 1; i < kGB2312Level1Count; ++i) {
        EXPECT_GT(kGB2312Level1[i].first, kGB2312Level1[i - 1].last);
        EXPECT_LE(kGB2312Level1[i].first, kGB2312Level1[i].last);
    }
    for (size_t i = 1; i < kGB2312Level2Count; ++i)
        EXPECT_GT(kGB2312Level2[i].code, kGB2312Level2[i - 1].code);
}

TEST_F(PinyinKey, KeysOfNames)
{
    struct Case {
        const char* name;
        const wchar_t* display;
        const wchar_t* key;
    } cases[] = {
        {"two characters", L"清理", L",qing,li"},
        {"level 2 character", L"亍", L",chu"},
        {"ASCII lowered", L"Nimbus Browser 2.0", L"nimbus browser 2.0"},
        {"mixed keeps ASCII first", L"MP3播放器", L"mp3,bo,fang,qi"},
        {"Chinese then Latin", L"极光浏览器X", L",ji,guang,liu,lan,qix"},
        {"GB2312 symbol", L"※电子书", L",?,dian,zi,shu"},
        {"full-width letters are symbols", L"ＡＢ", L",?,?"},
        {"brackets", L"【测试】", L",?,ce,shi,?"},
        {"GBK outside GB2312: lead byte dropped", L"龍", L""},
        {"not in the code page", L"가A", L"?a"},
        {"empty", L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToPinyinKey(c.display), CString(c.key));
    }
    EXPECT_EQ(ToPinyinKey(nullptr), CString());
}

TEST(PinyinKeyThread, FollowsTheCallingThreadsCodePage)
{
    vntest::ScopedThreadLocale english(0x409);
    // Code page 1252 has no Chinese: each character becomes the default "?".
    EXPECT_EQ(ToPinyinKey(L"清理"), CString(L"??"));
}

TEST_F(PinyinKey, KeyOrderPutsChineseFirstThenDescends)
{
    struct Case {
        const wchar_t* a;
        const wchar_t* b;
        bool aFirst;
        bool bFirst;
    } cases[] = {
        {L",a", L"zeta", true, false},
        {L",a", L",b", false, true},
        {L"beta", L"alpha", true, false},
        {L"same", L"same", false, false},
        {L"", L",a", false, true},
        {L"", L"a", false, true},
        {L"", L"", false, false},
        {L"mp3,yin", L"zeta", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(vntest::Narrow(std::wstring(c.a) + L" vs " + c.b));
        EXPECT_EQ(CompareSoftNameKeys(c.a, c.b), c.aFirst);
        EXPECT_EQ(CompareSoftNameKeys(c.b, c.a), c.bFirst);
    }
}

TEST_F(PinyinKey, CompareSoftNamesSortsAMixedList)
{
    vntest::EngineScenario scenario(u8R"(
[soft 1]
name = alpha
[soft 2]
name = 清理
[soft 3]
name = MP3播放器
[soft 4]
name = 阿福
[soft 5]
name = Beta
[soft 6]
name = 腾云
[soft 7]
name = ※工具
[soft 8]
name = BETA
)");
    vntest::ScannedItems items;
    ASSERT_EQ(items.All().size(), 8u);
    std::vector<IVarnolithSoftItem*> list;
    for (const auto& item : items.All())
        list.push_back(item.Get());
    std::stable_sort(list.begin(), list.end(), CompareSoftNames);
    std::vector<std::wstring> names;
    for (IVarnolithSoftItem* item : list)
        names.push_back(item->GetName());
    // ",teng,yun" > ",qing,li" > ",a,fu" > ",?,gong,ju"; then "mp3,bo,fang,qi" >
    // "beta" (twice, kept in input order) > "alpha".
    EXPECT_EQ(names, (std::vector<std::wstring>{L"腾云", L"清理", L"阿福", L"※工具", L"MP3播放器", L"Beta", L"BETA",
                                                L"alpha"}));
    EXPECT_FALSE(CompareSoftNames(items[L"5"], items[L"8"]));
    EXPECT_FALSE(CompareSoftNames(items[L"8"], items[L"5"]));
    EXPECT_FALSE(CompareSoftNames(nullptr, items[L"1"]));
    EXPECT_TRUE(CompareSoftNames(items[L"1"], nullptr));
}

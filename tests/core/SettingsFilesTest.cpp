// The settings and history files through the real profile functions: the
// folder, the formats of Varnolith.ini read by every reader from fixture
// files (the values of the format, damaged lines, long values, Chinese
// names), expiry of failure records, history entries, and stores that meet
// files they did not write.
#include "AppDataEnv.h"
#include "ChildProcess.h"
#include "EngineClient.h"
#include "PrivateSuite.h"
#include "StandinEnv.h"
#include "SuiteTest.h"
#include "TestEnv.h"
#include "core/store/HistoryIconFile.h"

#include "core/store/CleanFailList.h"
#include "core/store/CleanFailStore.h"
#include "core/store/CleanHistory.h"
#include "core/store/HistoryIconFile.h"
#include "core/store/IgnoreList.h"
#include "core/store/IgnoreSoftStore.h"
#include "core/store/IniPaths.h"
#include "core/store/IniReader.h"
#include "core/util/PathText.h"
#include "core/util/SuitePaths.h"
#include "core/util/UserFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

using namespace vntest;
using atl::CString;
using atl::ComPtr;

namespace {

// Every test of this process works in a folder of its own: "APPDATA" points
// there before the paths are first built.
::testing::Environment* const g_appData = AddAppDataEnvironment();

std::wstring IniPath()
{
    return varnolith::GetVarnolithIniPath();
}

std::wstring HistoryPath()
{
    return varnolith::GetCleanLogIniPath();
}

void WriteBytesFile(const std::wstring& path, const std::string& bytes)
{
    ASSERT_TRUE(WriteUtf8File(path, bytes));
}

// What the profile functions themselves read: a value, or "<none>".
std::wstring Profile(const std::wstring& path, const wchar_t* section, const wchar_t* key)
{
    std::vector<wchar_t> buf(1 << 16);
    ::GetPrivateProfileStringW(section, key, L"<none>", buf.data(), static_cast<DWORD>(buf.size()), path.c_str());
    return buf.data();
}

std::vector<std::wstring> SectionNames(const std::wstring& path)
{
    varnolith::CIniReader reader(path.c_str());
    reader.LoadSectionNames();
    return std::vector<std::wstring>(reader.Names().begin(), reader.Names().end());
}

std::vector<std::wstring> Strings(const std::vector<CString>& texts)
{
    return std::vector<std::wstring>(texts.begin(), texts.end());
}

// "key:count:revision" per record.
std::vector<std::wstring> Records(const varnolith::CCleanFailList& list)
{
    std::vector<std::wstring> out;
    for (const auto& r : list.Records())
        out.push_back(r.key + L":" + std::to_wstring(r.count) + L":" + r.revision);
    return out;
}

std::vector<std::wstring> Keys(const std::vector<ComPtr<IVarnolithSoftItem>>& items)
{
    std::vector<std::wstring> keys;
    for (const auto& item : items)
        keys.push_back(item->GetKey());
    return keys;
}

// 700 keys "100000;100001;...": far beyond 2047 characters.
std::wstring ManyKeys(std::vector<std::wstring>* keys)
{
    std::wstring text;
    for (int i = 0; i < 700; ++i) {
        keys->push_back(std::to_wstring(100000 + i));
        text += keys->back() + L";";
    }
    return text;
}

const char kItems[] = u8R"(
[soft 11]
name = 第一个
class_id = abc
[soft 22]
name = Second
class_id = 7
[soft 105037]
name = 极光浏览器
url = "http://example.invalid/极光?a=1&b=2"
revision = 12
icon = C:\windows\notepad.exe,0
)";

// Programs whose keys the settings files cannot hold as names.
const char kNamelessItems[] = u8R"(
[soft ""]
name = 无键
icon = C:\windows\notepad.exe,0
url = http://example.invalid/empty
[soft " "]
name = Blank
icon = C:\windows\notepad.exe,0
)";

// Bytes no writer made, with valid lines among them.
const char kGarbage[] = "\x01\x02\xff\x00zz\r\n[cleanfail]\r\n7=3|9\r\n\x80\x81\x00\x00\r\n[ignoresoft]\r\nid=3;\r\n";

// Child: builds the paths with "APPDATA" missing, empty or relative; 0 when
// they lie in the shell's application-data folder and the folder is made.
VN_CHILD_CASE(AppDataFallback)
{
    if (args.size() != 1)
        return 3;
    if (args[0] == L"missing")
        ::SetEnvironmentVariableW(L"APPDATA", nullptr);
    else if (args[0] == L"empty")
        ::SetEnvironmentVariableW(L"APPDATA", L"");
    else
        ::SetEnvironmentVariableW(L"APPDATA", args[0].c_str());
    CString shell;
    if (FAILED(varnolith::GetAppDataFolder(shell)))
        return 4;
    const CString folder = varnolith::JoinPath(shell, L"Corvane\\Clean\\");
    if (varnolith::GetVarnolithIniPath() != folder + L"Varnolith.ini")
        return 1;
    if (varnolith::GetCleanLogIniPath() != folder + L"CleanLog.ini")
        return 1;
    return varnolith::FileExists(folder.c_str()) ? 0 : 2;
}

} // namespace

TEST(IniPaths, LieInTheCleanFolderOfAppDataWhichIsMade)
{
    const std::wstring folder = AppDataCleanFolder();
    EXPECT_EQ(folder + L"Varnolith.ini", IniPath());
    EXPECT_EQ(folder + L"CleanLog.ini", HistoryPath());
    EXPECT_EQ(folder + L"CleanLogExam.ini", std::wstring(varnolith::GetCleanLogExamIniPath()));
    EXPECT_EQ(folder + L"Varnolith\\", std::wstring(varnolith::GetHistoryIconFolder()));
    EXPECT_TRUE(varnolith::FileExists(folder.c_str()));
}

TEST(IniPaths, FallBackToTheShellsFolderWithoutAUsableAppData)
{
    for (const wchar_t* mode : {L"missing", L"empty", L"Roaming\\relative"}) {
        SCOPED_TRACE(Narrow(mode));
        ChildProcess child;
        ASSERT_TRUE(child.StartCase(SelfPath(), L"AppDataFallback", {mode}));
        DWORD code = 0xFFFF;
        ASSERT_TRUE(child.Wait(30000, &code));
        EXPECT_EQ(0u, code);
    }
}

TEST(SplitString, KeepsTheRestAfterTheLastSeparator)
{
    struct Case {
        const wchar_t* text;
        std::vector<std::wstring> pieces;
    } cases[] = {
        {L"12;34;", {L"12", L"34", L""}},
        {L"12;34", {L"12", L"34"}},
        {L";;;", {L""}},
        {L"12;;34;;", {L"12", L"34", L""}},
        {L"", {L""}},
        {L"软件", {L"软件"}},
        {nullptr, {L""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? Narrow(c.text) : "null");
        std::vector<CString> pieces{L"left over"};
        varnolith::SplitString(pieces, c.text);
        EXPECT_EQ(c.pieces, Strings(pieces));
    }
}

TEST(SettingsFiles, EveryReaderReadsTheFormatsOfVarnolithIni)
{
    std::vector<std::wstring> many;
    const std::wstring manyText = ManyKeys(&many);
    std::vector<std::wstring> manyPieces = many;
    manyPieces.push_back(L"");
    const std::wstring longRevision(5000, L'7');

    struct Case {
        const char* name;
        std::wstring unicode;       // the file, as UTF-16
        std::string bytes;          // or as raw bytes when unicode is empty
        std::vector<std::wstring> ignoreList;  // LoadIgnoreList
        std::vector<std::wstring> ignoreStore; // keys the store holds
        std::vector<std::wstring> failures;    // the page's records
    } cases[] = {
        {"the values of the format",
         L"[ignoresoft]\r\nid=12;34;\r\n[cleanfail]\r\n5=2\r\n6=3|abc\r\n7=1|10\r\n",
         "",
         {L"12", L"34", L""},
         {L"12", L"34"},
         {L"6:3:abc", L"7:1:10"}},
        {"only separators", L"[ignoresoft]\r\nid=;;;\r\n", "", {L""}, {}, {}},
        {"doubled separators", L"[ignoresoft]\r\nid=12;;34;;\r\n", "", {L"12", L"34", L""}, {L"12", L"34"}, {}},
        {"damaged lines among valid ones",
         L"garbage before any section\r\n[cleanfail]\r\nno equals sign\r\n8 = 4|20 \r\n[broken\r\n9=2|\r\n"
         L"10=x|y|z\r\n[ignoresoft]\r\n;comment\r\nid=55;\r\n",
         "",
         {L"55", L""},
         {L"55"},
         {L"8:4:20", L"9:2:", L"10:0:y|z"}},
        {"long values are read whole",
         L"[ignoresoft]\r\nid=" + manyText + L"\r\n[cleanfail]\r\n11=2|" + longRevision + L"\r\n",
         "",
         manyPieces,
         many,
         {L"11:2:" + longRevision}},
        {"Chinese text in the values", L"[ignoresoft]\r\nid=12;软件;\r\n[cleanfail]\r\n12=2|版本3\r\n", "",
         {L"12", L"软件", L""}, {L"12", L"软件"}, {L"12:2:版本3"}},
        {"an ANSI file", L"", "[ignoresoft]\r\nid=12;34;\r\n[cleanfail]\r\n7=1|10\r\n", {L"12", L"34", L""},
         {L"12", L"34"}, {L"7:1:10"}},
        {"garbage bytes around valid lines", L"",
         std::string(kGarbage, sizeof(kGarbage) - 1),
         {L"3", L""}, {L"3"}, {L"7:3:9"}},
        {"counts out of range read as the nearest end",
         L"[cleanfail]\r\n13=-4|1\r\n14=99999999999|2\r\n15=2147483647|3\r\n16=-99999999999|4\r\n", "", {}, {},
         {L"13:0:1", L"14:2147483647:2", L"15:2147483647:3", L"16:0:4"}},
        {"an empty file", L"", "", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.unicode.empty())
            WriteUnicodeFile(IniPath(), c.unicode);
        else
            WriteBytesFile(IniPath(), c.bytes);

        std::vector<CString> list{L"left over"};
        varnolith::LoadIgnoreList(list);
        EXPECT_EQ(c.ignoreList, Strings(list));

        varnolith::CIgnoreSoftStore store;
        store.Load();
        for (const std::wstring& key : c.ignoreStore)
            EXPECT_TRUE(store.Contains(key.c_str())) << Narrow(key);
        EXPECT_FALSE(store.Contains(L""));
        EXPECT_FALSE(store.Contains(L"99"));

        varnolith::CCleanFailList failures;
        failures.Load();
        EXPECT_EQ(c.failures, Records(failures));

        // The proxies' store holds the same records: count 1 is no repeat.
        varnolith::CCleanFailStore failStore;
        failStore.Load();
        for (const auto& r : failures.Records())
            EXPECT_EQ(r.count > 1, failStore.IsRepeatedFailure(r.key.c_str(), r.revision.c_str()) != FALSE)
                << Narrow(r.key);
        EXPECT_FALSE(failStore.IsRepeatedFailure(L"5", L"0")) << "a value without | is no record";
    }
}

TEST(SettingsFiles, AFailureRecordExpiresOnceTheProgramWasUpdated)
{
    struct Case {
        const char* name;
        const wchar_t* stored;
        const wchar_t* current;
        bool stands;
    } cases[] = {
        {"newer revision", L"5|10", L"11", false},
        {"same revision", L"5|10", L"10", true},
        {"older revision", L"5|10", L"9", true},
        {"stored text reads as 0", L"3|abc", L"1", false},
        {"both texts read as 0", L"3|abc", L"abc", true},
        {"leading digits count", L"3|12beta", L"12", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool store : {false, true}) {
            SCOPED_TRACE(store ? "proxy store" : "page list");
            WriteUnicodeFile(IniPath(), std::wstring(L"[cleanfail]\r\n42=") + c.stored + L"\r\n43=2|1\r\n");
            BOOL answer;
            BOOL again;
            if (store) {
                varnolith::CCleanFailStore s;
                s.Load();
                answer = s.IsRepeatedFailure(L"42", c.current);
                again = s.IsRepeatedFailure(L"42", L"0");
            } else {
                varnolith::CCleanFailList list;
                list.Load();
                answer = list.HasFailedTimes(L"42", c.current, 2);
                again = list.HasFailedTimes(L"42", L"0", 2);
            }
            EXPECT_EQ(c.stands, answer != FALSE);
            EXPECT_EQ(c.stands, again != FALSE) << "an expired record is gone from memory";
            EXPECT_EQ(c.stands ? std::wstring(c.stored) : L"<none>", Profile(IniPath(), L"cleanfail", L"42"));
            EXPECT_EQ(L"2|1", Profile(IniPath(), L"cleanfail", L"43")) << "other records stay";
        }
    }
    varnolith::CCleanFailStore s;
    EXPECT_FALSE(s.IsRepeatedFailure(nullptr, L"1"));
    EXPECT_FALSE(s.IsRepeatedFailure(L"43", nullptr));
}

TEST(SettingsFiles, FailuresCountUpInMemoryAndFile)
{
    EngineScenario scenario(kItems);
    ScannedItems items;
    WriteUnicodeFile(IniPath(), L"[cleanfail]\r\n7=4|3\r\n");

    varnolith::CCleanFailList list;
    list.Load();
    EXPECT_EQ(1, list.AddFailure(L"105037", L"12"));
    EXPECT_EQ(L"1|12", Profile(IniPath(), L"cleanfail", L"105037"));
    EXPECT_EQ(5, list.AddFailure(L"7", L"4"));
    EXPECT_EQ(L"5|4", Profile(IniPath(), L"cleanfail", L"7")) << "the file gets the revision given";
    EXPECT_EQ((std::vector<std::wstring>{L"7:5:3", L"105037:1:12"}), Records(list)) << "memory keeps its revision";
    EXPECT_FALSE(list.HasFailedTimes(L"105037", L"12", 2));
    EXPECT_EQ(2, list.AddFailure(L"105037", L"12"));
    EXPECT_TRUE(list.HasFailedTimes(L"105037", L"12", 2));
    list.RemoveKey(L"105037");
    EXPECT_EQ(L"<none>", Profile(IniPath(), L"cleanfail", L"105037"));
    EXPECT_FALSE(list.HasFailedTimes(L"105037", L"12", 1)) << "removed from the list as well";

    varnolith::CCleanFailStore store;
    store.Load();
    store.AddFailure(items[L"22"], L"22", L"0");
    EXPECT_FALSE(store.IsRepeatedFailure(L"22", L"0")) << "a first failure is no repeat";
    EXPECT_EQ(L"1|0", Profile(IniPath(), L"cleanfail", L"22"));
    store.AddFailure(items[L"22"], L"22", L"0");
    EXPECT_TRUE(store.IsRepeatedFailure(L"22", L"0"));
    store.AddFailure(items[L"11"], L"7", L"3");
    store.AddFailure(items[L"105037"], nullptr, L"3");
    EXPECT_EQ(2, store.GetItemCount()) << "records of this process hold their item";
    std::vector<ComPtr<IVarnolithSoftItem>> failed;
    store.GetItems(failed);
    EXPECT_EQ((std::vector<std::wstring>{L"22", L"11"}), Keys(failed)) << "in key order: \"22\" before \"7\"";
    EXPECT_EQ(L"6|3", Profile(IniPath(), L"cleanfail", L"7"));
    store.Load();
    EXPECT_EQ(0, store.GetItemCount()) << "reloading drops the items";
}

TEST(SettingsFiles, OneMoreFailureStaysWithinTheCountsRange)
{
    EngineScenario scenario(kItems);
    ScannedItems items;
    struct Case {
        const char* name;
        const wchar_t* stored;
        int count;
        const wchar_t* written;
    } cases[] = {
        {"the largest count stays", L"2147483647|1", 2147483647, L"2147483647|1"},
        {"a count beyond the range stays at the largest", L"99999999999|1", 2147483647, L"2147483647|1"},
        {"a negative count starts again at one", L"-3|1", 1, L"1|1"},
        {"a plain count rises", L"4|1", 5, L"5|1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool store : {false, true}) {
            SCOPED_TRACE(store ? "proxy store" : "page list");
            WriteUnicodeFile(IniPath(), std::wstring(L"[cleanfail]\r\n11=") + c.stored + L"\r\n");
            if (store) {
                varnolith::CCleanFailStore s;
                s.Load();
                s.AddFailure(items[L"11"], L"11", L"1");
                EXPECT_EQ(c.count > 1, s.IsRepeatedFailure(L"11", L"1") != FALSE);
            } else {
                varnolith::CCleanFailList list;
                list.Load();
                EXPECT_EQ(list.AddFailure(L"11", L"1"), c.count);
                EXPECT_EQ(Records(list), std::vector<std::wstring>{L"11:" + std::to_wstring(c.count) + L":1"});
            }
            EXPECT_EQ(Profile(IniPath(), L"cleanfail", L"11"), c.written);
        }
    }
}

TEST(SettingsFiles, TheIgnoreStoreAttachesFoundItemsAndKnowsTheirClasses)
{
    EngineScenario scenario(kItems);
    ScannedItems items;
    WriteUnicodeFile(IniPath(), L"[ignoresoft]\r\nid=11;22;;\r\n");
    varnolith::CIgnoreSoftStore store;
    store.Load();
    EXPECT_TRUE(store.Contains(L"11"));
    EXPECT_FALSE(store.Contains(L"105037"));
    EXPECT_FALSE(store.Contains(nullptr));
    EXPECT_FALSE(store.HasClass(L"abc")) << "no item attached yet";

    store.SetItem(L"105037", items[L"105037"]);
    store.SetItem(L"22", items[L"11"]);
    store.SetItem(L"22", items[L"22"]);
    store.SetItem(L"11", items[L"11"]);
    std::vector<ComPtr<IVarnolithSoftItem>> ignored;
    store.GetItems(ignored);
    EXPECT_EQ((std::vector<std::wstring>{L"11", L"22"}), Keys(ignored)) << "the later item replaces the first";
    EXPECT_TRUE(store.HasClass(L"ABC"));
    EXPECT_TRUE(store.HasClass(L"7"));
    EXPECT_FALSE(store.HasClass(L"8"));
    EXPECT_FALSE(store.HasClass(L""));
    store.Clear();
    EXPECT_FALSE(store.Contains(L"11"));
}

TEST(SettingsFiles, AHistoryEntryWrittenAgainOverwritesItsSection)
{
    EngineScenario scenario(kItems);
    ScannedItems items;
    WriteUnicodeFile(HistoryPath(),
                     L"[77]\r\nname=别的软件\r\ncleandate=5\r\nurl=\r\n[105037]\r\nname=旧名字\r\ncleandate=1\r\nurl=old\r\n");
    const INT64 before = _time64(nullptr);
    EXPECT_TRUE(varnolith::WriteCleanHistoryEntry(items[L"105037"]));
    EXPECT_TRUE(varnolith::WriteCleanHistoryEntry(items[L"22"]));
    EXPECT_TRUE(varnolith::WriteCleanHistoryEntry(items[L"105037"]));
    const INT64 after = _time64(nullptr);

    EXPECT_EQ((std::vector<std::wstring>{L"77", L"105037", L"22"}), SectionNames(HistoryPath()));
    EXPECT_EQ(L"极光浏览器", Profile(HistoryPath(), L"105037", L"name"));
    EXPECT_EQ(L"http://example.invalid/极光?a=1&b=2", Profile(HistoryPath(), L"105037", L"url"));
    const INT64 date = _wtoi64(Profile(HistoryPath(), L"105037", L"cleandate").c_str());
    EXPECT_GE(date, before);
    EXPECT_LE(date, after);
    EXPECT_EQ(L"", Profile(HistoryPath(), L"22", L"url")) << "a program without address gets an empty one";
    EXPECT_EQ(L"别的软件", Profile(HistoryPath(), L"77", L"name")) << "other entries stay";
    EXPECT_FALSE(varnolith::WriteCleanHistoryEntry(nullptr));
}

TEST(SettingsFiles, AHistoryEntryKeepsTheProgramsIcon)
{
    EngineScenario scenario(kItems);
    ScannedItems items;
    const std::wstring folder = AppDataCleanFolder() + L"Varnolith\\";
    RemoveTree(folder);
    EXPECT_TRUE(varnolith::WriteCleanHistoryEntry(items[L"105037"]));
    EXPECT_TRUE(varnolith::WriteCleanHistoryEntry(items[L"22"]));
    const std::wstring icon = folder + L"105037.ico";
    EXPECT_EQ(icon, std::wstring(varnolith::GetHistoryIconPath(L"105037")));
    HICON read = static_cast<HICON>(::LoadImageW(nullptr, icon.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE));
    ASSERT_NE(nullptr, read) << "the folder is made and the icon written";
    ICONINFO info = {};
    ASSERT_TRUE(::GetIconInfo(read, &info));
    BITMAP bm = {};
    ::GetObjectW(info.hbmColor, sizeof(bm), &bm);
    EXPECT_EQ(32, bm.bmWidth);
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    ::DestroyIcon(read);
    EXPECT_FALSE(varnolith::FileExists((folder + L"22.ico").c_str())) << "a program without icon has no file";
}

TEST(SettingsFiles, ANewFileKeepsChineseNames)
{
    EngineScenario scenario(kItems);
    ScannedItems items;
    ::DeleteFileW(HistoryPath().c_str());
    EXPECT_TRUE(varnolith::WriteCleanHistoryEntry(items[L"11"]));
    EXPECT_EQ(0u, ReadFileText(HistoryPath()).rfind("\xFF\xFE", 0)) << "started as UTF-16";
    EXPECT_EQ(L"第一个", Profile(HistoryPath(), L"11", L"name"));
}

TEST(SettingsFiles, StoresSurviveAMissingFolderAndWriteItAgain)
{
    const std::wstring folder = AppDataCleanFolder();
    ASSERT_TRUE(RemoveTree(folder));
    varnolith::CCleanFailList list;
    list.Load();
    EXPECT_TRUE(list.Records().empty());
    std::vector<CString> ignored;
    varnolith::LoadIgnoreList(ignored);
    EXPECT_TRUE(ignored.empty());
    EXPECT_TRUE(SectionNames(HistoryPath()).empty());

    EXPECT_EQ(1, list.AddFailure(L"9", L"2"));
    EXPECT_EQ(L"1|2", Profile(IniPath(), L"cleanfail", L"9")) << "the folder is made again for the write";
}

TEST(SettingsFiles, ValuesWrittenStayOnOneLine)
{
    WriteUnicodeFile(IniPath(), L"[cleanfail]\r\n7=1|1\r\n");
    varnolith::CCleanFailList list;
    list.Load();
    list.AddFailure(L"8", L"3\r\n[ignoresoft]\r\nid=1;");
    EXPECT_EQ(L"<none>", Profile(IniPath(), L"ignoresoft", L"id")) << "no section made by a value";
    EXPECT_EQ(L"1|3  [ignoresoft]  id=1;", Profile(IniPath(), L"cleanfail", L"8"));
    EXPECT_EQ(L"1|1", Profile(IniPath(), L"cleanfail", L"7"));
}

TEST(SettingsFiles, AnEmptyNameHidesNoRecordAfterIt)
{
    // Names far beyond the first buffer after the empty one.
    std::vector<std::wstring> many;
    ManyKeys(&many);
    std::wstring manyRecords;
    for (const std::wstring& key : many)
        manyRecords += key + L"=1|1\r\n";
    std::vector<std::wstring> allKeys{L"7", L"8"};
    allKeys.insert(allKeys.end(), many.begin(), many.end());

    struct Case {
        const char* name;
        std::wstring records;
        std::vector<std::wstring> keys;
    } cases[] = {
        {"empty name first", L"=1|1\r\n7=3|9\r\n8=2|4\r\n", {L"7", L"8"}},
        {"blank name first", L" =1|1\r\n7=3|9\r\n8=2|4\r\n", {L"7", L"8"}},
        {"empty name between", L"7=3|9\r\n =1|1\r\n8=2|4\r\n", {L"7", L"8"}},
        {"empty name before a long list", L"=1|1\r\n7=3|9\r\n8=2|4\r\n" + manyRecords, allKeys},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool store : {false, true}) {
            SCOPED_TRACE(store ? "proxy store" : "page list");
            WriteUnicodeFile(IniPath(), L"[cleanfail]\r\n" + c.records + L"[ignoresoft]\r\nid=3;\r\n");
            std::vector<CString> keys;
            varnolith::CIniReader(IniPath().c_str()).GetCleanFailKeys(keys);
            EXPECT_EQ(c.keys, Strings(keys));
            if (store) {
                varnolith::CCleanFailStore s;
                s.Load();
                EXPECT_TRUE(s.IsRepeatedFailure(L"8", L"4"));
                s.AddFailure(nullptr, L"7", L"9");
            } else {
                varnolith::CCleanFailList list;
                list.Load();
                const std::vector<std::wstring> loaded = Records(list);
                EXPECT_EQ(c.keys.size(), loaded.size());
                EXPECT_EQ((std::vector<std::wstring>{L"7:3:9", L"8:2:4"}),
                          std::vector<std::wstring>(loaded.begin(), loaded.begin() + std::min<size_t>(2, loaded.size())));
                EXPECT_EQ(4, list.AddFailure(L"7", L"9"));
            }
            EXPECT_EQ(L"4|9", Profile(IniPath(), L"cleanfail", L"7")) << "the count goes on from the file's";
            EXPECT_EQ(L"2|4", Profile(IniPath(), L"cleanfail", L"8"));
            EXPECT_EQ(L"3;", Profile(IniPath(), L"ignoresoft", L"id"));
        }
    }

    WriteUnicodeFile(HistoryPath(), L"[]\r\nname=nobody\r\n[77]\r\nname=x\r\n[ ]\r\nname=y\r\n[78]\r\nname=z\r\n");
    EXPECT_EQ((std::vector<std::wstring>{L"77", L"78"}), SectionNames(HistoryPath())) << "history sections";
}

TEST(SettingsFiles, AnItemWithAnEmptyKeyLeavesTheFilesUnchanged)
{
    EngineScenario scenario(kNamelessItems);
    ScannedItems items;
    ASSERT_NE(nullptr, items[L""]);
    ASSERT_NE(nullptr, items[L" "]);
    const std::wstring iconFolder = AppDataCleanFolder() + L"Varnolith\\";
    for (bool filesExist : {true, false}) {
        SCOPED_TRACE(filesExist ? "existing files" : "no files");
        ::DeleteFileW(IniPath().c_str());
        ::DeleteFileW(HistoryPath().c_str());
        RemoveTree(iconFolder);
        if (filesExist) {
            WriteUnicodeFile(IniPath(), L"[cleanfail]\r\n7=3|9\r\n");
            WriteUnicodeFile(HistoryPath(), L"[77]\r\nname=x\r\ncleandate=5\r\nurl=\r\n");
        }
        const std::string ini = ReadFileText(IniPath());
        const std::string history = ReadFileText(HistoryPath());
        for (const wchar_t* key : {L"", L" ", L"\r\n"}) {
            SCOPED_TRACE(Narrow(key));
            varnolith::CCleanFailList list;
            list.Load();
            EXPECT_EQ(0, list.AddFailure(key, L"0"));
            EXPECT_FALSE(list.HasFailedTimes(key, L"0", 1)) << "nothing recorded in memory either";
            list.RemoveKey(key);
            varnolith::CIniReader(IniPath().c_str()).DeleteCleanFailKey(key);

            IVarnolithSoftItem* item = items[key];
            varnolith::CCleanFailStore store;
            store.Load();
            store.AddFailure(item, key, L"0");
            store.AddFailure(item, key, L"0");
            EXPECT_FALSE(store.IsRepeatedFailure(key, L"0"));
            EXPECT_EQ(0, store.GetItemCount());
            if (item) {
                EXPECT_FALSE(varnolith::WriteCleanHistoryEntry(item));
            }

            EXPECT_EQ(filesExist, varnolith::FileExists(IniPath().c_str()));
            EXPECT_EQ(filesExist, varnolith::FileExists(HistoryPath().c_str()));
            EXPECT_EQ(ini, ReadFileText(IniPath()));
            EXPECT_EQ(history, ReadFileText(HistoryPath()));
            EXPECT_FALSE(varnolith::FileExists(iconFolder.c_str())) << "no icon saved for it";
        }
    }
}

TEST(CIniReader, ReadsNamesInFileOrderAndWholeValues)
{
    const std::wstring longName(3000, L'名');
    WriteUnicodeFile(HistoryPath(), L"[b]\r\nname=" + longName + L"\r\n[a]\r\nname=x\r\n[cleanfail]\r\n3=1|1\r\n2=1|1\r\n");
    varnolith::CIniReader reader(HistoryPath().c_str());
    reader.LoadSectionNames();
    reader.LoadSectionNames();
    EXPECT_EQ((std::vector<std::wstring>{L"b", L"a", L"cleanfail", L"b", L"a", L"cleanfail"}),
              std::vector<std::wstring>(reader.Names().begin(), reader.Names().end()))
        << "appended in file order";
    EXPECT_EQ(longName, std::wstring(reader.ReadString(L"b", L"name")));
    EXPECT_EQ(L"", std::wstring(reader.ReadString(nullptr, L"name")));
    EXPECT_EQ(L"", std::wstring(reader.ReadString(L"a", L"none")));
    std::vector<CString> keys{L"left over"};
    reader.GetCleanFailKeys(keys);
    EXPECT_EQ((std::vector<std::wstring>{L"3", L"2"}), Strings(keys));
    reader.DeleteCleanFailKey(L"3");
    reader.GetCleanFailKeys(keys);
    EXPECT_EQ((std::vector<std::wstring>{L"2"}), Strings(keys));
}

TEST(CleanHistory, AKeyNamesAnIconFileOnlyWhenPlain)
{
    struct Case {
        const wchar_t* key;
        bool plain;
    } cases[] = {
        {L"105037", true}, {L"-39", true},       {L"sys_def", true}, {L"", false},     {nullptr, false},
        {L"..", false},    {L"a..b", false},     {L"..\\x", false},  {L"a\\b", false}, {L"a/b", false},
        {L"C:x", false},   {L"\\\\host\\s", false},
    };
    const std::wstring folder = AppDataCleanFolder() + L"Varnolith\\";
    RemoveTree(folder);
    EXPECT_EQ(L"", std::wstring(varnolith::GetHistoryIconPath(L"105037"))) << "no icon folder yet";
    ASSERT_TRUE(MakeFolders(folder));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key ? Narrow(c.key) : "null");
        EXPECT_EQ(c.plain, varnolith::IsPlainSoftKey(c.key));
        const std::wstring expected = c.plain ? folder + c.key + L".ico" : L"";
        EXPECT_EQ(expected, std::wstring(varnolith::GetHistoryIconPath(c.key))) << "a reader's icon file";
    }
}

// Values and name lists of every length around the steps at which the
// reader takes a larger buffer come back whole, in both encodings a
// settings file may have.
TEST(CIniReader, ReadsEveryLengthAroundTheBufferStepsWhole)
{
    const size_t lengths[] = {0, 1, 2046, 2047, 2048, 2049, 4094, 4095, 4096, 4097, 8190, 8191, 8192, 70001};
    for (bool unicode : {true, false}) {
        for (size_t length : lengths) {
            SCOPED_TRACE(std::string(unicode ? "UTF-16 " : "ANSI ") + std::to_string(length));
            std::wstring value;
            for (size_t i = 0; i < length; ++i)
                value += static_cast<wchar_t>(unicode ? L'甲' + i % 50 : L'a' + i % 26);
            // The section names fill the list to about the value's length.
            std::wstring sections;
            std::vector<std::wstring> names;
            for (size_t used = 0; used + 9 <= length; used += 9) {
                names.push_back(L"s" + std::to_wstring(1000000 + names.size()));
                sections += L"[" + names.back() + L"]\r\n";
            }
            names.push_back(L"v");
            const std::wstring text = sections + L"[v]\r\nname=" + value + L"\r\n";
            if (unicode)
                WriteUnicodeFile(HistoryPath(), text);
            else
                WriteBytesFile(HistoryPath(), atl::ToAnsi(text.c_str()));
            varnolith::CIniReader reader(HistoryPath().c_str());
            EXPECT_EQ(value, std::wstring(reader.ReadString(L"v", L"name")));
            EXPECT_EQ(names, SectionNames(HistoryPath()));
        }
    }
}

// What the list dialogs and their pop-up twins share below the windows: the
// ignore list merged and cut through the real profile functions, history
// keys, dates and the search address, and the software manager started
// through the trust gate (child cases in suites of their own).
#include "AppDataEnv.h"
#include "BuildSettings.h"
#include "ChildProcess.h"
#include "LibrarySuite.h"
#include "PrivateSuite.h"
#include "StandinEnv.h"
#include "SuiteTest.h"
#include "UnitChild.h"
#include "WindowFinder.h"

#include "core/store/CleanHistory.h"
#include "core/store/CleanHistoryItem.h"
#include "core/store/IgnoreList.h"
#include "core/store/SoftDateText.h"
#include "core/store/Wareboss.h"
#include "core/util/UrlEncode.h"

#include <gtest/gtest.h>


using namespace vntest;
using atl::CString;

namespace {

::testing::Environment* const g_appData = AddAppDataEnvironment();

// The range constructor turns each CString into a std::wstring, so a failed comparison compares
// and prints text.
std::vector<std::wstring> Strings(const std::vector<CString>& v)
{
    return std::vector<std::wstring>(v.begin(), v.end());
}

} // namespace

TEST(IgnoreListMerge, KeysJustIgnoredComeFirstThenTheStoredOnesOnce)
{
    // The first row traced: the new keys 33 and 11 go in front, the stored 11 is dropped as
    // already there, the empty piece vanishes and 22 follows, giving 33;11;22; with a separator
    // after the last key too. In the row with AB, the comparison ignores case and the newly
    // ignored spelling is the one that stays.
    struct Case {
        const char* name;
        const wchar_t* stored; // null: none stored
        std::vector<CString> ignored;
        const wchar_t* written;
    } cases[] = {
        {"two ignored into a list with an empty piece", L"11;;22;", {L"33", L"11"}, L"33;11;22;"},
        {"nothing stored", nullptr, {L"5", L"9"}, L"5;9;"},
        {"the stored key again", L"7;", {L"7"}, L"7;"},
        {"case of a stored key", L"ab;cd;", {L"AB"}, L"AB;cd;"},
        {"a stored value without the last separator", L"1;2", {L"3"}, L"3;1;2;"},
        {"stored keys repeated keep their first place", L"1;2;1;3;2;B;b;", {L"3"}, L"3;1;2;B;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::DeleteFileW(VarnolithIniPath().c_str());
        // A null leaves the file deleted, so the merge runs with no stored value. Deleting it
        // first also keeps one case's list out of the next.
        if (c.stored)
            WriteIgnoreList(c.stored);
        // SaveIgnoreList changes the vector it is given: it goes in with the new keys and comes
        // back with the whole merged list, which is compared below. The copy leaves the table as
        // it was.
        std::vector<CString> keys = c.ignored;
        varnolith::SaveIgnoreList(keys);
        EXPECT_EQ(c.written, ReadIgnoreList());
        std::vector<CString> pieces;
        varnolith::SplitString(pieces, c.written);
        pieces.pop_back(); // the empty rest after the last ";"
        EXPECT_EQ(Strings(pieces), Strings(keys)) << "the merged list comes back";
    }
}

TEST(IgnoreListMerge, NothingIgnoredLeavesTheFileAsItWas)
{
    // The empty piece makes a rewrite visible: a merge would have written 11;22; and the file text
    // compared below would differ.
    WriteIgnoreList(L"11;;22;");
    const std::string before = ReadFileText(VarnolithIniPath());
    std::vector<CString> none;
    varnolith::SaveIgnoreList(none);
    EXPECT_EQ(before, ReadFileText(VarnolithIniPath()));
    EXPECT_TRUE(none.empty());
}

TEST(IgnoreListMerge, AValueOfTenThousandCharactersSurvivesEveryRewrite)
{
    std::wstring many;
    // Eight digits and a separator, 1300 times, make 11700 characters. The numbers are all
    // different, so no key may fall out as a repeat and the count after the merge is exactly 1300
    // + 1.
    for (int i = 0; i < 1300; ++i)
        many += std::to_wstring(30000000 + i) + L";";
    ASSERT_GT(many.size(), 10000u);
    WriteIgnoreList(many.c_str());
    std::vector<CString> keys{L"42"};
    varnolith::SaveIgnoreList(keys);
    EXPECT_EQ(L"42;" + many, ReadIgnoreList()) << "merged without a cut";
    EXPECT_EQ(1301u, keys.size());
    // The key just put in front is taken out again, so the result must equal the starting text to
    // the last character.
    varnolith::RemoveIgnoredKey(L"42");
    EXPECT_EQ(many, ReadIgnoreList()) << "cancelled without a cut";
}

TEST(IgnoreListMerge, CancellingTakesOnlyTheFirstMatchAndCanEmptyTheList)
{
    // In the first row only the leading 8 goes and the later one stays: 8;9;8; becomes 9;8;. The
    // last row shows that the list is rewritten even when the key is not found, since its empty
    // piece is gone afterwards.
    struct Case {
        const char* name;
        const wchar_t* stored;
        const wchar_t* key;
        const wchar_t* written;
    } cases[] = {
        {"a key stored twice", L"8;9;8;", L"8", L"9;8;"},
        {"another case", L"Ab;cd;", L"aB", L"cd;"},
        {"the only key", L"8;", L"8", L""},
        {"a key not stored", L"1;;2;", L"3", L"1;2;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteIgnoreList(c.stored);
        varnolith::RemoveIgnoredKey(c.key);
        EXPECT_EQ(c.written, ReadIgnoreList());
    }
}

TEST(CleanHistoryKeys, OnlyAnEngineKeyIsAProgramKey)
{
    // A program key is at least one ASCII digit with at most one minus in front. Blanks, quotes,
    // path parts and digits of other scripts fail, and so do null and empty text. The key ends up
    // on the manager's command line, so anything looser could add switches there.
    struct Case {
        const wchar_t* key;
        bool program;
    } cases[] = {
        {L"12345678", true}, {L"-39", true},    {L"0", true},     {L"", false},      {nullptr, false},
        {L"-", false},       {L"--1", false},   {L"1-", false},   {L"12 /x", false}, {L"1\"2", false},
        {L"..\\1", false},   {L" 12", false},   {L"sys_def", false}, {L"١٢", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key ? Narrow(c.key) : "null");
        EXPECT_EQ(c.program, varnolith::IsProgramKey(c.key));
        varnolith::CleanHistoryItem entry;
        entry.id = c.key;
        // CanReinstall must give the same answer as IsProgramKey for each key in the table, so an
        // entry offers a reinstall only when its key can be passed on.
        EXPECT_EQ(c.program, entry.CanReinstall());
    }
}

TEST(CleanHistoryKeys, NineCharactersBeginningWith10099GoToTheWebSearch)
{
    // Length and prefix must both fit: 100991234 has nine characters and passes, 10099123 has
    // eight and 1009912345 has ten, and 100981234 has the length but not the prefix.
    struct Case {
        const wchar_t* id;
        bool search;
    } cases[] = {
        {L"100991234", true}, {L"10099123", false}, {L"100981234", false}, {L"1009912345", false}, {L"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.id));
        EXPECT_EQ(c.search, varnolith::IsWebSearchKey(c.id));
    }
    // The builder escapes the name itself, so callers pass it plain; a name escaped beforehand
    // would have its percent signs escaped again.
    EXPECT_EQ(vntest::SearchUrl(L"%61%62%63"),
              std::wstring(varnolith::BuildSoftSearchUrl(L"abc")));
}

TEST(CleanHistoryKeys, EveryByteOfTheNameIsEscapedInLowerCase)
{
    // The text is turned into UTF-8 and each byte becomes a percent sign and two hex digits, even
    // letters and digits that need no escape. The character outside the basic plane is two wchar_t
    // units on Windows; they must be joined into one four-byte sequence before escaping, not
    // converted one by one.
    struct Case {
        const char* name;
        const wchar_t* text;
        const wchar_t* escaped;
    } cases[] = {
        {"letters", L"abc", L"%61%62%63"},
        {"digits and marks", L"A1 &=", L"%41%31%20%26%3d"},
        {"a character of the basic plane", L"软", L"%e8%bd%af"},
        {"outside the basic plane", L"\U0001F600", L"%f0%9f%98%80"},
        {"empty stays empty", L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.escaped, std::wstring(varnolith::UrlEscapeUtf8(c.text)));
    }
}

TEST(CleanHistoryDates, DatesAreReadAsSignedNumbersAndOrderNewestFirst)
{
    // Reading skips leading blanks, takes an optional sign and stops at the first character that
    // is no digit, so "  42x" gives 42. Text without a number gives 0, and a number too large for
    // 64 bits stops at the nearest limit instead of wrapping round.
    struct Case {
        const wchar_t* text;
        INT64 value;
    } cases[] = {
        {L"1384000000", 1384000000}, {L"  42x", 42},      {L"+7", 7},
        {L"-5", -5},                 {L"", 0},            {L"abc", 0},
        {L"99999999999999999999", INT64_MAX}, {L"-99999999999999999999", INT64_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.text));
        EXPECT_EQ(c.value, varnolith::ReadCleanDate(c.text));
    }
    varnolith::CleanHistoryItem older, newer;
    older.cleandate = L"100";
    newer.cleandate = L"200";
    EXPECT_TRUE(varnolith::CompareCleanDateDesc(newer, older));
    EXPECT_FALSE(varnolith::CompareCleanDateDesc(older, newer));
    // An entry must not order before itself: std::sort and its relatives need a strict ordering,
    // and answering true for equal dates would break them.
    EXPECT_FALSE(varnolith::CompareCleanDateDesc(older, older));
}

TEST(CleanHistoryDates, ADateWithoutALocalDayShowsTheListsUnknownText)
{
    // Noon in local time keeps the expected day the same in whatever time zone the test runs.
    const INT64 fifth = LocalNoonSeconds(2013, 11, 5);
    const INT64 nineteenth = LocalNoonSeconds(2013, 11, 19);
    // The two formats differ on purpose in these rows: the cleaning date has no leading zero
    // (11月5日), the installation date pads to two digits (11/05). A time that cannot be shown gives
    // empty text from the first and 未知 from the second.
    struct Case {
        const char* name;
        INT64 seconds;
        const wchar_t* clean;   // FormatCleanDate of the number as text
        const wchar_t* install; // FormatInstallDate
    } cases[] = {
        {"a day of the eleventh month", fifth, L"2013年11月5日", L"2013/11/05安装"},
        {"two-digit day", nineteenth, L"2013年11月19日", L"2013/11/19安装"},
        {"before 1970", -100000, L"", L"未知"},
        {"far past the calendar", INT64_MAX, L"", L"未知"},
        {"past the runtime's range", 40000000000LL * 1000, L"", L"未知"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cleaning date is kept as text, so the number goes through its decimal form, which
        // also covers the reading step.
        EXPECT_EQ(c.clean, std::wstring(varnolith::FormatCleanDate(std::to_wstring(c.seconds).c_str())));
        EXPECT_EQ(c.install, std::wstring(varnolith::FormatInstallDate(c.seconds)));
    }
    // Zero would be a valid moment in 1970, but here it means that no time was recorded.
    EXPECT_EQ(L"未知", std::wstring(varnolith::FormatInstallDate(0))) << "no installation time";
}

// ---- the software manager ----------------------------------------------------

namespace {

// Child: the key in args; 11 when DownloadSoftByWareboss started the
// manager, 10 when it did not.
VN_CHILD_CASE(Download)
{
    std::vector<std::wstring> rest = args;
    // Exactly one argument, the key, must be left once the child is prepared; an empty key still
    // counts as one. The code 3 differs from both answers, so a failed setup cannot pass for a
    // manager that was not started.
    if (!vntest::PrepareUnitChild(rest) || rest.size() != 1)
        return 3;
    return varnolith::DownloadSoftByWareboss(rest[0].c_str()) ? 11 : 10;
}

// gtest builds a new fixture for each test, so each one has its own suite folder and its own log.
// The call under test runs in a child process because a refused manager ends the process that
// asked for it.
class SoftwareManager : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(suite.Ok()); }
    // Runs the case; the exit code, the manager's log lines and the trust
    // gate's look-ups of the manager.
    DWORD Download(const std::wstring& key, std::vector<std::string>& started, size_t expectStarted,
                   const wchar_t* refusedBoxShows = nullptr)
    {
        vntest::ChildProcess child;
        EXPECT_TRUE(suite.StartCase(child, L"Download", {key}, standins.Vars()));
        // The message box holds the child up, so it has to be found and answered before the wait
        // below; otherwise that wait would run out.
        if (refusedBoxShows) {
            HWND box = vntest::WaitForProcessWindow(child.Pid(), L"Corvane", 30000);
            EXPECT_NE(nullptr, box);
            if (box) {
                EXPECT_NE(std::wstring::npos, vntest::MessageBoxText(box).find(refusedBoxShows));
                vntest::PressDialogButton(box, IDNO);
            }
        }
        // A start value that is none of the expected codes, so a wait that fails is not mistaken
        // for an answer.
        DWORD code = 0xFFFF;
        EXPECT_TRUE(child.Wait(30000, &code));
        // The manager is a process of its own and may write its line after the child has ended,
        // hence a wait for the expected number of lines.
        started = standins.WaitLogLines("Wareboss ", expectStarted);
        return code;
    }
    std::vector<std::string> TrustLookups() const
    {
        // Other files of the suite may be rated in the same run, so the gate's lines are narrowed
        // down to those that name the manager.
        std::vector<std::string> lines;
        for (const std::string& line : standins.LogLines("TarnisBase TrustLevel"))
            if (line.find("Wareboss") != std::string::npos)
                lines.push_back(line);
        return lines;
    }

    vntest::LibrarySuite suite{L"wareboss"};
    vntest::StandinEnv standins;
};

} // namespace

TEST_F(SoftwareManager, StartsWithTheKeyOnlyForAProgramKeyBesideTheSuite)
{
    ASSERT_TRUE(suite.AddFromSuite(L"Wareboss\\Wareboss.exe"));
    std::vector<std::string> started;
    EXPECT_EQ(11u, Download(L"12345678", started, 1));
    EXPECT_EQ(std::vector<std::string>{"Wareboss started [/DOWNLOADSOFT=12345678]"}, started);

    // Keys that would add switches or paths start nothing and are not even
    // looked at by the trust gate. Once the program key above was started,
    // nothing more shows up in the same log.
    for (const wchar_t* key : {L"12 /x", L"1\"2 /y", L"..\\1", L"", L"-"}) {
        SCOPED_TRACE(Narrow(key));
        // Drops the lines of the run before, above all the look-up made for the valid key, so the
        // check below sees only what this key caused.
        standins.ClearLog();
        EXPECT_EQ(10u, Download(key, started, 0));
        EXPECT_TRUE(TrustLookups().empty());
    }
    EXPECT_TRUE(standins.LogLines("Wareboss ").empty());
}

TEST_F(SoftwareManager, WithoutWarebossNothingStartsAndNoFileIsRated)
{
    // The key is valid, so the 10 can only come from the missing file. No look-up in the log means
    // that the file's presence is checked before the gate is asked.
    std::vector<std::string> started;
    EXPECT_EQ(10u, Download(L"12345678", started, 0));
    EXPECT_TRUE(TrustLookups().empty());
}

TEST_F(SoftwareManager, ARefusedWarebossIsADamagedSuite)
{
    ASSERT_TRUE(suite.AddFromSuite(L"Wareboss\\Wareboss.exe"));
    // With this level set for the pattern *, the gate refuses the manager that the first test
    // starts with the same key.
    standins.Set(L"TarnisBase.Levels", L"*", L"3");
    std::vector<std::string> started;
    // Download waits for the box, checks that it names Wareboss.exe and answers No. The exit code
    // is then neither 10 nor 11, because the call does not return to the child case.
    const DWORD code = Download(L"12345678", started, 0, L"Wareboss.exe");
    EXPECT_EQ(0u, code) << "the process ends after the message";
    EXPECT_TRUE(standins.LogLines("Wareboss ").empty());
}

TEST_F(SoftwareManager, IsFoundBesideTheRegisteredMainProgramWhenNotBesideTheSuite)
{
    // Another install of the suite, named by the main program's App Paths
    // entry with a variable the library expands.
    vntest::PrivateSuite other{L"wareboss-other"};
    ASSERT_TRUE(other.Ok());
    ASSERT_TRUE(other.AddFromSuite(L"Wareboss\\Wareboss.exe"));
    // Dir() ends with a separator. It is dropped because the registry value below brings its own
    // backslash after the variable.
    std::wstring otherDir = other.Dir();
    otherDir.pop_back();
    const wchar_t kKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Corvane.exe";
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                                                &key, nullptr));
    // Written as the key's default value, where App Paths keeps the program's full path. The type
    // is REG_SZ, so reading it does not by itself promise expansion; the library has to replace
    // the variable.
    const std::wstring value = L"%VN_OTHER_SUITE%\\Corvane.exe";
    ::RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    ::RegCloseKey(key);
    // It has to be set before Download starts the child, which gets its environment at that
    // moment.
    vntest::ScopedEnv variable(L"VN_OTHER_SUITE", otherDir); // inherited by the child
    std::vector<std::string> started;
    // From the key's creation on only EXPECT is used, so a failed check still reaches the deletion
    // at the end. The negative key also shows that the minus is passed on unchanged.
    EXPECT_EQ(11u, Download(L"-39", started, 1));
    EXPECT_EQ(std::vector<std::string>{"Wareboss started [/DOWNLOADSOFT=-39]"}, started);
    ::RegDeleteKeyW(HKEY_LOCAL_MACHINE, kKey);
}

// The texts the windows show: file paths from command lines, sizes, usage
// grades and periods.
#include "SuiteTest.h"

#include "core/items/UsageText.h"
#include "core/util/CommandLinePath.h"
#include "core/util/FileSizeText.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

const INT64 kDay = 24 * 60 * 60;
const INT64 kHour = 60 * 60;

} // namespace

TEST(CommandLineToPath, ReducesCommandLinesAsTheCallersExpect)
{
    struct Case {
        const char* name;
        const wchar_t* commandLine;
        const wchar_t* path;
    } cases[] = {
        {"plain path, lower-cased", L"C:\\Program Files\\App\\Uninst.EXE", L"c:\\program files\\app\\uninst.exe"},
        {"library run through rundll32.exe", L"RunDll32.exe C:\\Windows\\App.dll,Uninstall", L"c:\\windows\\app.dll"},
        {"rundll32.exe cut at blank comma", L"rundll32.exe c:\\app\\x.dll ,remove", L"c:\\app\\x.dll"},
        {"rundll32 without extension", L"rundll32 c:\\app\\x.dll,entry 1", L"c:\\app\\x.dll"},
        {"rundll32 path before the word", L"c:\\tools\\rundll32.exe c:\\app\\y.dll", L"c:\\app\\y.dll"},
        {"rundll32.exe with nothing after it", L"rundll32.exe ", L"rundll32.exe"},
        {"dash switch after a program", L"C:\\App\\Setup.exe -uninstall", L"c:\\app\\setup.exe"},
        {"dash in a folder name is kept", L"C:\\My -Tools\\app.exe", L"c:\\my -tools\\app.exe"},
        {"only the first blank dash counts", L"C:\\My -Tools\\app.exe -u", L"c:\\my -tools\\app.exe -u"},
        {"dash too close to the start", L"a.b -x", L"a.b -x"},
        {"double slash switch", L"c:\\app\\b.exe //uninstall", L"c:\\app\\b.exe"},
        {"double dash switch", L"c:\\app\\b.exe --remove --all", L"c:\\app\\b.exe"},
        {"percent placeholder", L"c:\\app\\b.exe %1", L"c:\\app\\b.exe"},
        {"icon index", L"C:\\App\\b.exe,0", L"c:\\app\\b.exe"},
        {"negative icon index", L"C:\\App\\b.exe,-101", L"c:\\app\\b.exe"},
        {"a comma in a folder cuts there", L"C:\\Dir,With\\b.exe", L"c:\\dir"},
        {"blanks trimmed", L"   c:\\app\\b.exe   ", L"c:\\app\\b.exe"},
        {"quotes stay", L"\"C:\\App\\B.exe\" /S", L"\"c:\\app\\b.exe\" /s"},
        {"msiexec stays whole", L"MsiExec.exe /X{1234-ABCD}", L"msiexec.exe /x{1234-abcd}"},
        {"chinese path", L"C:\\软件\\卸载.exe -u", L"c:\\软件\\卸载.exe"},
        {"empty", L"", L""},
        {"null", nullptr, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(atl::CString(c.path), varnolith::CommandLineToPath(c.commandLine));
    }
}

TEST(FileSizeText, BinaryUnitsAtTheirBoundaries)
{
    const ULONGLONG KB = 1ULL << 10, MB = 1ULL << 20, GB = 1ULL << 30, TB = 1ULL << 40;
    struct Case {
        ULONGLONG bytes;
        const wchar_t* text;
        const wchar_t* number;
        const wchar_t* unit;
    } cases[] = {
        {0, L"0 Bytes", L"0", L"Bytes"},
        {1, L"1 Bytes", L"1", L"Bytes"},
        {1023, L"1023 Bytes", L"1023", L"Bytes"},
        {KB, L"1.0 KB", L"1.0", L"KB"},
        {KB + KB / 2, L"1.5 KB", L"1.5", L"KB"},
        {MB - 1, L"1024.0 KB", L"1024.0", L"KB"},
        {MB, L"1.0 MB", L"1.0", L"MB"},
        {100 * MB + MB * 2 / 5, L"100.4 MB", L"100.4", L"MB"},
        {GB - 1, L"1024.0 MB", L"1024.0", L"MB"},
        {GB, L"1 GB", L"1", L"GB"},
        {2 * GB + GB / 2, L"2 GB", L"2", L"GB"},
        {TB - 1, L"1023 GB", L"1023", L"GB"},
        {TB, L"1 TB", L"1", L"TB"},
        {5 * TB + TB - 1, L"5 TB", L"5", L"TB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(vntest::Narrow(c.text));
        EXPECT_EQ(atl::CString(c.text), varnolith::FormatFileSize(c.bytes));
        atl::CString number(L"x"), unit(L"y");
        varnolith::FormatFileSizeParts(c.bytes, number, unit);
        EXPECT_EQ(atl::CString(c.number), number);
        EXPECT_EQ(atl::CString(c.unit), unit);
    }
}

// The reminder window writes the number and the unit together.
TEST(FileSizeText, MiniFormHasNoBlankAndReadsNegativeSizesAsZero)
{
    const INT64 KB = 1LL << 10, MB = 1LL << 20, GB = 1LL << 30, TB = 1LL << 40;
    struct Case {
        INT64 bytes;
        const wchar_t* text;
    } cases[] = {
        {0, L"0Bytes"},      {1023, L"1023Bytes"},  {1536, L"1.5KB"}, {5 * MB, L"5.0MB"},
        {3 * GB, L"3GB"},    {TB + GB, L"1TB"},     {-1, L"0Bytes"},  {INT64_MIN, L"0Bytes"},
        {KB, L"1.0KB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(vntest::Narrow(c.text));
        EXPECT_EQ(atl::CString(c.text), varnolith::FormatMiniSizeText(c.bytes));
    }
}

TEST(UsageText, GradeTexts)
{
    struct Case {
        int grade;
        const wchar_t* text;
    } cases[] = {
        {3, L"几乎不用 建议清理"}, {4, L"偶尔使用 可以清理"}, {5, L"经常使用 建议保留"},
        {6, L"经常使用 建议保留"}, {7, L"经常使用 建议保留"}, {0, L""},
        {2, L""},                  {8, L""},                  {-1, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grade);
        EXPECT_EQ(atl::CString(c.text), varnolith::GetUsageClassText(c.grade));
    }
}

TEST(UsageText, PeriodSinceLastUseOrInstallation)
{
    const INT64 now = _time64(nullptr);
    struct Case {
        const char* name;
        INT64 lastUse;
        INT64 install;
        const wchar_t* text;
    } cases[] = {
        {"used three days ago", now - 3 * kDay, now - 100 * kDay, L"一周内"},
        {"seven days", now - 7 * kDay - kHour, now - 100 * kDay, L"一周内"},
        {"eight days", now - 8 * kDay - kHour, now - 100 * kDay, L"两周内"},
        {"fourteen days", now - 14 * kDay - kHour, now - 100 * kDay, L"两周内"},
        {"fifteen days", now - 15 * kDay - kHour, now - 100 * kDay, L"两周以前"},
        {"never used: from the installation", 0, now - 20 * kDay, L"两周以前"},
        {"never used, installed lately", 0, now - 2 * kDay, L"一周内"},
        {"last use before the installation", now - 30 * kDay, now - 2 * kDay, L"一周内"},
        {"last use in the future", now + 10 * kDay, 0, L"一周内"},
        {"installation in the future", 0, now + 400 * kDay, L"一周内"},
        {"both unknown", 0, 0, L"两周以前"},
        {"no installation time", now - 20 * kDay, 0, L"两周以前"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(atl::CString(c.text), varnolith::GetUsagePeriodText(c.lastUse, c.install));
    }
}

// The configuration library stand-in as the health check binds it (its
// reader over files of our own format), and the suite's main program as the
// health check starts it.
#include "PrivateSuite.h"
#include "StandinEnv.h"
#include "SuiteTest.h"
#include "TestEnv.h"

#include "TarnisConf.h"
#include "atl/ComPtr.h"
#include "atl/UniqueHandle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cwchar>
#include <memory>
#include <shellapi.h>

using namespace vntest;

namespace {

using atl::ComPtr;

// Every kind of line the format knows, with CR LF ends and a BOM.
const char kGoodFile[] =
    "\xEF\xBB\xBF# 体检项的配置\r\n"
    "; another comment\r\n"
    "\r\n"
    "[ScanSoftItem]\r\n"
    "Name = 软件体检\r\n"
    "   Type=软件清理   \r\n"
    "Quoted = \"  两边有空格  \"\r\n"
    "Empty =\r\n"
    "EmptyQuoted = \"\"\r\n"
    "Inner = a = b\r\n"
    "Name = 第二个不算\r\n"
    "[ other ]\r\n"
    "Name = other\r\n"
    "[scansoftitem]\r\n"
    "Later = 后来的节\r\n"
    "TYPE = 也不算\r\n"
    "Score = 5\r\n"
    "Negative = -12\r\n"
    "Plus = +7\r\n"
    "Max = 2147483647\r\n"
    "Min = -2147483648\r\n"
    "TooBig = 2147483648\r\n"
    "Hex = 0x10\r\n"
    "Mixed = 12abc\r\n"
    "Sign = -\r\n"
    "Spaced = \" 3 \"\r\n";

class TarnisConfStandin : public ::testing::Test {
protected:
    void SetUp() override
    {
        standins.Apply();
        module = std::make_unique<LoadedModule>(SuiteDir() + L"TarnisConf.dll");
        ASSERT_TRUE(*module) << "load error " << module->LoadError();
        create = module->Export<PFN_TarnisCreateObject>("CreateObject");
        ASSERT_NE(nullptr, create);
    }

    ComPtr<ITarnisConfReader> NewReader()
    {
        ComPtr<ITarnisConfReader> reader;
        EXPECT_EQ(S_OK, create(IID_ITarnisConfReader, reader.PutVoid()));
        EXPECT_TRUE(reader);
        return reader;
    }

    std::wstring WriteConf(const std::wstring& name, const std::string& utf8)
    {
        const std::wstring path = folder.Path() + name;
        EXPECT_TRUE(WriteUtf8File(path, utf8));
        return path;
    }

    StandinEnv standins;
    TempFolder folder;
    std::unique_ptr<LoadedModule> module;
    PFN_TarnisCreateObject create = nullptr;
};

bool Has(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

} // namespace

TEST_F(TarnisConfStandin, CreateObjectHandsOutNewReadersOnlyForItsIdentifier)
{
    EXPECT_EQ(E_POINTER, create(IID_ITarnisConfReader, nullptr));
    void* other = reinterpret_cast<void*>(0x1234);
    EXPECT_EQ(E_NOINTERFACE, create(IID_IUnknown, &other));
    EXPECT_EQ(nullptr, other);
    {
        ComPtr<ITarnisConfReader> first = NewReader();
        ComPtr<ITarnisConfReader> second = NewReader();
        ASSERT_TRUE(first && second);
        EXPECT_NE(first.Get(), second.Get());
        ComPtr<IUnknown> unknown;
        ASSERT_EQ(S_OK, first->QueryInterface(IID_IUnknown, unknown.PutVoid()));
        EXPECT_EQ(static_cast<IUnknown*>(first.Get()), unknown.Get());
        ComPtr<IDispatch> dispatch;
        EXPECT_EQ(E_NOINTERFACE, first->QueryInterface(IID_IDispatch, dispatch.PutVoid()));
        EXPECT_FALSE(dispatch);
        EXPECT_EQ(E_NOTIMPL, first->Reserved4());
        EXPECT_EQ(E_NOTIMPL, first->Reserved5());
    }
    module->Free();
    const std::vector<std::string> lines = standins.LogLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ("TarnisConf loaded", lines.front());
    EXPECT_EQ("TarnisConf freed", lines.back());
    EXPECT_EQ((std::vector<std::string>{"TarnisConf CreateObject -> 0x80004003",
                                        "TarnisConf CreateObject -> 0x80004002",
                                        "TarnisConf CreateObject -> 0x00000000",
                                        "TarnisConf CreateObject -> 0x00000000"}),
              standins.LogLines("TarnisConf CreateObject"));
    EXPECT_TRUE(Has(lines, "TarnisConf Reserved5 -> 0x80004001"));
}

TEST_F(TarnisConfStandin, ReadsSectionsKeysAndValues)
{
    ComPtr<ITarnisConfReader> reader = NewReader();
    ASSERT_TRUE(reader);
    ASSERT_EQ(S_OK, reader->Open(WriteConf(L"exam.conf", kGoodFile).c_str()));

    struct Case {
        const char* name;
        const wchar_t* section;
        const wchar_t* key;
        const wchar_t* def;
        const wchar_t* expected;
        HRESULT hr;
    };
    const Case cases[] = {
        {"Chinese text", L"ScanSoftItem", L"Name", L"", L"软件体检", S_OK},
        {"names ignore case", L"SCANSOFTITEM", L"name", L"", L"软件体检", S_OK},
        {"blanks around key and value go", L"ScanSoftItem", L"Type", L"", L"软件清理", S_OK},
        {"quotes keep the blanks", L"ScanSoftItem", L"Quoted", L"", L"  两边有空格  ", S_OK},
        {"empty value", L"ScanSoftItem", L"Empty", L"默认", L"", S_OK},
        {"empty quotes", L"ScanSoftItem", L"EmptyQuoted", L"默认", L"", S_OK},
        {"only the first = splits", L"ScanSoftItem", L"Inner", L"", L"a = b", S_OK},
        {"section name trimmed", L"other", L"Name", L"", L"other", S_OK},
        {"a section given again adds keys", L"ScanSoftItem", L"Later", L"", L"后来的节", S_OK},
        {"missing key gives the default", L"ScanSoftItem", L"DescSafe", L"默认", L"默认", S_FALSE},
        {"missing section gives the default", L"Nothing", L"Name", L"d", L"d", S_FALSE},
        {"a null default is empty", L"ScanSoftItem", L"DescSafe", nullptr, L"", S_FALSE},
        {"null key", L"ScanSoftItem", nullptr, L"d", L"d", S_FALSE},
        {"null section", nullptr, L"Name", L"d", L"d", S_FALSE},
        {"a comment is no key", L"ScanSoftItem", L"# 体检项的配置", L"d", L"d", S_FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wchar_t buf[1024] = L"preset";
        EXPECT_EQ(c.hr, reader->GetString(c.section, c.key, c.def, buf, 1023));
        EXPECT_STREQ(c.expected, buf);
    }

    struct IntCase {
        const wchar_t* key;
        int expected;
    };
    const IntCase ints[] = {
        {L"Score", 5},      {L"Negative", -12}, {L"Plus", 7},    {L"Max", INT_MAX}, {L"Min", INT_MIN},
        {L"TooBig", 99},    {L"Hex", 99},       {L"Mixed", 99},  {L"Sign", 99},     {L"Spaced", 99},
        {L"Empty", 99},     {L"Name", 99},      {L"Missing", 99},
    };
    for (const IntCase& c : ints) {
        SCOPED_TRACE(Narrow(c.key));
        EXPECT_EQ(c.expected, reader->GetInt(L"ScanSoftItem", c.key, 99));
    }

    const std::vector<std::string> lines = standins.LogLines();
    EXPECT_TRUE(Has(lines, "TarnisConf Open exam.conf -> 0x00000000"));
    EXPECT_TRUE(Has(lines, "TarnisConf GetString ScanSoftItem Name -> 0x00000000"));
    EXPECT_TRUE(Has(lines, "TarnisConf GetString ScanSoftItem DescSafe -> 0x00000001"));
    EXPECT_TRUE(Has(lines, "TarnisConf GetString (null) Name -> 0x00000001"));
    EXPECT_TRUE(Has(lines, "TarnisConf GetInt ScanSoftItem Score -> 5"));
    EXPECT_TRUE(Has(lines, "TarnisConf GetInt ScanSoftItem Hex -> 99"));
}

TEST_F(TarnisConfStandin, GetStringCutsToTheBufferAndRefusesBadBuffers)
{
    ComPtr<ITarnisConfReader> reader = NewReader();
    ASSERT_TRUE(reader);
    ASSERT_EQ(S_OK, reader->Open(WriteConf(L"cut.conf", "[s]\nk = 软件体检\n").c_str()));

    struct Case {
        const char* name;
        const wchar_t* key;
        int length;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {"room for the terminator only", L"k", 1, L""},
        {"cut to length - 1", L"k", 3, L"软件"},
        {"one short", L"k", 4, L"软件体"},
        {"exactly enough", L"k", 5, L"软件体检"},
        {"the default is cut too", L"missing", 2, L"默"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wchar_t buf[8];
        std::fill(std::begin(buf), std::end(buf), L'x');
        reader->GetString(L"s", c.key, L"默认值", buf, c.length);
        EXPECT_STREQ(c.expected, buf);
        EXPECT_EQ(L'x', buf[c.length]) << "nothing written past the length";
    }

    wchar_t buf[4] = L"old";
    EXPECT_EQ(E_INVALIDARG, reader->GetString(L"s", L"k", L"", nullptr, 10));
    EXPECT_EQ(E_INVALIDARG, reader->GetString(L"s", L"k", L"", buf, 0));
    EXPECT_EQ(E_INVALIDARG, reader->GetString(L"s", L"k", L"", buf, -1));
    EXPECT_STREQ(L"old", buf);
}

TEST_F(TarnisConfStandin, OpenFailsOnWhatItCannotReadAndKeepsNothing)
{
    struct Case {
        const char* name;
        bool exists;
        std::string content;
        HRESULT hr;
        const char* logged; // the end of the Open log line
    };
    const Case cases[] = {
        {"empty file", true, "", S_OK, "-> 0x00000000"},
        {"missing file", false, "", HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), "-> 0x80070002"},
        {"UTF-16 is not UTF-8", true, std::string("\xFF\xFE" "[\0s\0]\0", 8),
         HRESULT_FROM_WIN32(ERROR_NO_UNICODE_TRANSLATION), "-> 0x80070459"},
        {"a plain text line", true, "[s]\nk = v\njust text\n", E_FAIL,
         "-> 0x80004005 (line 3: neither a section nor a key = value line)"},
        {"a key before any section", true, "k = v\n[s]\n", E_FAIL,
         "-> 0x80004005 (line 1: a key before the first section)"},
        {"an unclosed section", true, "# x\n[s\n", E_FAIL,
         "-> 0x80004005 (line 2: a section line without its closing ']')"},
        {"a section without a name", true, "[  ]\n", E_FAIL, "-> 0x80004005 (line 1: a section without a name)"},
        {"a value without a key", true, "[s]\n = v\n", E_FAIL, "-> 0x80004005 (line 2: a value without a key)"},
    };
    const std::wstring good = WriteConf(L"good.conf", "[s]\nk = v\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        standins.ClearLog();
        ComPtr<ITarnisConfReader> reader = NewReader();
        ASSERT_TRUE(reader);
        ASSERT_EQ(S_OK, reader->Open(good.c_str()));
        const std::wstring path = folder.Path() + L"case.conf";
        ::DeleteFileW(path.c_str());
        if (c.exists)
            WriteConf(L"case.conf", c.content);
        EXPECT_EQ(c.hr, reader->Open(path.c_str()));
        wchar_t buf[16] = L"";
        EXPECT_EQ(S_FALSE, reader->GetString(L"s", L"k", L"d", buf, 16)) << "the earlier file is gone";
        EXPECT_STREQ(L"d", buf);
        EXPECT_EQ(std::vector<std::string>{std::string("TarnisConf Open case.conf ") + c.logged},
                  standins.LogLines("TarnisConf Open case.conf"));
    }

    ComPtr<ITarnisConfReader> reader = NewReader();
    ASSERT_TRUE(reader);
    EXPECT_EQ(E_INVALIDARG, reader->Open(nullptr));
    EXPECT_TRUE(Has(standins.LogLines(), "TarnisConf Open (null) -> 0x80070057 (no path)"));
}

TEST_F(TarnisConfStandin, BeforeOpenEveryKeyGivesItsDefault)
{
    ComPtr<ITarnisConfReader> reader = NewReader();
    ASSERT_TRUE(reader);
    wchar_t buf[16] = L"preset";
    EXPECT_EQ(S_FALSE, reader->GetString(L"ScanSoftItem", L"Name", L"默认", buf, 16));
    EXPECT_STREQ(L"默认", buf);
    EXPECT_EQ(-3, reader->GetInt(L"ScanSoftItem", L"Score", -3));
}

TEST_F(TarnisConfStandin, SettingsForceTheResultsOfOpenAndCreateObject)
{
    const std::wstring good = WriteConf(L"good.conf", "[s]\nk = v\n");
    ComPtr<ITarnisConfReader> reader = NewReader();
    ASSERT_TRUE(reader);

    standins.Set(L"TarnisConf", L"Open", L"0x80004005");
    EXPECT_EQ(E_FAIL, reader->Open(good.c_str()));
    EXPECT_EQ(7, reader->GetInt(L"s", L"k", 7)) << "a forced failure reads nothing";
    EXPECT_TRUE(Has(standins.LogLines(), "TarnisConf Open good.conf -> 0x80004005 (set by the stand-in config)"));

    standins.Set(L"TarnisConf", L"Open", L"0");
    EXPECT_EQ(S_OK, reader->Open((folder.Path() + L"missing.conf").c_str()));

    standins.Set(L"TarnisConf", L"Create", L"0x8007000E");
    void* out = reinterpret_cast<void*>(0x1234);
    EXPECT_EQ(E_OUTOFMEMORY, create(IID_ITarnisConfReader, &out));
    EXPECT_EQ(nullptr, out);
    EXPECT_TRUE(Has(standins.LogLines(), "TarnisConf CreateObject -> 0x8007000E"));
}

TEST_F(TarnisConfStandin, SampleConfigurationGivesEveryKeyOfTheCheckItem)
{
    ComPtr<ITarnisConfReader> reader = NewReader();
    ASSERT_TRUE(reader);
    ASSERT_EQ(S_OK, reader->Open((SuiteDir() + L"Config\\VarnolithExam.conf").c_str()));
    const wchar_t* texts[] = {L"Name",           L"DescSafe",         L"DetailSafe",       L"Type",
                              L"ActionSafe",     L"DescDannger_LM",   L"DescDannger_KB",   L"DescDannger_CQ",
                              L"DescDannger_KS", L"DescDannger_KS1",  L"ActionDannger_KS", L"ActionDannger_KS1"};
    for (const wchar_t* key : texts) {
        SCOPED_TRACE(Narrow(key));
        wchar_t buf[1024] = L"";
        EXPECT_EQ(S_OK, reader->GetString(L"ScanSoftItem", key, L"", buf, 1023));
        EXPECT_GT(std::wcslen(buf), 0u);
        EXPECT_LE(std::wcslen(buf), 128u) << "fits its record field";
    }
    for (const wchar_t* key : {L"SafeLevel", L"Score", L"Progress"}) {
        SCOPED_TRACE(Narrow(key));
        EXPECT_GE(reader->GetInt(L"ScanSoftItem", key, -1), 0);
    }
}

TEST(TarnisConfVariant, NoExportBuildLacksCreateObject)
{
    LoadedModule variant(VariantPath(L"TarnisConf.noexport", L"TarnisConf.dll"));
    ASSERT_TRUE(variant) << "load error " << variant.LoadError();
    EXPECT_EQ(nullptr, variant.Export<PFN_TarnisCreateObject>("CreateObject"));
}

TEST(CorvaneStandin, LogsItsParametersAndEndsAtOnce)
{
    StandinEnv standins;
    standins.Apply();
    const std::wstring exe = SuiteDir() + L"Corvane.exe";

    // The way the health check starts the suite.
    HINSTANCE started = ::ShellExecuteW(nullptr, L"open", exe.c_str(), L"/funname=varnolith", nullptr, SW_SHOWNORMAL);
    EXPECT_GT(reinterpret_cast<INT_PTR>(started), 32);
    EXPECT_EQ(std::vector<std::string>{"Corvane started /funname=varnolith"},
              standins.WaitLogLines("Corvane started", 1));

    standins.ClearLog();
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpVerb = L"open";
    info.lpFile = exe.c_str();
    info.lpParameters = L"/a \"b c\"  /d";
    info.nShow = SW_SHOWNORMAL;
    ASSERT_TRUE(::ShellExecuteExW(&info));
    atl::UniqueHandleNull process(info.hProcess);
    ASSERT_TRUE(process);
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(process.get(), 10000));
    DWORD code = 0xFFFF;
    EXPECT_TRUE(::GetExitCodeProcess(process.get(), &code));
    EXPECT_EQ(0u, code);
    EXPECT_EQ(std::vector<std::string>{"Corvane started /a \"b c\"  /d"}, standins.LogLines("Corvane started"));
}

// The calling thread's error record: what each kind of error stores, how
// texts are cut, the formatted line, and the sweep of ended threads.
#include "SuiteTest.h"
#include "atl/UniqueHandle.h"
#include "core/sign/ZrErrObj.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

using namespace vntest;

namespace {

const ThreadErrorRecord& Record()
{
    ThreadErrorNode* node = GetThreadErrorRecord();
    EXPECT_NE(node, nullptr);
    static ThreadErrorRecord none = {};
    return node ? node->record : none;
}

std::wstring FirstLineOfSystemText(DWORD code)
{
    wchar_t text[512] = {};
    ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                     ARRAYSIZE(text), nullptr);
    std::wstring s(text);
    return s.substr(0, s.find_first_of(L"\r\n"));
}

std::wstring CrtText(int err)
{
    wchar_t text[256] = {};
    ::MultiByteToWideChar(CP_ACP, 0, strerror(err), -1, text, ARRAYSIZE(text));
    return text;
}

bool InThreadList(DWORD threadId)
{
    ThreadErrorStore* store = GetAttachedErrorStore();
    for (ThreadErrorNode* n = store->head.next; n != &store->head; n = n->next) {
        if (n->threadId == threadId)
            return true;
    }
    return false;
}

// A thread that takes its first record and then does what it is told.
class RecordThread {
public:
    explicit RecordThread(bool waitForRelease)
    {
        m_release.reset(::CreateEventW(nullptr, TRUE, waitForRelease ? FALSE : TRUE, nullptr));
        m_recorded.reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
        m_thread.reset(::CreateThread(nullptr, 0, Body, this, 0, &m_id));
        ::WaitForSingleObject(m_recorded.get(), INFINITE);
    }
    ~RecordThread() { Join(); }
    void Join()
    {
        if (!m_thread)
            return;
        ::SetEvent(m_release.get());
        ::WaitForSingleObject(m_thread.get(), INFINITE);
        m_thread.reset(); // no handle left open: the thread is gone for good
    }
    DWORD Id() const { return m_id; }

private:
    static DWORD WINAPI Body(void* p)
    {
        auto self = static_cast<RecordThread*>(p);
        ZR_APP_ERROR(1, L"from thread %lu", ::GetCurrentThreadId());
        ::SetEvent(self->m_recorded.get());
        ::WaitForSingleObject(self->m_release.get(), INFINITE);
        return 0;
    }
    atl::UniqueHandleNull m_release, m_recorded, m_thread;
    DWORD m_id = 0;
};

} // namespace

TEST(ErrorRecord, SystemErrorsCarryTheSystemText)
{
    struct Case {
        const char* name;
        DWORD code;
        const wchar_t* module; // what the record names
        std::wstring systemText;
    } cases[] = {
        {"success", 0, L"", L"操作成功完成"},
        {"file not found", ERROR_FILE_NOT_FOUND, L"", FirstLineOfSystemText(ERROR_FILE_NOT_FOUND)},
        {"no such message", 0x2000FFFF, L"", L"无系统错误信息"},
        {"internet code", 12002, L"wininet.dll", L""},
        {"queue code", 0xC00E0001, L"mqutil.dll", L""},
        {"network code", 2102, L"netmsg.dll", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::SetLastError(c.code);
        int line = __LINE__ + 1;
        EXPECT_EQ(ZR_SYS_ERROR(L"open %s", L"x"), ERRTYPE_SYS);
        const ThreadErrorRecord& r = Record();
        EXPECT_EQ(r.kind, ERRTYPE_SYS);
        EXPECT_EQ(static_cast<DWORD>(r.code), c.code);
        EXPECT_STREQ(r.module, c.module);
        EXPECT_STREQ(r.sourceFile, L"ErrorRecordTest.cpp");
        EXPECT_EQ(r.line, line);
        std::wstring text = r.text;
        EXPECT_EQ(text.rfind(L"open x--", 0), 0u) << Narrow(text);
        if (!c.systemText.empty()) {
            EXPECT_EQ(text, L"open x--" + c.systemText);
        }
        EXPECT_EQ(text.find_first_of(L"\r\n"), std::wstring::npos);
        EXPECT_EQ(r.truncated, 0);
    }
}

TEST(ErrorRecord, RuntimeErrorsCarryTheRuntimeText)
{
    errno = ENOENT;
    ::SetLastError(ERROR_ACCESS_DENIED);
    EXPECT_EQ(SetThreadSysError(L"__crt", __FILE__, __LINE__, L"fopen"), ERRTYPE_CRT);
    const ThreadErrorRecord& r = Record();
    EXPECT_EQ(r.code, ENOENT);
    EXPECT_STREQ(r.module, L"__crt");
    EXPECT_EQ(std::wstring(r.text), L"fopen--" + CrtText(ENOENT));
}

TEST(ErrorRecord, LastErrorAndErrnoAreKept)
{
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ::SetLastError(0xdeadbeef);
        errno = EDOM;
        if (round == 0)
            ZR_SYS_ERROR(L"a");
        else if (round == 1)
            ZR_APP_ERROR(3, L"b");
        else
            FormatThreadErrorLine(nullptr);
        EXPECT_EQ(::GetLastError(), 0xdeadbeefu);
        EXPECT_EQ(errno, EDOM);
    }
}

TEST(ErrorRecord, LongTextsAreCutAndFlagged)
{
    struct Case {
        const char* name;
        bool system;
        size_t callerChars;
        int truncated;
        size_t storedChars;
    } cases[] = {
        {"254 characters fit", false, 254, 0, 254},
        {"255 do not", false, 255, 1, 254},
        {"far too long", false, 1000, 1, 254},
        {"system text cut at the end", true, 250, 1, 255},
        // The caller's own text is kept, cut, with no room left for the rest.
        {"system error with a caller text too long", true, 300, 1, 254},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring text(c.callerChars, L'长');
        ::SetLastError(ERROR_FILE_NOT_FOUND);
        if (c.system)
            ZR_SYS_ERROR(L"%s", text.c_str());
        else
            ZR_APP_ERROR(9, L"%s", text.c_str());
        const ThreadErrorRecord& r = Record();
        EXPECT_EQ(r.truncated, c.truncated);
        std::wstring stored = r.text;
        EXPECT_EQ(stored.size(), c.storedChars);
        EXPECT_EQ(stored.substr(0, 200), text.substr(0, 200));
    }
}

TEST(ErrorRecord, LineHasTheFieldsInOrder)
{
    SYSTEMTIME before;
    ::GetSystemTime(&before);
    int line = __LINE__ + 1;
    ZR_APP_ERROR(7, L"a|b|c");
    const ThreadErrorRecord& r = Record();
    int code = 0;
    std::wstring got = FormatThreadErrorLine(&code);
    EXPECT_EQ(code, 7);
    wchar_t want[400];
    _snwprintf(want, ARRAYSIZE(want) - 1,
               L"0|%04hu-%02hu-%02hu|%02hu:%02hu:%02hu|ErrorRecordTest.cpp|%d||APP|7|a b c", r.time.wYear,
               r.time.wMonth, r.time.wDay, r.time.wHour, r.time.wMinute, r.time.wSecond, line);
    want[ARRAYSIZE(want) - 1] = L'\0';
    EXPECT_EQ(got, want);
    EXPECT_STREQ(r.text, L"a b c") << "the record itself loses its bars";
    EXPECT_EQ(r.time.wYear, before.wYear);
    EXPECT_EQ(r.time.wDay, before.wDay);
}

TEST(ErrorRecord, SinkGetsEveryNewRecord)
{
    static std::vector<std::pair<std::wstring, int>> seen;
    seen.clear();
    SetThreadErrorSink([](const wchar_t* line, int code) { seen.emplace_back(line, code); });
    ZR_APP_ERROR(11, L"one");
    ::SetLastError(ERROR_ACCESS_DENIED);
    ZR_SYS_ERROR(L"two");
    SetThreadErrorSink(nullptr);
    ZR_APP_ERROR(12, L"not seen");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].second, 11);
    EXPECT_EQ(seen[0].first.substr(seen[0].first.find(L"||APP|")), L"||APP|11|one");
    EXPECT_EQ(seen[1].second, static_cast<int>(ERROR_ACCESS_DENIED));
    EXPECT_NE(seen[1].first.find(L"|SYS|5|two--"), std::wstring::npos);
}

TEST(ErrorRecord, OutOfMemoryIsThrownAfterItIsRecorded)
{
    THREADERRORTYPE thrown = ERRTYPE_NON;
    try {
        ThrowOutOfMemory();
    } catch (THREADERRORTYPE e) {
        thrown = e;
    }
    EXPECT_EQ(thrown, ERRTYPE_SYS);
    const ThreadErrorRecord& r = Record();
    EXPECT_EQ(r.kind, ERRTYPE_SYS);
    EXPECT_EQ(r.code, ERROR_NOT_ENOUGH_MEMORY);
    EXPECT_STREQ(r.sourceFile, L"ZrTL");
    EXPECT_EQ(r.line, 265);
    EXPECT_EQ(std::wstring(r.text).rfind(L"内存空间不足--", 0), 0u);
}

TEST(ErrorRecord, EachThreadHasItsOwnNode)
{
    ThreadErrorNode* mine = GetThreadErrorRecord();
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(GetThreadErrorRecord(), mine);
    EXPECT_EQ(mine->threadId, ::GetCurrentThreadId());
    RecordThread other(true);
    EXPECT_TRUE(InThreadList(other.Id()));
    EXPECT_EQ(GetThreadErrorRecord(), mine);
}

TEST(ErrorRecord, EndedThreadsAreSweptByTheNextNewThread)
{
    ASSERT_NE(GetThreadErrorRecord(), nullptr);
    RecordThread alive(true);
    RecordThread ended(false);
    ended.Join();
    EXPECT_TRUE(InThreadList(ended.Id())) << "nothing has swept yet";
    // A new thread's first record sweeps.
    RecordThread sweeper(false);
    EXPECT_FALSE(InThreadList(ended.Id()));
    EXPECT_TRUE(InThreadList(alive.Id()));
    EXPECT_TRUE(InThreadList(sweeper.Id()));
    EXPECT_TRUE(InThreadList(::GetCurrentThreadId()));
}

TEST(ErrorRecord, WithoutAStoreEverythingDegrades)
{
    DetachErrorStore();
    EXPECT_EQ(GetAttachedErrorStore(), nullptr);
    EXPECT_EQ(GetThreadErrorRecord(), nullptr);
    EXPECT_EQ(ZR_APP_ERROR(1, L"lost"), ERRTYPE_MEM);
    EXPECT_EQ(ZR_SYS_ERROR(L"lost"), ERRTYPE_MEM);
    int code = 0;
    EXPECT_STREQ(FormatThreadErrorLine(&code),
                 L"0|2008-10-08|15:04:02|ZrErrObj|1||MEM|1|获取错误对象的TLS地址失败");
    EXPECT_EQ(code, 1);

    AttachErrorStore();
    ASSERT_NE(GetAttachedErrorStore(), nullptr);
    EXPECT_EQ(GetAttachedErrorStore()->users, 1);
    EXPECT_EQ(ZR_APP_ERROR(2, L"back"), ERRTYPE_APP);
}

// Hostile and damaged PE files: the check always returns, never reads
// outside the file, never loops, and the thread's record says why it could
// not run. A seeded, bounded mutation run closes the gaps of the corpus.
#include "SignFixtures.h"
#include "SuiteTest.h"
#include "atl/UniqueHandle.h"

#include <imagehlp.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>

using namespace vntest;

namespace {

const DWORD kCheckTimeoutMs = 10000;

using Bytes = std::vector<BYTE>;

// Runs the check on a worker thread of its own, so that a hang fails the
// case instead of the whole run.
class CheckWorker {
public:
    CheckWorker()
    {
        m_request.reset(::CreateEventW(nullptr, FALSE, FALSE, nullptr));
        m_done.reset(::CreateEventW(nullptr, FALSE, FALSE, nullptr));
        m_thread.reset(::CreateThread(nullptr, 0, Loop, this, 0, nullptr));
    }
    ~CheckWorker()
    {
        m_quit = true;
        ::SetEvent(m_request.get());
        ::WaitForSingleObject(m_thread.get(), INFINITE);
    }
    CheckWorker(const CheckWorker&) = delete;
    CheckWorker& operator=(const CheckWorker&) = delete;

    // False when the check did not return in time; the worker is then lost.
    bool Run(const std::wstring& path, CheckOutcome* out)
    {
        if (!m_thread)
            return false;
        m_path = path;
        ::SetEvent(m_request.get());
        if (::WaitForSingleObject(m_done.get(), kCheckTimeoutMs) != WAIT_OBJECT_0)
            return false;
        *out = m_out;
        return true;
    }

private:
    static DWORD WINAPI Loop(void* p)
    {
        auto self = static_cast<CheckWorker*>(p);
        for (;;) {
            ::WaitForSingleObject(self->m_request.get(), INFINITE);
            if (self->m_quit)
                return 0;
            self->m_out = RunCheck(self->m_path);
            ::SetEvent(self->m_done.get());
        }
    }

    atl::UniqueHandleNull m_request, m_done, m_thread;
    std::wstring m_path;
    CheckOutcome m_out;
    volatile bool m_quit = false;
};

struct Corpus {
    Bytes container; // container_attributes
    Bytes resource;  // resource_valid
    Bytes plain;     // plain_unsigned
    PeLayout containerLayout, resourceLayout, plainLayout;
    BlockResourcePath block;
};

class SignatureMalformed : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_corpus = new Corpus;
        s_corpus->container = ReadFileBytes(FixturePath(L"container_attributes"));
        s_corpus->resource = ReadFileBytes(FixturePath(L"resource_valid"));
        s_corpus->plain = ReadFileBytes(FixturePath(L"plain_unsigned"));
    }
    static void TearDownTestSuite()
    {
        delete s_corpus;
        s_corpus = nullptr;
    }
    void SetUp() override
    {
        Corpus& c = *s_corpus;
        ASSERT_TRUE(ReadPeLayout(c.container, &c.containerLayout));
        ASSERT_TRUE(ReadPeLayout(c.resource, &c.resourceLayout));
        ASSERT_TRUE(ReadPeLayout(c.plain, &c.plainLayout));
        ASSERT_TRUE(FindBlockResource(c.resource, &c.block));
        ASSERT_NE(c.containerLayout.certTableOffset, 0u);
    }

    void TearDown() override
    {
        if (m_hung)
            m_worker.release(); // its thread still runs the check
    }

    CheckOutcome Check(const Bytes& bytes)
    {
        std::wstring path = m_temp.Path() + L"case.dll";
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        return CheckFile(path);
    }
    CheckOutcome CheckFile(const std::wstring& path)
    {
        CheckOutcome out;
        if (m_hung || !m_worker->Run(path, &out)) {
            m_hung = true;
            ADD_FAILURE() << "the check did not return";
        }
        return out;
    }

    static Corpus* s_corpus;
    TempFolder m_temp;
    std::unique_ptr<CheckWorker> m_worker = std::make_unique<CheckWorker>();
    bool m_hung = false;
};

Corpus* SignatureMalformed::s_corpus = nullptr;

struct HostileCase {
    const char* name;
    const Bytes* base;
    std::function<void(Bytes&)> damage;
    BOOL ran;
    const wchar_t* text; // the record's text, or its start for system errors
    int verdict;         // when the check ran
};

void ExpectCase(const HostileCase& c, const CheckOutcome& out)
{
    EXPECT_EQ(out.ran, c.ran) << Narrow(out.text);
    if (c.text) {
        EXPECT_EQ(out.text.rfind(c.text, 0), 0u) << Narrow(out.text);
    }
    if (c.ran) {
        EXPECT_EQ(out.verdict, c.verdict);
    } else {
        EXPECT_NE(out.text, L"marker") << "no reason recorded";
    }
}

// The end (RVA) of the section that holds rva: as far as both its virtual
// and its raw size reach.
DWORD SectionEnd(const Bytes& f, const PeLayout& l, DWORD rva)
{
    for (WORD i = 0; i < l.sections; ++i) {
        size_t header = l.sectionTable + 40u * i;
        DWORD vsize = GetU32(f, header + 8), va = GetU32(f, header + 12), raw = GetU32(f, header + 16);
        if (rva >= va && rva < va + raw)
            return va + (vsize < raw ? vsize : raw);
    }
    return 0;
}

// A certificate table of count header-only entries of another type.
void AppendEmptyEntries(Bytes& f, DWORD count)
{
    PeLayout l;
    ReadPeLayout(f, &l);
    f.resize((f.size() + 7) & ~size_t(7));
    PutU32(f, l.certDirOffset, static_cast<DWORD>(f.size()));
    PutU32(f, l.certDirOffset + 4, count * 8);
    for (DWORD i = 0; i < count; ++i)
        f.insert(f.end(), {8, 0, 0, 0, 0, 1, 2, 0});
}

} // namespace

TEST_F(SignatureMalformed, TruncatedAtEveryHeaderBoundary)
{
    const Bytes& file = s_corpus->resource;
    const PeLayout& l = s_corpus->resourceLayout;
    const BlockResourcePath& b = s_corpus->block;
    const DWORD cuts[] = {0,
                          1,
                          2,
                          63,
                          64,
                          l.nt,
                          l.nt + 3,
                          l.nt + 4,
                          l.nt + 23,
                          l.nt + 24,
                          l.nt + 25,
                          l.checksumOffset,
                          l.optional + l.optionalSize - 1,
                          l.sectionTable,
                          l.sectionTable + 40u * l.sections - 1,
                          b.root,
                          b.root + 15,
                          b.typeEntry + 4,
                          b.dataEntry + 8,
                          b.dataOffset + 127};
    for (DWORD cut : cuts) {
        SCOPED_TRACE(cut);
        ASSERT_LT(cut, file.size());
        CheckOutcome out = Check(Bytes(file.begin(), file.begin() + cut));
        EXPECT_FALSE(out.ran);
        EXPECT_EQ(out.kind, ERRTYPE_APP);
        EXPECT_EQ(out.text, L"文件缺失");
    }
}

TEST_F(SignatureMalformed, HostileHeadersAndTables)
{
    const Corpus& c = *s_corpus;
    const PeLayout& cl = c.containerLayout;
    const PeLayout& rl = c.resourceLayout;
    const PeLayout& pl = c.plainLayout;
    const BlockResourcePath& b = c.block;
    const DWORD entry = cl.certTableOffset; // the container entry
    const DWORD record = entry + 8;         // its signature record
    const DWORD firstAttribute = record + GetU32(c.container, record) / 0x10000;
    auto cutTo = [](Bytes& f, size_t n) { f.resize(n); };

    const HostileCase cases[] = {
        {"DOS header offset 0", &c.plain, [](Bytes& f) { PutU32(f, 0x3C, 0); }, FALSE,
         L"不是一个有效的PE文件", 0},
        {"DOS header offset negative", &c.plain, [](Bytes& f) { PutU32(f, 0x3C, 0x80000000); }, FALSE,
         L"不是一个有效的PE文件", 0},
        {"PE header past the end", &c.plain,
         [](Bytes& f) { PutU32(f, 0x3C, static_cast<DWORD>(f.size() - 2)); }, FALSE, L"文件缺失", 0},
        {"optional header of 119 bytes", &c.plain, [&](Bytes& f) { PutU16(f, pl.nt + 20, 119); }, FALSE,
         L"PE文件目录不足", 0},
        {"unknown optional header", &c.plain, [&](Bytes& f) { PutU16(f, pl.optional, 0x107); }, FALSE,
         L"不支持的PE文件格式", 0},
        {"PE32+ magic with a PE32-sized header", &c.plain,
         [&](Bytes& f) { PutU16(f, pl.optional, 0x20B), PutU16(f, pl.nt + 20, 135); }, FALSE,
         L"PE文件目录不足", 0},
        {"optional header as long as it can be", &c.plain, [&](Bytes& f) { PutU16(f, pl.nt + 20, 0xFFFF); },
         TRUE, nullptr, SIGNVERDICT_NONE},
        {"section table past the end", &c.resource, [&](Bytes& f) { PutU16(f, rl.nt + 20, 0xFFF0); }, FALSE,
         L"文件缺失", 0},
        {"65535 sections", &c.resource, [&](Bytes& f) { PutU16(f, rl.nt + 6, 0xFFFF); }, FALSE, L"文件缺失",
         0},
        {"no sections", &c.resource, [&](Bytes& f) { PutU16(f, rl.nt + 6, 0); }, FALSE,
         L"资源数据超出了节范围", 0},
        {"resource directory before every section", &c.resource,
         [&](Bytes& f) { PutU32(f, rl.certDirOffset - 16, 0x10); }, FALSE, L"资源数据超出了节范围", 0},
        {"resource directory past every section", &c.resource,
         [&](Bytes& f) { PutU32(f, rl.certDirOffset - 16, 0x7FFF0000); }, FALSE, L"资源长度超出了节尺寸", 0},
        {"block past its section", &c.resource,
         [&](Bytes& f) { PutU32(f, b.dataEntry, SectionEnd(f, rl, GetU32(f, b.dataEntry)) - 64); }, FALSE,
         L"资源长度超出了节尺寸", 0},
        {"65535 root entries", &c.resource, [&](Bytes& f) { PutU16(f, b.root + 14, 0xFFFF); }, TRUE, nullptr,
         SIGNVERDICT_VALID},
        {"RCDATA leads back to the root", &c.resource,
         [&](Bytes& f) { PutU32(f, b.typeEntry + 4, 0x80000000); }, TRUE, nullptr, SIGNVERDICT_NONE},
        {"864 leads back to the root", &c.resource, [&](Bytes& f) { PutU32(f, b.nameEntry + 4, 0x80000000); },
         TRUE, nullptr, SIGNVERDICT_NONE},
        {"language leads to a directory", &c.resource,
         [&](Bytes& f) { PutU32(f, b.langEntry + 4, 0x80000000 | (b.dataEntry - b.root)); }, TRUE, nullptr,
         SIGNVERDICT_NONE},
        {"data entry is the root itself", &c.resource, [&](Bytes& f) { PutU32(f, b.langEntry + 4, 0); }, TRUE,
         nullptr, SIGNVERDICT_NONE},
        {"directory far past the end", &c.resource, [&](Bytes& f) { PutU32(f, b.typeEntry + 4, 0xFFFFFFF0); },
         FALSE, L"文件缺失", 0},
        {"864 only as a name", &c.resource, [&](Bytes& f) { PutU32(f, b.nameEntry, 0x80000000 | 864); }, TRUE,
         nullptr, SIGNVERDICT_NONE},
        {"certificate table past the end", &c.container,
         [&](Bytes& f) { PutU32(f, cl.certDirOffset, static_cast<DWORD>(f.size() + 8)); }, FALSE, L"文件缺失",
         0},
        {"certificate table longer than the file", &c.container,
         [&](Bytes& f) { PutU32(f, cl.certDirOffset + 4, 0xFFFFFFF8); }, FALSE, L"文件缺失", 0},
        {"certificate table offset 0 with its size", &c.container,
         [&](Bytes& f) { PutU32(f, cl.certDirOffset, 0); }, FALSE, L"Certificate Table目录无效", 0},
        {"certificate table size 0 at its offset", &c.container,
         [&](Bytes& f) { PutU32(f, cl.certDirOffset + 4, 0); }, FALSE, L"Certificate Table目录无效", 0},
        {"a size without a table in an unsigned file", &c.plain,
         [&](Bytes& f) { PutU32(f, pl.certDirOffset + 4, 664); }, FALSE, L"Certificate Table目录无效", 0},
        {"certificate table shorter than its entry", &c.container,
         [&](Bytes& f) { PutU32(f, cl.certDirOffset + 4, 8); }, FALSE, L"Certificate Table大小与PE目录不符合",
         0},
        {"entry of length 0", &c.container, [&](Bytes& f) { PutU32(f, entry, 0); }, FALSE,
         L"Certificate Table大小与PE目录不符合", 0},
        {"entry longer than the table", &c.container, [&](Bytes& f) { PutU32(f, entry, 0x7FFFFFF0); }, FALSE,
         L"Certificate Table大小与PE目录不符合", 0},
        {"file cut inside the entry", &c.container, [&](Bytes& f) { cutTo(f, f.size() - 1); }, FALSE,
         L"文件缺失", 0},
        {"table off its 8-byte boundary", &c.container,
         [&](Bytes& f) {
             f.insert(f.begin() + cl.certTableOffset, 4, 0);
             PutU32(f, cl.certDirOffset, cl.certTableOffset + 4);
         },
         FALSE, L"Certificate Table位置无效", 0},
        {"257 entries", &c.plain, [](Bytes& f) { AppendEmptyEntries(f, 257); }, FALSE,
         L"签名数量超过系统支持的最大值: 256", 0},
        {"256 entries, none a container", &c.plain, [](Bytes& f) { AppendEmptyEntries(f, 256); }, TRUE,
         nullptr, SIGNVERDICT_NONE},
        // A malformed container is a verdict, with the reason in the record.
        {"container revision", &c.container, [&](Bytes& f) { PutU16(f, entry + 4, 0x0200); }, TRUE,
         L"签名版本无效", SIGNVERDICT_BAD},
        {"container kind 4", &c.container, [&](Bytes& f) { PutU16(f, record, 4); }, TRUE, L"签名格式无效",
         SIGNVERDICT_BAD},
        {"signature record longer than the entry", &c.container,
         [&](Bytes& f) { PutU16(f, record + 2, 0xFFFF); }, TRUE, L"签名长度无效", SIGNVERDICT_BAD},
        {"empty signature", &c.container, [&](Bytes& f) { PutU16(f, record + 2, 4); }, TRUE, L"签名长度无效",
         SIGNVERDICT_BAD},
        {"attribute of 4 bytes", &c.container, [&](Bytes& f) { PutU16(f, firstAttribute + 2, 4); }, TRUE,
         L"签名长度无效", SIGNVERDICT_BAD},
        {"attribute longer than the rest", &c.container,
         [&](Bytes& f) { PutU16(f, firstAttribute + 2, 0xFFF0); }, TRUE, L"签名长度无效", SIGNVERDICT_BAD},
        {"text attribute without its 0", &c.container,
         [&](Bytes& f) {
             WORD length = static_cast<WORD>(GetU32(f, firstAttribute) >> 16);
             f[firstAttribute + length - 2] = 'x';
         },
         TRUE, L"签名格式无效", SIGNVERDICT_BAD},
    };
    for (const HostileCase& hc : cases) {
        SCOPED_TRACE(hc.name);
        Bytes file = *hc.base;
        hc.damage(file);
        ExpectCase(hc, Check(file));
    }
}

namespace {

// One seeded case: a few bytes or words changed, biased to the headers and
// the end of the file where the signatures live; sometimes a cut.
void Mutate(std::mt19937& rng, Bytes& f)
{
    auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    int changes = 1 + static_cast<int>(pick(4));
    for (int i = 0; i < changes && !f.empty(); ++i) {
        size_t size = f.size();
        size_t where;
        switch (pick(4)) {
        case 0:
        case 1:
            where = pick(size < 1024 ? size : 1024);
            break;
        case 2:
            where = size - 1 - pick(size < 2048 ? size : 2048);
            break;
        default:
            where = pick(size);
            break;
        }
        switch (pick(8)) {
        case 0:
            f.resize(where);
            break;
        case 1:
        case 2:
            PutU32(f, where & ~size_t(3), static_cast<DWORD>(rng()));
            break;
        case 3:
            PutU32(f, where & ~size_t(3), pick(2) ? 0 : 0xFFFFFFFF);
            break;
        default:
            f[where] ^= static_cast<BYTE>(1 + pick(255));
            break;
        }
    }
}

// The PE checksum written into the header, as Windows' image-help library
// computes it, so that a change is seen by the digest alone.
void FixChecksum(const std::wstring& path)
{
    DWORD header = 0, sum = 0;
    if (::MapFileAndCheckSumW(path.c_str(), &header, &sum) != CHECKSUM_SUCCESS)
        return;
    Bytes f = ReadFileBytes(path);
    PeLayout l;
    if (ReadPeLayout(f, &l)) {
        PutU32(f, l.checksumOffset, sum);
        WriteFileBytes(path, f);
    }
}

} // namespace

TEST_F(SignatureMalformed, SeededMutationsAlwaysReturnWithAReason)
{
    const int kCasesPerFile = 400;
    const wchar_t* const bases[]
        = {L"trailer_valid", L"container_attributes", L"resource_valid", L"pe64_container"};
    std::mt19937 rng(0x5EED1234);
    for (const wchar_t* base : bases) {
        Bytes original = ReadFileBytes(FixturePath(base));
        ASSERT_FALSE(original.empty()) << Narrow(base)
                                       << ": missing (a pe64_ file: no 64-bit Wine module was found at build time)";
        for (int i = 0; i < kCasesPerFile; ++i) {
            Bytes f = original;
            Mutate(rng, f);
            CheckOutcome out = Check(f);
            SCOPED_TRACE(Narrow(base) + " case " + std::to_string(i));
            if (out.ran) {
                EXPECT_GE(out.verdict, SIGNVERDICT_NONE);
                EXPECT_LE(out.verdict, SIGNVERDICT_VALID);
                EXPECT_LE(out.info.status, SIGNSTATUS_NONE);
            } else {
                EXPECT_NE(out.text, L"marker") << "no reason recorded";
                EXPECT_TRUE(out.kind == ERRTYPE_APP || out.kind == ERRTYPE_SYS);
            }
            if (HasFatalFailure() || HasFailure())
                return;
        }
    }
}

// Every byte the digest covers is covered: one changed byte anywhere but in
// the regions left out never keeps a signature valid.
TEST_F(SignatureMalformed, NoCoveredByteCanChange)
{
    struct Case {
        const wchar_t* fixture;
        bool fixChecksum; // so that the container's checksum test cannot hide the digest
    } const cases[] = {{L"trailer_valid", false}, {L"container_attributes", true}};
    std::mt19937 rng(0xC0FFEE);
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.fixture));
        Bytes original = ReadFileBytes(FixturePath(c.fixture));
        PeLayout l;
        ASSERT_TRUE(ReadPeLayout(original, &l));
        auto leftOut = [&](size_t at) {
            bool field = at >= l.checksumOffset && at < l.checksumOffset + 4;
            bool directory = at >= l.certDirOffset && at < l.certDirOffset + 8;
            // The trailer's signature (no certificate table in this file).
            bool trailerSignature = l.certTableSize == 0 && at >= original.size() - 664 + 144
                && at < original.size() - 664 + 144 + 512;
            // The container's kind and record header are not digested.
            bool entryHeader = l.certTableOffset && at >= l.certTableOffset && at < l.certTableOffset + 12;
            return field || directory || trailerSignature || entryHeader;
        };
        std::wstring path = m_temp.Path() + L"flip.dll";
        for (int i = 0; i < 300; ++i) {
            size_t at = rng() % original.size();
            if (leftOut(at))
                continue;
            Bytes f = original;
            f[at] ^= static_cast<BYTE>(1 + rng() % 255);
            ASSERT_TRUE(WriteFileBytes(path, f));
            if (c.fixChecksum)
                FixChecksum(path);
            CheckOutcome out = CheckFile(path);
            ASSERT_FALSE(m_hung);
            EXPECT_FALSE(out.ran && out.verdict == SIGNVERDICT_VALID) << "byte " << at << " is not covered";
        }
    }
}

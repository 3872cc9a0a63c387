// CheckFileSignature on files signed by the independent signer: which kind
// decides, the verdicts, and what the caller's record receives.
#include "SignFixtures.h"
#include "SuiteTest.h"
#include "atl/UniqueHandle.h"
#include "core/trust/GuardedLoad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace vntest;

namespace {

const int kNoKind = -1; // the kind is not looked at

struct VerdictCase {
    const wchar_t* fixture;
    int verdict;
    int kind;
    DWORD status;
};

void ExpectOutcome(const VerdictCase& c)
{
    std::wstring path = FixturePath(c.fixture);
    ASSERT_TRUE(FileExists(path)) << Narrow(path)
                                  << (wcsncmp(c.fixture, L"pe64_", 5) == 0
                                          ? ": no 64-bit Wine module to sign was found at build time"
                                          : "");
    CheckOutcome out = RunCheck(path);
    ASSERT_TRUE(out.ran) << Narrow(out.text);
    EXPECT_EQ(out.verdict, c.verdict);
    if (c.kind != kNoKind) {
        EXPECT_EQ(out.info.kind, c.kind);
    }
    EXPECT_EQ(out.info.status, c.status);
}

// Refused by the gate's signature step: no kind, and never loaded.
void ExpectGateRefuses(const std::wstring& path)
{
    int kind = 77;
    EXPECT_FALSE(varnolith::IsFileSignatureValid(path.c_str(), &kind));
    EXPECT_EQ(kind, -1);
    ::SetLastError(0xdeadbeef);
    HMODULE module = varnolith::GuardedLoadLibrary(path.c_str());
    EXPECT_EQ(module, nullptr);
    EXPECT_EQ(::GetModuleHandleW(path.c_str()), nullptr) << "a refused library must not be loaded";
    if (module)
        ::FreeLibrary(module);
}

// The reader refuses the file: the check cannot run, the thread's record
// says why, and the gate refuses it.
void ExpectReaderRefuses(const std::wstring& path, const wchar_t* text)
{
    CheckOutcome out = RunCheck(path);
    EXPECT_FALSE(out.ran);
    EXPECT_EQ(out.verdict, SIGNVERDICT_NONE);
    EXPECT_EQ(out.kind, ERRTYPE_APP);
    EXPECT_EQ(out.code, 1);
    EXPECT_EQ(out.text, text);
    ExpectGateRefuses(path);
}

} // namespace

TEST(SignatureVerdicts, FirstKindFoundDecides)
{
    const VerdictCase cases[] = {
        {L"plain_unsigned", SIGNVERDICT_NONE, kNoKind, SIGNSTATUS_NONE},
        {L"block_unsigned", SIGNVERDICT_BAD, SIGNKIND_RESOURCE, SIGNSTATUS_READ},
        {L"trailer_valid", SIGNVERDICT_VALID, SIGNKIND_TRAILER, SIGNSTATUS_READ},
        {L"trailer_bad", SIGNVERDICT_BAD, SIGNKIND_TRAILER, SIGNSTATUS_READ},
        // A recognised trailer wins even when it is wrong.
        {L"trailer_bad_container_valid", SIGNVERDICT_BAD, SIGNKIND_TRAILER, SIGNSTATUS_READ},
        {L"trailer_bad_resource_valid", SIGNVERDICT_BAD, SIGNKIND_TRAILER, SIGNSTATUS_READ},
        // A version without a key is no trailer at all.
        {L"trailer_version_2", SIGNVERDICT_NONE, kNoKind, SIGNSTATUS_NONE},
        {L"trailer_checksum_zero", SIGNVERDICT_VALID, SIGNKIND_TRAILER, SIGNSTATUS_READ},
        {L"trailer_before_table", SIGNVERDICT_VALID, SIGNKIND_TRAILER, SIGNSTATUS_READ},
        // Kind 1 is read but not checked, even with a wrong signature.
        {L"container_1", SIGNVERDICT_NONE, SIGNKIND_CONTAINER_1, SIGNSTATUS_READ},
        {L"container_2", SIGNVERDICT_VALID, SIGNKIND_CONTAINER_2, SIGNSTATUS_READ},
        {L"container_3", SIGNVERDICT_VALID, SIGNKIND_CONTAINER_3, SIGNSTATUS_READ},
        {L"container_bad", SIGNVERDICT_BAD, SIGNKIND_CONTAINER_2, SIGNSTATUS_READ},
        {L"container_checksum_wrong", SIGNVERDICT_BAD, SIGNKIND_CONTAINER_2, SIGNSTATUS_READ},
        {L"container_checksum_zero", SIGNVERDICT_BAD, SIGNKIND_CONTAINER_2, SIGNSTATUS_READ},
        {L"container_expired", SIGNVERDICT_EXPIRED, SIGNKIND_CONTAINER_2, SIGNSTATUS_READ},
        {L"container_expires_later", SIGNVERDICT_VALID, SIGNKIND_CONTAINER_3, SIGNSTATUS_READ},
        {L"container_attributes", SIGNVERDICT_VALID, SIGNKIND_CONTAINER_2, SIGNSTATUS_READ},
        // The first container entry decides.
        {L"container_first_bad", SIGNVERDICT_BAD, SIGNKIND_CONTAINER_2, SIGNSTATUS_READ},
        {L"container_first_good", SIGNVERDICT_VALID, SIGNKIND_CONTAINER_2, SIGNSTATUS_READ},
        {L"container_after_other_entry", SIGNVERDICT_VALID, SIGNKIND_CONTAINER_2, SIGNSTATUS_READ},
        {L"container_alignment_set", SIGNVERDICT_BAD, SIGNKIND_CONTAINER_2, SIGNSTATUS_READ},
        {L"container_over_resource", SIGNVERDICT_BAD, SIGNKIND_CONTAINER_2, SIGNSTATUS_READ},
        {L"resource_valid", SIGNVERDICT_VALID, SIGNKIND_RESOURCE, SIGNSTATUS_READ},
        {L"resource_bad", SIGNVERDICT_BAD, SIGNKIND_RESOURCE, SIGNSTATUS_READ},
        // Only a block of exactly 128 bytes counts.
        {L"resource_127", SIGNVERDICT_NONE, kNoKind, SIGNSTATUS_NONE},
        {L"resource_129", SIGNVERDICT_NONE, kNoKind, SIGNSTATUS_NONE},
        {L"resource_checksum_zero", SIGNVERDICT_VALID, SIGNKIND_RESOURCE, SIGNSTATUS_READ},
        // The driver block is left out of the digest only with its marker.
        {L"driver_trailer", SIGNVERDICT_VALID, SIGNKIND_TRAILER, SIGNSTATUS_READ},
        {L"driver_trailer_block_changed", SIGNVERDICT_VALID, SIGNKIND_TRAILER, SIGNSTATUS_READ},
        {L"no_marker_trailer_block_changed", SIGNVERDICT_BAD, SIGNKIND_TRAILER, SIGNSTATUS_READ},
        // Low-alignment images whose signatures cover every byte the loader maps.
        {L"low_align_unsigned", SIGNVERDICT_NONE, kNoKind, SIGNSTATUS_NONE},
        {L"low_align_trailer", SIGNVERDICT_VALID, SIGNKIND_TRAILER, SIGNSTATUS_READ},
        {L"low_align_container_past_image", SIGNVERDICT_VALID, SIGNKIND_CONTAINER_2, SIGNSTATUS_READ},
        {L"pe64_unsigned", SIGNVERDICT_NONE, kNoKind, SIGNSTATUS_NONE},
        {L"pe64_trailer", SIGNVERDICT_VALID, SIGNKIND_TRAILER, SIGNSTATUS_READ},
        {L"pe64_container", SIGNVERDICT_VALID, SIGNKIND_CONTAINER_3, SIGNSTATUS_READ},
        {L"pe64_container_bad", SIGNVERDICT_BAD, SIGNKIND_CONTAINER_3, SIGNSTATUS_READ},
        // Signed in place by the build after linking.
        {L"SignedBy_trailer", SIGNVERDICT_VALID, SIGNKIND_TRAILER, SIGNSTATUS_READ},
        {L"SignedBy_container", SIGNVERDICT_VALID, SIGNKIND_CONTAINER_3, SIGNSTATUS_READ},
        {L"SignedBy_resource", SIGNVERDICT_VALID, SIGNKIND_RESOURCE, SIGNSTATUS_READ},
    };
    for (const VerdictCase& c : cases) {
        SCOPED_TRACE(Narrow(c.fixture));
        ExpectOutcome(c);
    }
}

TEST(SignatureRecord, ContainerAttributesComeBackFromTheBuffer)
{
    CheckOutcome out = RunCheck(FixturePath(L"container_attributes"));
    ASSERT_TRUE(out.ran);
    ASSERT_EQ(out.verdict, SIGNVERDICT_VALID);
    const wchar_t* const want[] = {L"Corvane", L"清理", L"x", L""};
    const BYTE* begin = out.buffer.data();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 4);
        ASSERT_NE(out.info.texts[i], nullptr);
        auto p = reinterpret_cast<const BYTE*>(out.info.texts[i]);
        EXPECT_TRUE(p >= begin && p < begin + out.info.size) << "points into the caller's buffer";
        EXPECT_STREQ(out.info.texts[i], want[i]);
    }
    EXPECT_EQ(out.info.value, 0x1122334455667788ULL);
    FILETIME now;
    ::GetSystemTimeAsFileTime(&now);
    EXPECT_GT(out.info.expiry, (static_cast<ULONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime);
    // The entry and its alignment bytes up to a multiple of 8.
    EXPECT_EQ(out.info.size % 8, 0u);
    EXPECT_EQ((GetU32(out.buffer, 0) + 7) & ~7u, out.info.size);
}

TEST(SignatureRecord, AbsentAttributesAreNullAndZero)
{
    CheckOutcome out = RunCheck(FixturePath(L"container_2"));
    ASSERT_TRUE(out.ran);
    for (const wchar_t* text : out.info.texts)
        EXPECT_EQ(text, nullptr);
    EXPECT_EQ(out.info.value, 0u);
    EXPECT_EQ(out.info.expiry, 0u);
}

TEST(SignatureRecord, SmallBufferGivesTheSizeNeeded)
{
    CheckOutcome whole = RunCheck(FixturePath(L"container_2"));
    ASSERT_TRUE(whole.ran);
    DWORD entry = GetU32(whole.buffer, 0);

    CheckOutcome out = RunCheck(FixturePath(L"container_2"), entry - 1);
    EXPECT_FALSE(out.ran);
    EXPECT_EQ(out.info.status, SIGNSTATUS_SMALL_BUFFER);
    EXPECT_EQ(out.info.size, entry);
    EXPECT_EQ(out.code, 5);
    EXPECT_EQ(out.text, L"缓冲区不足");

    CheckOutcome exact = RunCheck(FixturePath(L"container_2"), entry);
    EXPECT_TRUE(exact.ran);
    EXPECT_EQ(exact.verdict, SIGNVERDICT_VALID);
}

TEST(SignatureRecord, NoBufferGivesStatus3)
{
    SignatureInfo info = {};
    int verdict = -1;
    EXPECT_FALSE(CheckFileSignature(FixturePath(L"container_2").c_str(), &info, &verdict));
    EXPECT_EQ(info.status, SIGNSTATUS_NO_BUFFER);

    BYTE byte = 0;
    info = {};
    info.buffer = &byte;
    EXPECT_FALSE(CheckFileSignature(FixturePath(L"container_2").c_str(), &info, &verdict));
    EXPECT_EQ(info.status, SIGNSTATUS_NO_BUFFER);
}

TEST(SignatureRecord, WorksWithoutRecordOrVerdict)
{
    int verdict = -1;
    EXPECT_TRUE(CheckFileSignature(FixturePath(L"container_2").c_str(), nullptr, &verdict));
    EXPECT_EQ(verdict, SIGNVERDICT_VALID);

    // Without a verdict a container is found and read, not verified.
    CheckOutcome found = RunCheck(FixturePath(L"container_bad"));
    SignatureInfo info = {};
    std::vector<BYTE> buffer(SIGNATURE_DEFAULT_BUFFER);
    info.buffer = buffer.data();
    info.bufferSize = static_cast<DWORD>(buffer.size());
    EXPECT_TRUE(CheckFileSignature(FixturePath(L"container_bad").c_str(), &info, nullptr));
    EXPECT_EQ(info.status, SIGNSTATUS_READ);
    EXPECT_EQ(info.kind, SIGNKIND_CONTAINER_2);
    EXPECT_EQ(info.size, found.info.size);
}

TEST(SignatureRecord, FileThatCannotBeOpened)
{
    CheckOutcome out = RunCheck(SuiteDir() + L"SignFixtures\\no such file.dll");
    EXPECT_FALSE(out.ran);
    EXPECT_EQ(out.info.status, SIGNSTATUS_NONE);
    EXPECT_EQ(out.kind, ERRTYPE_SYS);
    EXPECT_EQ(out.code, static_cast<int>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(out.text.rfind(L"CreateFile()失败--", 0), 0u) << Narrow(out.text);

    // Read sharing only: a file open for writing elsewhere cannot be checked.
    TempFolder temp;
    std::wstring path = temp.Path() + L"busy.dll";
    ASSERT_TRUE(WriteFileBytes(path, ReadFileBytes(FixturePath(L"container_2"))));
    atl::UniqueFile writer(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                         nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(writer);
    out = RunCheck(path);
    EXPECT_FALSE(out.ran);
    EXPECT_EQ(out.code, static_cast<int>(ERROR_SHARING_VIOLATION));
}

TEST(SignatureRecord, NonPeFileIsRefused)
{
    TempFolder temp;
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        const wchar_t* text;
    } cases[] = {
        {"text", std::vector<BYTE>(4096, 'a'), L"不是一个有效的PE文件"},
        {"MZ without PE",
         [] {
             std::vector<BYTE> b(4096, 0);
             b[0] = 'M', b[1] = 'Z', b[0x3C] = 0x80;
             b[0x80] = 'N', b[0x81] = 'E';
             return b;
         }(),
         L"不是一个有效的PE文件"},
        {"empty", {}, L"文件缺失"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring path = temp.Path() + L"file.bin";
        ASSERT_TRUE(WriteFileBytes(path, c.bytes));
        CheckOutcome out = RunCheck(path);
        EXPECT_FALSE(out.ran);
        EXPECT_EQ(out.kind, ERRTYPE_APP);
        EXPECT_EQ(out.code, 1);
        EXPECT_EQ(out.text, c.text);
    }
}

TEST(SignatureRecord, RecordIsRewrittenOnEveryCall)
{
    CheckOutcome out;
    out.buffer.assign(SIGNATURE_DEFAULT_BUFFER, 0);
    SignatureInfo& info = out.info;
    info.buffer = out.buffer.data();
    info.bufferSize = SIGNATURE_DEFAULT_BUFFER;
    int verdict = -1;
    ASSERT_TRUE(CheckFileSignature(FixturePath(L"container_attributes").c_str(), &info, &verdict));
    ASSERT_NE(info.texts[0], nullptr);
    // The next file has no container: what the last one left is gone.
    ASSERT_TRUE(CheckFileSignature(FixturePath(L"plain_unsigned").c_str(), &info, &verdict));
    EXPECT_EQ(verdict, SIGNVERDICT_NONE);
    EXPECT_EQ(info.status, SIGNSTATUS_NONE);
    EXPECT_EQ(info.size, 0u);
    for (const wchar_t* text : info.texts)
        EXPECT_EQ(text, nullptr);
    EXPECT_EQ(info.value, 0u);
    EXPECT_EQ(info.expiry, 0u);
}

// Certificate tables where a signed file never has one: each container digest
// still matches, so only the table's place keeps the files out.
TEST(SignaturePlacement, TableOnlyAfterEverythingTheLoaderMaps)
{
    const wchar_t* const fixtures[] = {
        L"table_overlays_code",     // genuine container, then an entry laid over the sections
        L"table_in_headers",        // in the header padding, before every section
        L"table_over_last_section", // over the end of the last section, ending the file
        L"table_before_section",    // the last section's bytes follow it
        L"table_before_overlay",    // other bytes follow it
    };
    for (const wchar_t* fixture : fixtures) {
        SCOPED_TRACE(Narrow(fixture));
        std::wstring path = FixturePath(fixture);
        ASSERT_TRUE(FileExists(path)) << Narrow(path);
        ExpectReaderRefuses(path, L"Certificate Table位置无效");
    }
}

// The rewritten file really is the signed one with other code: its first
// entry is the genuine container, and what the loader maps answers 666.
TEST(SignaturePlacement, OverlaidFileCarriesTheGenuineContainerAndOtherCode)
{
    std::vector<BYTE> genuine = ReadFileBytes(FixturePath(L"container_2"));
    std::vector<BYTE> overlaid = ReadFileBytes(FixturePath(L"table_overlays_code"));
    PeLayout g, o;
    ASSERT_TRUE(ReadPeLayout(genuine, &g));
    ASSERT_TRUE(ReadPeLayout(overlaid, &o));
    DWORD entry = (GetU32(genuine, g.certTableOffset) + 7) & ~7u;
    ASSERT_LE(o.certTableOffset + entry, overlaid.size());
    EXPECT_LT(o.certTableOffset, g.sectionTable + 40u * g.sections + 8) << "right after the section table";
    EXPECT_TRUE(std::equal(genuine.begin() + g.certTableOffset, genuine.begin() + g.certTableOffset + entry,
                           overlaid.begin() + o.certTableOffset));

    // Loaded the plain way, without the gate, so the tests see what it would run.
    struct Case {
        const wchar_t* fixture;
        int answer;
    } const cases[] = {{L"container_2", 42}, {L"table_overlays_code", 666}};
    TempFolder temp;
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.fixture));
        std::wstring path = temp.Path() + c.fixture + L".dll";
        ASSERT_TRUE(WriteFileBytes(path, ReadFileBytes(FixturePath(c.fixture))));
        LoadedModule module(path);
        ASSERT_TRUE(module) << module.LoadError();
        auto answer = module.Export<int (*)()>("SignSampleAnswer");
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer(), c.answer);
    }
}


// A low-alignment image is mapped from its file as it stands, whole pages up
// to SizeOfImage: a certificate table that starts there is part of the
// signed image without being signed. Each of these signatures verifies.
TEST(SignaturePlacement, LowAlignmentTableInsideTheMappedPagesIsBad)
{
    struct Case {
        const wchar_t* fixture;
        int kind;
    } const cases[] = {
        {L"low_align_container", SIGNKIND_CONTAINER_2},     // the signer's own table, ending the file
        {L"low_align_extra_entry", SIGNKIND_CONTAINER_2},   // and a second entry after it
        {L"low_align_trailer_table", SIGNKIND_TRAILER},     // the trailer's table after it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.fixture));
        std::wstring path = FixturePath(c.fixture);
        ASSERT_TRUE(FileExists(path)) << Narrow(path);
        std::vector<BYTE> file = ReadFileBytes(path);
        PeLayout l;
        ASSERT_TRUE(ReadPeLayout(file, &l));
        EXPECT_LT(GetU32(file, l.optional + 32), 4096u) << "section alignment";
        EXPECT_EQ(GetU32(file, l.optional + 32), GetU32(file, l.optional + 36)) << "= file alignment";
        EXPECT_EQ(l.certTableOffset + l.certTableSize, file.size());

        CheckOutcome out = RunCheck(path);
        EXPECT_TRUE(out.ran) << Narrow(out.text);
        EXPECT_EQ(out.verdict, SIGNVERDICT_BAD);
        EXPECT_EQ(out.info.kind, c.kind);
        EXPECT_EQ(out.info.status, SIGNSTATUS_READ);
        EXPECT_EQ(out.kind, ERRTYPE_APP);
        EXPECT_EQ(out.code, 1);
        EXPECT_EQ(out.text, L"Certificate Table位于映像之内");
        ExpectGateRefuses(path);
    }
}

// What the refusal keeps out: loaded the plain way, without the gate, every
// byte of each table (which no digest covers) is a byte of the image, in
// pages the loader made executable.
TEST(SignaturePlacement, LowAlignmentLoaderMapsTheTable)
{
    const wchar_t* const fixtures[] = {L"low_align_container", L"low_align_extra_entry", L"low_align_trailer_table"};
    TempFolder temp;
    for (const wchar_t* fixture : fixtures) {
        SCOPED_TRACE(Narrow(fixture));
        std::vector<BYTE> file = ReadFileBytes(FixturePath(fixture));
        PeLayout l;
        ASSERT_TRUE(ReadPeLayout(file, &l));
        ASSERT_NE(l.certTableSize, 0u);
        std::wstring path = temp.Path() + fixture + L".dll";
        ASSERT_TRUE(WriteFileBytes(path, file));
        LoadedModule module(path);
        ASSERT_TRUE(module) << module.LoadError();
        auto answer = module.Export<int (*)()>("SignSampleAnswer");
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer(), 42);
        const BYTE* base = reinterpret_cast<const BYTE*>(module.Get());
        for (DWORD at = l.certTableOffset; at < l.certTableOffset + l.certTableSize; at += 256) {
            MEMORY_BASIC_INFORMATION mapped = {};
            ASSERT_NE(::VirtualQuery(base + at, &mapped, sizeof(mapped)), 0u);
            ASSERT_EQ(mapped.State, static_cast<DWORD>(MEM_COMMIT)) << at;
            EXPECT_NE(mapped.Protect & (PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY), 0u)
                << at;
        }
        EXPECT_TRUE(std::equal(file.begin() + l.certTableOffset, file.end(), base + l.certTableOffset));
    }
}

// A directory with an offset or a size of 0, but not both, is no layout a
// signed file has: the reader refuses it. dir_offset_zero is trailer_before_table
// with the table's offset taken away after signing; its trailer still verifies.
TEST(SignaturePlacement, HalfACertificateDirectoryIsMalformed)
{
    std::wstring path = FixturePath(L"dir_offset_zero");
    ASSERT_TRUE(FileExists(path)) << Narrow(path);
    std::vector<BYTE> file = ReadFileBytes(path);
    PeLayout l;
    ASSERT_TRUE(ReadPeLayout(file, &l));
    EXPECT_EQ(l.certTableOffset, 0u);
    EXPECT_NE(l.certTableSize, 0u);
    ExpectReaderRefuses(path, L"Certificate Table目录无效");

    // With the offset back in its place the same file is the genuine one.
    PutU32(file, l.certDirOffset, static_cast<DWORD>(file.size() - l.certTableSize));
    TempFolder temp;
    std::wstring restored = temp.Path() + L"restored.dll";
    ASSERT_TRUE(WriteFileBytes(restored, file));
    CheckOutcome genuine = RunCheck(restored);
    EXPECT_TRUE(genuine.ran) << Narrow(genuine.text);
    EXPECT_EQ(genuine.verdict, SIGNVERDICT_VALID);
    EXPECT_EQ(genuine.info.kind, SIGNKIND_TRAILER);
}

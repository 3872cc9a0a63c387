// CheckFileSignature: the trailer, then the first container entry, then the
// resource block; the first kind found decides.
#include "core/sign/ZrCheckCertificate.h"

#include "VarnolithSignKeys.h"
#include "atl/UniqueHandle.h"
#include "core/sign/ZrBytes.h"
#include "core/sign/ZrErrObj.h"
#include "core/sign/ZrImageHlp.h"
#include "core/sign/ZrSignContainer.h"
#include "core/sign/ZrSignDigest.h"
#include "core/sign/ZrSignKeys.h"

#include <cstring>

namespace {

const DWORD kTrailerVersionOffset = 132;
const DWORD kTrailerSignatureOffset = 144;
const DWORD kTrailerSignatureSize = 512;
const DWORD kTrailerTailOffset = 660;
const WORD kTrailerVersion = 1; // the one row of the trailer key table

// What the trailer key opens: a DigestInfo head, then the SHA-256 value.
const BYTE kTrailerDigestPrefix[]
    = {0x30, 0x2D, 0x30, 0x09, 0x06, 0x05, 0x2B, 0x0E, 0x03, 0x02, 0x1A, 0x05, 0x00, 0x04, 0x20};

// The results written back into the caller's record on every return.
struct CheckResults {
    DWORD status = SIGNSTATUS_NONE;
    int kind = SIGNKIND_CONTAINER_1;
    const wchar_t* texts[4] = {};
    ULONGLONG value = 0;
    ULONGLONG expiry = 0;
};

class ResultsWriter {
public:
    explicit ResultsWriter(SignatureInfo* info) : m_info(info) {}
    ~ResultsWriter()
    {
        if (!m_info)
            return;
        m_info->status = results.status;
        m_info->kind = results.kind;
        memcpy(m_info->texts, results.texts, sizeof(m_info->texts));
        m_info->value = results.value;
        m_info->expiry = results.expiry;
    }
    ResultsWriter(const ResultsWriter&) = delete;
    ResultsWriter& operator=(const ResultsWriter&) = delete;

    CheckResults results;

private:
    SignatureInfo* m_info;
};

struct HeapBlockTraits {
    using Type = BYTE*;
    static Type Empty() { return nullptr; }
    static void Close(Type p) { ::HeapFree(::GetProcessHeap(), 0, p); }
};
using UniqueHeapBlock = atl::UniqueHandle<HeapBlockTraits>;

bool TrailerRecognised(const BYTE (&trailer)[IMAGEHLP_TRAILER_SIZE])
{
    return ReadDword(trailer) == signkeys::kTrailerHeadTag
        && ReadDword(trailer + kTrailerTailOffset) == signkeys::kTrailerTailTag
        && ReadWord(trailer + kTrailerVersionOffset) == kTrailerVersion;
}

bool Opens(SignKey key, const BYTE* signature, size_t length, const BYTE* expected, size_t expectedLength,
           const BYTE* expectedTail = nullptr, size_t tailLength = 0)
{
    BYTE opened[SIGNKEY_MAX_BYTES];
    size_t openedLength = 0;
    if (!OpenSignature(key, signature, length, opened, &openedLength))
        return false;
    return openedLength == expectedLength + tailLength && memcmp(opened, expected, expectedLength) == 0
        && (tailLength == 0 || memcmp(opened + expectedLength, expectedTail, tailLength) == 0);
}

BOOL TrailerVerdict(ImageHlpContext* context, const BYTE (&trailer)[IMAGEHLP_TRAILER_SIZE], ULONGLONG at,
                    int* verdict)
{
    context->info.trailerSigOffset = at + kTrailerSignatureOffset;
    context->info.trailerSigLength = kTrailerSignatureSize;
    context->info.trailerEnd = at + IMAGEHLP_TRAILER_SIZE;
    BYTE digest[SIGNDIGEST_SHA256_SIZE];
    if (!DigestTrailer(context, digest))
        return FALSE;
    bool valid = Opens(SignKey::Trailer, trailer + kTrailerSignatureOffset, kTrailerSignatureSize,
                       kTrailerDigestPrefix, sizeof(kTrailerDigestPrefix), digest, sizeof(digest));
    *verdict = valid ? SIGNVERDICT_VALID : SIGNVERDICT_BAD;
    return TRUE;
}

BOOL ResourceVerdict(ImageHlpContext* context, int* verdict)
{
    BYTE digest[SIGNDIGEST_MD5_SIZE];
    if (!DigestResourceBlock(context, digest))
        return FALSE;
    bool valid = Opens(SignKey::Resource, context->info.resourceBlock, IMAGEHLP_RESOURCE_BLOCK_SIZE, digest,
                       sizeof(digest));
    *verdict = valid ? SIGNVERDICT_VALID : SIGNVERDICT_BAD;
    return TRUE;
}

ULONGLONG Now()
{
    FILETIME now;
    ::GetSystemTimeAsFileTime(&now);
    return (static_cast<ULONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}

// A parsed container of kind 2 or 3: the header checksum must match, the
// signature must open to the digest, then the expiry decides. The verdict
// stays bad unless all of that holds.
BOOL ContainerVerdict(ImageHlpContext* context, const SignContainer& container, int* verdict)
{
    BYTE digest[SIGNDIGEST_MD5_SIZE];
    DWORD checksum = 0;
    if (!DigestContainer(context, container.attributes, container.attributesLength, digest, &checksum))
        return FALSE;
    if (checksum != context->info.headerChecksum)
        return TRUE;
    if (!Opens(SignKey::Container, container.signature, container.signatureLength, digest, sizeof(digest)))
        return TRUE;
    *verdict = container.expiry && container.expiry < Now() ? SIGNVERDICT_EXPIRED : SIGNVERDICT_VALID;
    return TRUE;
}

// Neither signature covers the certificate table. In an image the loader
// maps as its file stands, a table inside the mapped pages would become part
// of the signed image unchecked: such a file is judged bad.
bool TableIsMapped(const ImageHlpContext* context)
{
    if (!ImageHlpTableIsMapped(context))
        return false;
    ZR_APP_ERROR(1, L"Certificate Table位于映像之内");
    return true;
}

// The first certificate-table entry of type 0xF000, if any.
BOOL FindFirstContainer(ImageHlpContext* context, bool* found, DWORD* index)
{
    *found = false;
    WORD indices[IMAGEHLP_MAX_CERTIFICATES];
    DWORD count = 0;
    if (!ImageHlpListCertificates(context, indices, &count))
        return FALSE;
    for (DWORD i = 0; i < count; ++i) {
        ImageHlpCertHeader header;
        if (!ImageHlpReadCertificateHeader(indices[i], context, &header))
            return FALSE;
        if (header.type == SIGNCONTAINER_CERT_TYPE) {
            *found = true;
            *index = indices[i];
            return TRUE;
        }
    }
    return TRUE;
}

BOOL Check(const wchar_t* path, SignatureInfo* info, int* verdict, CheckResults& results)
{
    int ignored = SIGNVERDICT_NONE;
    int& judged = verdict ? *verdict : ignored;
    judged = SIGNVERDICT_NONE;

    atl::UniqueFile file(::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) {
        ZR_SYS_ERROR(L"CreateFile()失败");
        return FALSE;
    }

    UniqueHeapBlock ownBuffer;
    BYTE* buffer;
    DWORD bufferSize;
    if (info) {
        info->size = 0;
        if (!info->buffer || !info->bufferSize) {
            results.status = SIGNSTATUS_NO_BUFFER;
            return FALSE;
        }
        buffer = info->buffer;
        bufferSize = info->bufferSize;
    } else {
        ownBuffer.reset(static_cast<BYTE*>(::HeapAlloc(::GetProcessHeap(), 0, SIGNATURE_DEFAULT_BUFFER)));
        if (!ownBuffer) {
            ZR_OUT_OF_MEMORY();
            return FALSE;
        }
        buffer = ownBuffer.get();
        bufferSize = SIGNATURE_DEFAULT_BUFFER;
    }

    UniqueImageHlpContext context(ImageHlpOpen(file.get()));
    if (!context)
        return FALSE;

    BYTE trailer[IMAGEHLP_TRAILER_SIZE];
    BOOL hasTrailer = FALSE;
    ULONGLONG trailerOffset = 0;
    if (!ImageHlpReadTrailer(context.get(), trailer, &hasTrailer, &trailerOffset))
        return FALSE;
    if (hasTrailer && TrailerRecognised(trailer)) {
        if (TableIsMapped(context.get()))
            judged = SIGNVERDICT_BAD;
        else if (!TrailerVerdict(context.get(), trailer, trailerOffset, &judged))
            return FALSE;
        results.kind = SIGNKIND_TRAILER;
        results.status = SIGNSTATUS_READ;
        return TRUE;
    }

    bool hasContainer = false;
    DWORD index = 0;
    if (!FindFirstContainer(context.get(), &hasContainer, &index))
        return FALSE;
    if (!hasContainer) {
        if (!context->info.resourceDirOffset)
            return TRUE;
        if (!ResourceVerdict(context.get(), &judged))
            return FALSE;
        results.kind = SIGNKIND_RESOURCE;
        results.status = SIGNSTATUS_READ;
        return TRUE;
    }

    DWORD size = bufferSize;
    if (!ImageHlpReadCertificate(index, context.get(), buffer, &size)) {
        if (size > bufferSize) {
            results.status = SIGNSTATUS_SMALL_BUFFER;
            if (info)
                info->size = size;
        }
        return FALSE;
    }
    judged = SIGNVERDICT_BAD;
    DWORD entryLength = size - context->alignmentCount;
    SignContainer container;
    if (!ParseSignContainer(buffer, entryLength, &container))
        return TRUE;
    results.status = SIGNSTATUS_READ;
    results.kind = SIGNKIND_CONTAINER_1 + (container.kind - 1);
    memcpy(results.texts, container.texts, sizeof(results.texts));
    results.value = container.value;
    results.expiry = container.expiry;
    if (info)
        info->size = size;

    if (!verdict || TableIsMapped(context.get()) || !ImageHlpAlignmentIsZero(context.get()))
        return TRUE;
    if (container.kind == 1) {
        judged = SIGNVERDICT_NONE; // kind 1 is not checked
        return TRUE;
    }
    return ContainerVerdict(context.get(), container, &judged);
}

} // namespace

BOOL CheckFileSignature(const wchar_t* path, SignatureInfo* info, int* verdict)
{
    ResultsWriter writer(info);
    if (info)
        info->status = SIGNSTATUS_NONE;
    return Check(path, info, verdict, writer.results);
}

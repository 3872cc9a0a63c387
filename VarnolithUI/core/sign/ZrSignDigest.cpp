#include "core/sign/ZrSignDigest.h"

#include "core/sign/SslHandles.h"
#include "core/sign/ZrErrObj.h"
#include "core/sign/ZrSignContainer.h"

#include <algorithm>

namespace {

const DWORD kChecksumFieldSize = 4;
const DWORD kDirectoryEntrySize = 8;

// Checksum field and certificate directory entry, in front of every plan.
// Up to 256 container entries, a driver block, a signature and the end.
const DWORD kMaxRegions = 2 + IMAGEHLP_MAX_CERTIFICATES + 3;

class RegionPlan {
public:
    void Add(ULONGLONG offset, DWORD length, BOOL feedZeros, BOOL outOfChecksum)
    {
        if (m_count < kMaxRegions)
            m_regions[m_count++] = {offset, length, feedZeros, outOfChecksum};
    }
    void End(ULONGLONG offset) { Add(offset, 0, FALSE, TRUE); }
    // File order; an end at the same offset as a region comes first.
    void Sort()
    {
        std::stable_sort(m_regions, m_regions + m_count, [](const ImageRegion& a, const ImageRegion& b) {
            if (a.offset != b.offset)
                return a.offset < b.offset;
            return a.length == 0 && b.length != 0;
        });
    }
    const ImageRegion* Regions() const { return m_regions; }
    DWORD Count() const { return m_count; }

private:
    ImageRegion m_regions[kMaxRegions];
    DWORD m_count = 0;
};

BOOL DigestFeed(void* state, const BYTE* data, DWORD size)
{
    return EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(state), data, size) == 1;
}

BOOL Digest(ImageHlpContext* context, RegionPlan& plan, const EVP_MD* type, const BYTE* tail,
            DWORD tailLength, BYTE* digest, ImageHlpChecksumState* checksum)
{
    UniqueDigestContext md(EVP_MD_CTX_new());
    if (!md || EVP_DigestInit_ex(md.get(), type, nullptr) != 1) {
        ZR_OUT_OF_MEMORY();
        return FALSE;
    }
    plan.Sort();
    if (!ImageHlpDigestRegions(context, plan.Regions(), plan.Count(), DigestFeed, md.get(),
                               checksum ? ImageHlpChecksum : nullptr, checksum))
        return FALSE;
    unsigned int size = 0;
    if ((tailLength && EVP_DigestUpdate(md.get(), tail, tailLength) != 1)
        || EVP_DigestFinal_ex(md.get(), digest, &size) != 1) {
        ZR_APP_ERROR(17, L"签名计算被终止");
        return FALSE;
    }
    return TRUE;
}

} // namespace

BOOL DigestTrailer(ImageHlpContext* context, BYTE (&digest)[SIGNDIGEST_SHA256_SIZE])
{
    const ImageHlpInfo& info = context->info;
    RegionPlan plan;
    plan.Add(info.checksumOffset, kChecksumFieldSize, TRUE, TRUE);
    plan.Add(info.certDirOffset, kDirectoryEntrySize, TRUE, TRUE);
    if (!info.isPe32Plus && info.isNative && info.hasInitSection && info.driverBlockOffset)
        plan.Add(info.driverBlockOffset, IMAGEHLP_DRIVER_BLOCK_SIZE, TRUE, TRUE);
    plan.Add(info.trailerSigOffset, info.trailerSigLength, TRUE, TRUE);
    plan.End(info.trailerEnd);
    return Digest(context, plan, EVP_sha256(), nullptr, 0, digest, nullptr);
}

BOOL DigestContainer(ImageHlpContext* context, const BYTE* attributes, DWORD attributesLength,
                     BYTE (&digest)[SIGNDIGEST_MD5_SIZE], DWORD* checksum)
{
    const ImageHlpInfo& info = context->info;
    RegionPlan plan;
    plan.Add(info.checksumOffset, kChecksumFieldSize, FALSE, TRUE);
    plan.Add(info.certDirOffset, kDirectoryEntrySize, FALSE, FALSE);
    for (DWORD i = 0; i < context->certCount; ++i) {
        const ImageHlpCertRecord& record = context->certs[i];
        if (record.type != SIGNCONTAINER_CERT_TYPE)
            continue;
        ULONGLONG rounded = (static_cast<ULONGLONG>(record.length) + 7) & ~7ULL;
        plan.Add(static_cast<ULONGLONG>(info.certTableOffset) + record.offset, static_cast<DWORD>(rounded),
                 FALSE, FALSE);
    }
    ImageHlpChecksumState sum = {};
    if (!Digest(context, plan, EVP_md5(), attributes, attributesLength, digest, &sum))
        return FALSE;
    *checksum = ImageHlpChecksumValue(&sum, context->fileSize);
    return TRUE;
}

BOOL DigestResourceBlock(ImageHlpContext* context, BYTE (&digest)[SIGNDIGEST_MD5_SIZE])
{
    const ImageHlpInfo& info = context->info;
    RegionPlan plan;
    plan.Add(info.checksumOffset, kChecksumFieldSize, TRUE, TRUE);
    plan.Add(info.certDirOffset, kDirectoryEntrySize, TRUE, TRUE);
    plan.End(info.resourceDirOffset);
    return Digest(context, plan, EVP_md5(), nullptr, 0, digest, nullptr);
}

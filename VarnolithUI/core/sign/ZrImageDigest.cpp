// Digest walks of the PE reader: the file fed once, in file order, to a
// digest and the PE checksum, with chosen regions zeroed or left out.
#include "core/sign/ZrBytes.h"
#include "core/sign/ZrErrObj.h"
#include "core/sign/ZrImageHlp.h"
#include "core/sign/ZrImageRead.h"

#include <cstring>

namespace {

BOOL Stopped()
{
    ZR_APP_ERROR(17, L"签名计算被终止");
    return FALSE;
}

// [from, to) in pieces of the work buffer, to the digest and the checksum.
BOOL FeedRange(ImageHlpContext* context, ULONGLONG from, ULONGLONG to, ImageHlpFeed digest, void* digestState,
               ImageHlpFeed checksum, void* checksumState)
{
    while (from < to) {
        ULONGLONG rest = to - from;
        DWORD piece = rest < IMAGEHLP_BUFFER_SIZE ? static_cast<DWORD>(rest) : IMAGEHLP_BUFFER_SIZE;
        if (!ImageReadAt(context, from, context->buffer, piece))
            return FALSE;
        if (digest && !digest(digestState, context->buffer, piece))
            return Stopped();
        if (checksum && !checksum(checksumState, context->buffer, piece))
            return Stopped();
        from += piece;
    }
    return TRUE;
}

ULONGLONG FoldTo32(ULONGLONG sum)
{
    // 2^32 is 1 modulo 0xFFFF, so folding keeps the end-around-carry sum.
    return (sum & 0xFFFFFFFFULL) + (sum >> 32);
}

} // namespace

BOOL ImageHlpDigestRegions(ImageHlpContext* context, const ImageRegion* regions, DWORD count,
                           ImageHlpFeed digest, void* digestState, ImageHlpFeed checksum, void* checksumState)
{
    ULONGLONG position = 0;
    for (DWORD i = 0; i < count; ++i) {
        const ImageRegion& region = regions[i];
        // Regions that overlap what was already fed lose the overlap, so
        // the walk never goes back.
        ULONGLONG start = region.offset > position ? region.offset : position;
        ULONGLONG end = region.offset + region.length;
        if (!FeedRange(context, position, start, digest, digestState, checksum, checksumState))
            return FALSE;
        position = start;
        if (region.length == 0)
            return TRUE;
        if (end <= start)
            continue;
        if (region.feedZeros && region.length > IMAGEHLP_BUFFER_SIZE) {
            ZR_APP_ERROR(8, L"跳过块的长度超过缓冲区大小");
            return FALSE;
        }
        if (!region.outOfChecksum && checksum
            && !FeedRange(context, start, end, nullptr, nullptr, checksum, checksumState))
            return FALSE;
        if (region.feedZeros && digest) {
            DWORD zeros = static_cast<DWORD>(end - start);
            memset(context->buffer, 0, zeros);
            if (!digest(digestState, context->buffer, zeros))
                return Stopped();
        }
        position = end;
    }
    return FeedRange(context, position, context->fileSize, digest, digestState, checksum, checksumState);
}

BOOL ImageHlpChecksum(void* state, const BYTE* data, DWORD size)
{
    auto s = static_cast<ImageHlpChecksumState*>(state);
    if (size && s->hasOddByte) {
        s->sum += s->oddByte | (static_cast<DWORD>(data[0]) << 8);
        s->hasOddByte = FALSE;
        ++data;
        --size;
    }
    // Two 16-bit words at a time: a 32-bit word is hi * 2^16 + lo, which is
    // hi + lo modulo 0xFFFF.
    ULONGLONG sum = s->sum;
    DWORD words = size / 4;
    for (DWORD i = 0; i < words; ++i)
        sum += ReadDword(data + 4 * i);
    data += 4 * words;
    size -= 4 * words;
    if (size >= 2) {
        sum += data[0] | (static_cast<DWORD>(data[1]) << 8);
        data += 2;
        size -= 2;
    }
    if (size) {
        s->oddByte = data[0];
        s->hasOddByte = TRUE;
    }
    s->sum = FoldTo32(sum);
    return TRUE;
}

DWORD ImageHlpChecksumValue(const ImageHlpChecksumState* state, ULONGLONG fileSize)
{
    ULONGLONG sum = state->sum;
    if (state->hasOddByte)
        sum += state->oddByte;
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<DWORD>(sum + fileSize);
}

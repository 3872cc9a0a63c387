#pragma once
// Reads what the embedded-signature check needs from a PE file (32- or
// 64-bit image) through an open file handle: headers, certificate table,
// the 128-byte resource signature block, the trailer, and chosen parts of the
// file fed to a digest and the PE checksum. It never maps the file and never
// reads outside it. Every failure is left in the thread's error record.
#include <windows.h>

#include <memory>

inline constexpr DWORD IMAGEHLP_MAX_CERTIFICATES = 256;
inline constexpr DWORD IMAGEHLP_BUFFER_SIZE = 32768; // digest pieces and zeroed regions
inline constexpr DWORD IMAGEHLP_WINDOW_SIZE = 16384; // header reads
inline constexpr DWORD IMAGEHLP_MAX_SECTIONS = 819;  // a section table fits the buffer
inline constexpr DWORD IMAGEHLP_MAX_RESOURCE_ENTRIES = 4096;
inline constexpr DWORD IMAGEHLP_RESOURCE_BLOCK_ID = 864;
inline constexpr DWORD IMAGEHLP_RESOURCE_BLOCK_SIZE = 128;
inline constexpr DWORD IMAGEHLP_TRAILER_SIZE = 664;
inline constexpr DWORD IMAGEHLP_DRIVER_BLOCK_OFFSET = 128;
inline constexpr DWORD IMAGEHLP_DRIVER_BLOCK_SIZE = 144;
// The loader reads headers and sections in whole sectors of this size, or of
// the file alignment when that is larger.
inline constexpr DWORD IMAGEHLP_LOADER_SECTOR = 512;
// An image whose section alignment is below the page size is mapped as the
// file stands, whole pages of it up to SizeOfImage.
inline constexpr DWORD IMAGEHLP_PAGE_SIZE = 4096;

struct ImageHlpInfo {
    DWORD checksumOffset;    // file offset of the optional header's checksum
    DWORD certDirOffset;     // file offset of the certificate-table directory entry
    DWORD certDirSizeOffset; // certDirOffset + 4
    DWORD certTableOffset;   // a file offset, not an RVA
    DWORD certTableSize;
    DWORD headerChecksum;
    DWORD resourceDirOffset; // set only when the resource block was found
    BYTE resourceBlock[IMAGEHLP_RESOURCE_BLOCK_SIZE];
    BOOL isPe32Plus;
    BOOL isNative;
    BOOL hasInitSection;
    DWORD driverBlockOffset;    // 128 when the driver-block marker is there, else 0
    ULONGLONG trailerSigOffset; // set by the check once it recognised a trailer
    DWORD trailerSigLength;
    ULONGLONG trailerEnd;
    DWORD headersEnd; // end of the section table when read, else of the optional header
};

struct ImageHlpCertRecord {
    DWORD offset; // within the certificate table
    DWORD length; // from the entry's header
    WORD type;
    WORD index; // position in the table, from 0
};

struct ImageHlpCertHeader {
    DWORD length;
    WORD revision;
    WORD type;
};

// Running PE checksum: 16-bit words with end-around carry.
struct ImageHlpChecksumState {
    ULONGLONG sum;
    BYTE oddByte;
    BOOL hasOddByte;
};

struct ImageHlpContext {
    HANDLE file; // owned by the caller
    ImageHlpInfo info;
    ImageHlpCertRecord certs[IMAGEHLP_MAX_CERTIFICATES];
    DWORD certCount;
    BYTE buffer[IMAGEHLP_BUFFER_SIZE];
    BYTE alignment[7]; // bytes after the entry last read, up to a multiple of 8
    DWORD alignmentCount;
    ImageHlpChecksumState checksum;

    ULONGLONG fileSize;
    // End of what the loader maps from the file: the headers and the raw
    // data of every section. Known once the section table was read.
    ULONGLONG mappedEnd;
    DWORD sizeOfHeaders;
    DWORD fileAlignment;
    DWORD sectionAlignment;
    DWORD sizeOfImage;
    ULONGLONG position; // where the file pointer is, when known
    ULONGLONG windowOffset;
    DWORD windowLength;
    BYTE window[IMAGEHLP_WINDOW_SIZE];
};

// One piece of a digest plan. A plan is walked in file order; a region of
// length 0 ends it, and without one the rest of the file is fed.
struct ImageRegion {
    ULONGLONG offset;
    DWORD length;
    BOOL feedZeros;     // the digest gets as many zero bytes, else nothing
    BOOL outOfChecksum; // FALSE: the real bytes still go into the checksum
};

// Receives the bytes of a digest walk; FALSE stops the walk.
typedef BOOL (*ImageHlpFeed)(void* state, const BYTE* data, DWORD size);

ImageHlpContext* ImageHlpOpen(HANDLE file);
void ImageHlpClose(ImageHlpContext* context);

struct ImageHlpContextDeleter {
    void operator()(ImageHlpContext* context) const { ImageHlpClose(context); }
};
using UniqueImageHlpContext = std::unique_ptr<ImageHlpContext, ImageHlpContextDeleter>;

BOOL ImageHlpReadHeaders(HANDLE file, ImageHlpContext* context);
BOOL ImageHlpRvaToOffset(const IMAGE_SECTION_HEADER* sections, DWORD count, DWORD rva, DWORD length,
                         ULONGLONG* offset);
// found is FALSE when the trailer's place lies before the end of the headers.
BOOL ImageHlpReadTrailer(ImageHlpContext* context, BYTE (&trailer)[IMAGEHLP_TRAILER_SIZE], BOOL* found,
                         ULONGLONG* offset);
BOOL ImageHlpListCertificates(const ImageHlpContext* context, WORD (&indices)[IMAGEHLP_MAX_CERTIFICATES],
                              DWORD* count);
BOOL ImageHlpReadCertificateHeader(DWORD index, ImageHlpContext* context, ImageHlpCertHeader* header);
// size: in, the buffer's size; out, the bytes read (entry and alignment) or
// the entry's length when the buffer is too small.
BOOL ImageHlpReadCertificate(DWORD index, ImageHlpContext* context, BYTE* buffer, DWORD* size);
BOOL ImageHlpAlignmentIsZero(const ImageHlpContext* context);
// TRUE when the loader would map bytes of the certificate table into the
// image: a table that starts inside the whole pages a low-alignment image
// maps from its file.
BOOL ImageHlpTableIsMapped(const ImageHlpContext* context);
BOOL ImageHlpDigestRegions(ImageHlpContext* context, const ImageRegion* regions, DWORD count,
                           ImageHlpFeed digest, void* digestState, ImageHlpFeed checksum,
                           void* checksumState);

// Checksum feed; state is an ImageHlpChecksumState.
BOOL ImageHlpChecksum(void* state, const BYTE* data, DWORD size);
// The standard PE image checksum of what was fed, for a file of that size.
DWORD ImageHlpChecksumValue(const ImageHlpChecksumState* state, ULONGLONG fileSize);

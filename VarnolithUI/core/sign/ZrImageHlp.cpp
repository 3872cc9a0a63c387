// Header phase of the PE reader: headers, section table, the resource
// signature block, the certificate table and the trailer's place.
#include "core/sign/ZrImageHlp.h"

#include "VarnolithSignKeys.h"
#include "core/sign/ZrBytes.h"
#include "core/sign/ZrErrObj.h"
#include "core/sign/ZrImageRead.h"

#include <cstring>

namespace {

const DWORD kPe32MinOptional = 120, kPe32MaxOptional = 224;
const DWORD kPe32PlusMinOptional = 136, kPe32PlusMaxOptional = 240;
const DWORD kHighBit = 0x80000000;
const DWORD kResourceTypeRcData = 10;

ULONGLONG RoundUp8(ULONGLONG n)
{
    return (n + 7) & ~7ULL;
}

// Where the loader stops reading for data that ends at end: whole sectors.
ULONGLONG LoaderEnd(const ImageHlpContext* context, ULONGLONG end)
{
    ULONGLONG sector = context->fileAlignment > IMAGEHLP_LOADER_SECTOR ? context->fileAlignment
                                                                       : IMAGEHLP_LOADER_SECTOR;
    return (end + sector - 1) / sector * sector;
}

BOOL NotPe()
{
    ZR_APP_ERROR(1, L"不是一个有效的PE文件");
    return FALSE;
}

// A data-directory entry; absent (zero) when it lies beyond what was read of
// the optional header.
void Directory(const BYTE* optional, DWORD readSize, DWORD entry, DWORD* address, DWORD* size)
{
    *address = *size = 0;
    if (entry + 8 > readSize)
        return;
    *address = ReadDword(optional + entry);
    *size = ReadDword(optional + entry + 4);
}

// The first numeric entry of a resource directory with that identifier (any
// when matchAny): its target, or found = false.
BOOL FindResourceEntry(ImageHlpContext* context, ULONGLONG base, DWORD directory, bool matchAny, DWORD id,
                       DWORD* target, bool* found)
{
    *found = false;
    IMAGE_RESOURCE_DIRECTORY dir;
    if (!ImageWindowRead(context, base + directory, &dir, sizeof(dir)))
        return FALSE;
    DWORD count = static_cast<DWORD>(dir.NumberOfNamedEntries) + dir.NumberOfIdEntries;
    if (count > IMAGEHLP_MAX_RESOURCE_ENTRIES)
        count = IMAGEHLP_MAX_RESOURCE_ENTRIES;
    ULONGLONG entries = base + directory + sizeof(dir);
    for (DWORD i = 0; i < count; ++i) {
        IMAGE_RESOURCE_DIRECTORY_ENTRY entry;
        if (!ImageWindowRead(context, entries + 8ULL * i, &entry, sizeof(entry)))
            return FALSE;
        if (entry.Name & kHighBit)
            continue; // named
        if (matchAny || entry.Name == id) {
            *target = entry.OffsetToData;
            *found = true;
            return TRUE;
        }
    }
    return TRUE;
}

// RCDATA -> 864 -> first language -> a data entry of exactly 128 bytes.
// Anything missing on the way leaves the block absent; only reads fail.
BOOL ReadResourceBlock(ImageHlpContext* context, const IMAGE_SECTION_HEADER* sections, DWORD count,
                       DWORD resourceRva)
{
    ULONGLONG base = 0;
    if (!ImageHlpRvaToOffset(sections, count, resourceRva, sizeof(IMAGE_RESOURCE_DIRECTORY), &base))
        return FALSE;
    struct Level {
        bool matchAny;
        DWORD id;
        bool leadsToDirectory;
    } const levels[] = {
        {false, kResourceTypeRcData, true},
        {false, IMAGEHLP_RESOURCE_BLOCK_ID, true},
        {true, 0, false},
    };
    DWORD node = 0;
    for (const Level& level : levels) {
        DWORD target = 0;
        bool found = false;
        if (!FindResourceEntry(context, base, node, level.matchAny, level.id, &target, &found))
            return FALSE;
        if (!found || ((target & kHighBit) != 0) != level.leadsToDirectory)
            return TRUE;
        node = target & ~kHighBit;
    }
    IMAGE_RESOURCE_DATA_ENTRY data;
    if (!ImageWindowRead(context, base + node, &data, sizeof(data)))
        return FALSE;
    if (data.Size != IMAGEHLP_RESOURCE_BLOCK_SIZE)
        return TRUE;
    ULONGLONG blockOffset = 0;
    if (!ImageHlpRvaToOffset(sections, count, data.OffsetToData, IMAGEHLP_RESOURCE_BLOCK_SIZE, &blockOffset))
        return FALSE;
    if (!ImageWindowRead(context, blockOffset, context->info.resourceBlock, IMAGEHLP_RESOURCE_BLOCK_SIZE))
        return FALSE;
    context->info.resourceDirOffset = static_cast<DWORD>(base);
    return TRUE;
}

BOOL ReadSectionTable(ImageHlpContext* context, WORD sectionCount, bool driverCase, DWORD resourceRva)
{
    DWORD count = sectionCount < IMAGEHLP_MAX_SECTIONS ? sectionCount : IMAGEHLP_MAX_SECTIONS;
    // The work buffer holds the table while the header phase needs it.
    auto sections = reinterpret_cast<IMAGE_SECTION_HEADER*>(context->buffer);
    static_assert(IMAGEHLP_MAX_SECTIONS * sizeof(IMAGE_SECTION_HEADER) <= IMAGEHLP_BUFFER_SIZE,
                  "the section table fits the buffer");
    DWORD bytes = count * sizeof(IMAGE_SECTION_HEADER);
    if (!ImageWindowRead(context, context->info.headersEnd, sections, bytes))
        return FALSE;
    context->info.headersEnd += bytes;
    ULONGLONG headers = context->sizeOfHeaders > context->info.headersEnd ? context->sizeOfHeaders
                                                                          : context->info.headersEnd;
    context->mappedEnd = LoaderEnd(context, headers);
    for (DWORD i = 0; i < count; ++i) {
        if (!sections[i].SizeOfRawData)
            continue;
        ULONGLONG end = LoaderEnd(context, static_cast<ULONGLONG>(sections[i].PointerToRawData)
                                               + sections[i].SizeOfRawData);
        if (end > context->mappedEnd)
            context->mappedEnd = end;
    }
    // Sections past the ones read could lie anywhere.
    if (sectionCount > count)
        context->mappedEnd = ~0ULL;
    if (driverCase) {
        for (DWORD i = 0; i < count; ++i) {
            if (memcmp(sections[i].Name, "INIT", 5) == 0)
                context->info.hasInitSection = TRUE;
        }
    }
    if (resourceRva)
        return ReadResourceBlock(context, sections, count, resourceRva);
    return TRUE;
}

BOOL ReadCertificateTable(ImageHlpContext* context)
{
    const ImageHlpInfo& info = context->info;
    if (!info.certTableOffset && !info.certTableSize)
        return TRUE;
    // Half a directory: a size without a place would still move the
    // trailer's place and leave the bytes behind it unread, a place without
    // a size hides a table. Neither is a layout a signed file has.
    if (!info.certTableOffset || !info.certTableSize) {
        ZR_APP_ERROR(1, L"Certificate Table目录无效");
        return FALSE;
    }
    ULONGLONG walked = 0;
    while (walked < info.certTableSize) {
        if (context->certCount == IMAGEHLP_MAX_CERTIFICATES) {
            ZR_APP_ERROR(16, L"签名数量超过系统支持的最大值: %lu",
                         static_cast<unsigned long>(IMAGEHLP_MAX_CERTIFICATES));
            return FALSE;
        }
        ImageHlpCertHeader header;
        if (!ImageWindowRead(context, info.certTableOffset + walked, &header, sizeof(header)))
            return FALSE;
        // An empty entry would never add up to the table's size.
        if (header.length == 0)
            break;
        ImageHlpCertRecord& record = context->certs[context->certCount];
        record.offset = static_cast<DWORD>(walked);
        record.length = header.length;
        record.type = header.type;
        record.index = static_cast<WORD>(context->certCount);
        ++context->certCount;
        walked += RoundUp8(header.length);
    }
    if (walked != info.certTableSize) {
        ZR_APP_ERROR(1, L"Certificate Table大小与PE目录不符合");
        return FALSE;
    }
    // No signature covers the table's place, and its entries are left out of
    // the container's digest: anywhere but after every byte the loader maps,
    // ending the file, they could stand in for code.
    ULONGLONG start = info.certTableOffset;
    ULONGLONG end = start + info.certTableSize;
    if (end > context->fileSize) {
        ZR_APP_ERROR(1, L"文件缺失");
        return FALSE;
    }
    if (start % 8 != 0 || start < context->mappedEnd || end != context->fileSize) {
        ZR_APP_ERROR(1, L"Certificate Table位置无效");
        return FALSE;
    }
    return TRUE;
}

const ImageHlpCertRecord* FindRecord(const ImageHlpContext* context, DWORD index)
{
    for (DWORD i = 0; i < context->certCount; ++i) {
        if (context->certs[i].index == index)
            return &context->certs[i];
    }
    return nullptr;
}

} // namespace

ImageHlpContext* ImageHlpOpen(HANDLE file)
{
    auto context = static_cast<ImageHlpContext*>(
        ::HeapAlloc(::GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(ImageHlpContext)));
    if (!context) {
        ZR_OUT_OF_MEMORY();
        return nullptr;
    }
    UniqueImageHlpContext owner(context);
    if (!ImageHlpReadHeaders(file, context) || !ReadCertificateTable(context))
        return nullptr;
    return owner.release();
}

void ImageHlpClose(ImageHlpContext* context)
{
    if (context)
        ::HeapFree(::GetProcessHeap(), 0, context);
}

BOOL ImageHlpReadHeaders(HANDLE file, ImageHlpContext* context)
{
    context->file = file;
    context->position = ~0ULL;
    context->windowLength = 0;
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(file, &size)) {
        ZR_SYS_ERROR(L"GetFileSizeEx()失败");
        return FALSE;
    }
    context->fileSize = static_cast<ULONGLONG>(size.QuadPart);
    ImageHlpInfo& info = context->info;

    IMAGE_DOS_HEADER dos;
    if (!ImageWindowRead(context, 0, &dos, sizeof(dos)))
        return FALSE;
    if (dos.e_magic != IMAGE_DOS_SIGNATURE || dos.e_lfanew <= 0)
        return NotPe();
    const DWORD nt = static_cast<DWORD>(dos.e_lfanew);
    DWORD signature = 0;
    if (!ImageWindowRead(context, nt, &signature, sizeof(signature)))
        return FALSE;
    if (signature != IMAGE_NT_SIGNATURE)
        return NotPe();

    // Only when the PE header starts after it can a driver block sit at 128.
    if (nt > IMAGEHLP_DRIVER_BLOCK_OFFSET + IMAGEHLP_DRIVER_BLOCK_SIZE - 1) {
        BYTE block[IMAGEHLP_DRIVER_BLOCK_SIZE];
        if (!ImageWindowRead(context, IMAGEHLP_DRIVER_BLOCK_OFFSET, block, sizeof(block)))
            return FALSE;
        if (ReadDword(block) == signkeys::kDriverBlockMarker)
            info.driverBlockOffset = IMAGEHLP_DRIVER_BLOCK_OFFSET;
    }

    IMAGE_FILE_HEADER fileHeader;
    if (!ImageWindowRead(context, nt + 4ULL, &fileHeader, sizeof(fileHeader)))
        return FALSE;
    WORD magic = 0;
    if (!ImageWindowRead(context, nt + 24ULL, &magic, sizeof(magic)))
        return FALSE;
    DWORD minSize, maxSize;
    if (magic == IMAGE_NT_OPTIONAL_HDR32_MAGIC) {
        minSize = kPe32MinOptional;
        maxSize = kPe32MaxOptional;
    } else if (magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC) {
        minSize = kPe32PlusMinOptional;
        maxSize = kPe32PlusMaxOptional;
        info.isPe32Plus = TRUE;
    } else {
        ZR_APP_ERROR(1, L"不支持的PE文件格式");
        return FALSE;
    }
    if (fileHeader.SizeOfOptionalHeader < minSize) {
        ZR_APP_ERROR(1, L"PE文件目录不足");
        return FALSE;
    }
    BYTE optional[kPe32PlusMaxOptional] = {};
    DWORD readSize = fileHeader.SizeOfOptionalHeader < maxSize ? fileHeader.SizeOfOptionalHeader : maxSize;
    if (!ImageWindowRead(context, nt + 24ULL, optional, readSize))
        return FALSE;

    context->sectionAlignment = ReadDword(optional + 32);
    context->fileAlignment = ReadDword(optional + 36);
    context->sizeOfImage = ReadDword(optional + 56);
    context->sizeOfHeaders = ReadDword(optional + 60);
    info.headerChecksum = ReadDword(optional + 64);
    info.isNative = ReadWord(optional + 68) == IMAGE_SUBSYSTEM_NATIVE;
    DWORD resourceRva, resourceSize;
    Directory(optional, readSize, info.isPe32Plus ? 128 : 112, &resourceRva, &resourceSize);
    Directory(optional, readSize, info.isPe32Plus ? 144 : 128, &info.certTableOffset, &info.certTableSize);
    info.checksumOffset = nt + 88;
    info.certDirOffset = nt + (info.isPe32Plus ? 168 : 152);
    info.certDirSizeOffset = info.certDirOffset + 4;
    info.headersEnd = nt + 24 + fileHeader.SizeOfOptionalHeader;

    bool hasResources = resourceRva != 0 && resourceSize != 0;
    bool driverCase = !info.isPe32Plus && info.isNative && info.driverBlockOffset != 0;
    // The certificate table's place is judged against the sections.
    bool hasCertTable = info.certTableOffset != 0 && info.certTableSize != 0;
    if (hasResources || driverCase || hasCertTable)
        return ReadSectionTable(context, fileHeader.NumberOfSections, driverCase,
                                hasResources ? resourceRva : 0);
    return TRUE;
}

BOOL ImageHlpRvaToOffset(const IMAGE_SECTION_HEADER* sections, DWORD count, DWORD rva, DWORD length,
                         ULONGLONG* offset)
{
    const IMAGE_SECTION_HEADER* holder = nullptr;
    for (DWORD i = 0; i < count && sections[i].VirtualAddress <= rva; ++i)
        holder = &sections[i];
    // A format failure, but recorded as a system one: give it a code that says so.
    if (!holder) {
        ::SetLastError(ERROR_BAD_EXE_FORMAT);
        ZR_SYS_ERROR(L"资源数据超出了节范围");
        return FALSE;
    }
    ULONGLONG within = rva - holder->VirtualAddress;
    if (within + length > holder->Misc.VirtualSize || within + length > holder->SizeOfRawData) {
        ::SetLastError(ERROR_BAD_EXE_FORMAT);
        ZR_SYS_ERROR(L"资源长度超出了节尺寸");
        return FALSE;
    }
    *offset = holder->PointerToRawData + within;
    return TRUE;
}

BOOL ImageHlpReadTrailer(ImageHlpContext* context, BYTE (&trailer)[IMAGEHLP_TRAILER_SIZE], BOOL* found,
                         ULONGLONG* offset)
{
    *found = FALSE;
    ULONGLONG before = static_cast<ULONGLONG>(context->info.certTableSize) + IMAGEHLP_TRAILER_SIZE;
    if (context->fileSize < before)
        return TRUE;
    ULONGLONG at = context->fileSize - before;
    if (at < context->info.headersEnd)
        return TRUE;
    if (!ImageReadAt(context, at, trailer, IMAGEHLP_TRAILER_SIZE))
        return FALSE;
    *found = TRUE;
    *offset = at;
    return TRUE;
}

BOOL ImageHlpListCertificates(const ImageHlpContext* context, WORD (&indices)[IMAGEHLP_MAX_CERTIFICATES],
                              DWORD* count)
{
    *count = 0;
    if (context->certCount > IMAGEHLP_MAX_CERTIFICATES) {
        ZR_APP_ERROR(14, L"索引数组长度不足: %lu", static_cast<unsigned long>(context->certCount));
        return FALSE;
    }
    for (DWORD i = 0; i < context->certCount; ++i)
        indices[i] = context->certs[i].index;
    *count = context->certCount;
    return TRUE;
}

BOOL ImageHlpReadCertificateHeader(DWORD index, ImageHlpContext* context, ImageHlpCertHeader* header)
{
    const ImageHlpCertRecord* record = FindRecord(context, index);
    if (!record) {
        ZR_APP_ERROR(2, L"没有找到指定要删除的签名");
        return FALSE;
    }
    return ImageWindowRead(context, static_cast<ULONGLONG>(context->info.certTableOffset) + record->offset,
                           header, sizeof(*header));
}

BOOL ImageHlpReadCertificate(DWORD index, ImageHlpContext* context, BYTE* buffer, DWORD* size)
{
    context->alignmentCount = 0;
    const ImageHlpCertRecord* record = FindRecord(context, index);
    if (!record) {
        ZR_APP_ERROR(2, L"没有找到指定的签名信息");
        return FALSE;
    }
    if (*size < record->length) {
        *size = record->length;
        ZR_APP_ERROR(5, L"缓冲区不足");
        return FALSE;
    }
    ULONGLONG start = static_cast<ULONGLONG>(context->info.certTableOffset) + record->offset;
    if (!ImageReadAt(context, start, buffer, record->length))
        return FALSE;
    ULONGLONG end = start + record->length;
    DWORD alignment = static_cast<DWORD>(RoundUp8(end) - end);
    if (alignment && !ImageReadAt(context, end, context->alignment, alignment))
        return FALSE;
    context->alignmentCount = alignment;
    *size = record->length + alignment;
    return TRUE;
}

BOOL ImageHlpAlignmentIsZero(const ImageHlpContext* context)
{
    for (DWORD i = 0; i < context->alignmentCount; ++i) {
        if (context->alignment[i])
            return FALSE;
    }
    return TRUE;
}

BOOL ImageHlpTableIsMapped(const ImageHlpContext* context)
{
    if (!context->info.certTableSize || context->sectionAlignment >= IMAGEHLP_PAGE_SIZE)
        return FALSE;
    ULONGLONG mapped = (static_cast<ULONGLONG>(context->sizeOfImage) + IMAGEHLP_PAGE_SIZE - 1)
        / IMAGEHLP_PAGE_SIZE * IMAGEHLP_PAGE_SIZE;
    return context->info.certTableOffset < mapped ? TRUE : FALSE;
}

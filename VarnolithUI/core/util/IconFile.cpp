#include "core/util/IconFile.h"

#include "atl/UniqueHandle.h"

#include <cstring>
#include <vector>

namespace varnolith {

namespace {

#pragma pack(push, 1)
struct IconDirHeader {
    WORD reserved;
    WORD type;
    WORD count;
};
struct IconDirEntry {
    BYTE width;
    BYTE height;
    BYTE colorCount;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytesInRes;
    DWORD imageOffset;
};
#pragma pack(pop)
static_assert(sizeof(IconDirHeader) + sizeof(IconDirEntry) == 22, "icon directory layout");

DWORD DibRowBytes(LONG width, WORD bits)
{
    return ((static_cast<DWORD>(width) * bits + 31) / 32) * 4;
}

// Bottom-up pixels of a bitmap at the given depth; the header gets the DIB's
// description.
bool ReadDib(HDC dc, HBITMAP bitmap, LONG width, LONG height, WORD bits, BITMAPINFOHEADER& header,
             std::vector<BYTE>& pixels)
{
    // Room for the two colours of a 1-bit DIB.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
    } info = {};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = width;
    info.header.biHeight = height;
    info.header.biPlanes = 1;
    info.header.biBitCount = bits;
    info.header.biCompression = BI_RGB;
    pixels.assign(static_cast<size_t>(DibRowBytes(width, bits)) * static_cast<size_t>(height), 0);
    int lines = ::GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), pixels.data(),
                            reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    if (lines != height)
        return false;
    header = info.header;
    header.biSizeImage = static_cast<DWORD>(pixels.size());
    return true;
}

bool WriteAll(HANDLE file, const void* data, DWORD size)
{
    DWORD written = 0;
    return ::WriteFile(file, data, size, &written, nullptr) && written == size;
}

} // namespace

BOOL SaveIconToFile(HICON icon, const wchar_t* path)
{
    if (!icon || !path || !*path)
        return FALSE;
    ICONINFO info = {};
    if (!::GetIconInfo(icon, &info))
        return FALSE;
    atl::UniqueBitmap colour(info.hbmColor);
    atl::UniqueBitmap mask(info.hbmMask);
    // A monochrome icon has no colour bitmap to write.
    if (!colour || !mask)
        return FALSE;

    BITMAP bm = {};
    if (!::GetObjectW(colour.get(), sizeof(bm), &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
        return FALSE;
    atl::UniqueWindowDC screen(nullptr);
    BITMAPINFOHEADER colourHeader = {}, maskHeader = {};
    std::vector<BYTE> colourBits, maskBits;
    if (!screen.get() || !ReadDib(screen.get(), colour.get(), bm.bmWidth, bm.bmHeight, 32, colourHeader, colourBits)
        || !ReadDib(screen.get(), mask.get(), bm.bmWidth, bm.bmHeight, 1, maskHeader, maskBits))
        return FALSE;

    // The image header covers colour and mask: twice the height.
    BITMAPINFOHEADER imageHeader = colourHeader;
    imageHeader.biHeight = bm.bmHeight * 2;
    imageHeader.biSizeImage = static_cast<DWORD>(colourBits.size() + maskBits.size());

    IconDirHeader dir = {0, 1, 1};
    IconDirEntry entry = {};
    entry.width = static_cast<BYTE>(bm.bmWidth & 0xFF);
    entry.height = static_cast<BYTE>(bm.bmHeight & 0xFF);
    entry.colorCount = static_cast<BYTE>(colourHeader.biPlanes * colourHeader.biBitCount);
    entry.bytesInRes = static_cast<DWORD>(sizeof(imageHeader) + colourBits.size() + maskBits.size());
    entry.imageOffset = sizeof(dir) + sizeof(entry);

    atl::UniqueFile file(
        ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return FALSE;
    bool ok = WriteAll(file.get(), &dir, sizeof(dir)) && WriteAll(file.get(), &entry, sizeof(entry))
              && WriteAll(file.get(), &imageHeader, sizeof(imageHeader))
              && WriteAll(file.get(), colourBits.data(), static_cast<DWORD>(colourBits.size()))
              && WriteAll(file.get(), maskBits.data(), static_cast<DWORD>(maskBits.size()));
    file.reset();
    if (!ok) {
        // A cut-off icon file would be shown as broken by every reader.
        ::DeleteFileW(path);
        return FALSE;
    }
    return TRUE;
}

} // namespace varnolith

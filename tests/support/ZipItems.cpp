#include "ZipItems.h"

#include <zlib.h>

namespace vntest {

std::map<std::string, ZipItem> ZipItems(const std::string& zip)
{
    auto u16 = [&](size_t at) {
        return at + 2 > zip.size() ? 0u
                                   : static_cast<DWORD>(static_cast<unsigned char>(zip[at])) |
                                         (static_cast<DWORD>(static_cast<unsigned char>(zip[at + 1])) << 8);
    };
    auto u32 = [&](size_t at) { return u16(at) | (u16(at + 2) << 16); };
    std::map<std::string, ZipItem> entries;
    if (zip.size() < 22)
        return entries;
    size_t end = zip.size() - 22;
    while (end > 0 && u32(end) != 0x06054b50)
        --end;
    if (u32(end) != 0x06054b50)
        return entries;
    const DWORD count = u16(end + 10);
    size_t at = u32(end + 16);
    for (DWORD i = 0; i < count && at + 46 <= zip.size() && u32(at) == 0x02014b50; ++i) {
        const DWORD method = u16(at + 10);
        const DWORD packed = u32(at + 20), plain = u32(at + 24);
        const DWORD nameLength = u16(at + 28), extra = u16(at + 30), comment = u16(at + 32);
        const DWORD local = u32(at + 42);
        const std::string name = zip.substr(at + 46, nameLength);
        ZipItem item;
        item.size = plain;
        item.attributes = u32(at + 38) & 0xFF;
        const size_t data = local + 30 + u16(local + 26) + u16(local + 28);
        if (plain <= kZipItemContentAtMost && data <= zip.size()) {
            std::string content = zip.substr(data, packed);
            if (method == 8) {
                std::string out(plain, '\0');
                z_stream z{};
                inflateInit2(&z, -MAX_WBITS);
                z.next_in = reinterpret_cast<Bytef*>(&content[0]);
                z.avail_in = static_cast<uInt>(content.size());
                z.next_out = reinterpret_cast<Bytef*>(&out[0]);
                z.avail_out = plain;
                inflate(&z, Z_FINISH);
                inflateEnd(&z);
                content = out;
            }
            item.content = content;
        }
        entries[name] = item;
        at += 46 + nameLength + extra + comment;
    }
    return entries;
}

} // namespace vntest

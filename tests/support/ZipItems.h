#pragma once
// The entries of a ZIP archive as a test reads them back: read from the
// central directory and each local header, stored or deflated.
#include <windows.h>

#include <map>
#include <string>

namespace vntest {

struct ZipItem {
    ULONGLONG size = 0;     // uncompressed, as the central directory says
    DWORD attributes = 0;   // the external attributes' low byte
    std::string content;    // only for entries of kZipItemContentAtMost bytes or fewer
};

inline constexpr ULONGLONG kZipItemContentAtMost = 1 << 20;

// By entry name; empty when the archive has no end record.
std::map<std::string, ZipItem> ZipItems(const std::string& zip);

} // namespace vntest

#include "core/util/FileSizeText.h"

namespace varnolith {

namespace {

const ULONGLONG kKB = 1ULL << 10;
const ULONGLONG kMB = 1ULL << 20;
const ULONGLONG kGB = 1ULL << 30;
const ULONGLONG kTB = 1ULL << 40;

} // namespace

void FormatFileSizeParts(ULONGLONG bytes, atl::CString& number, atl::CString& unit)
{
    if (bytes >= kTB) {
        number.Format(L"%d", static_cast<int>(bytes / kTB));
        unit = L"TB";
    } else if (bytes >= kGB) {
        number.Format(L"%d", static_cast<int>(bytes / kGB));
        unit = L"GB";
    } else if (bytes >= kMB) {
        number.Format(L"%3.1f", static_cast<double>(bytes) / static_cast<double>(kMB));
        unit = L"MB";
    } else if (bytes >= kKB) {
        number.Format(L"%3.1f", static_cast<double>(bytes) / static_cast<double>(kKB));
        unit = L"KB";
    } else {
        number.Format(L"%d", static_cast<int>(bytes));
        unit = L"Bytes";
    }
}

atl::CString FormatFileSize(ULONGLONG bytes)
{
    atl::CString number, unit;
    FormatFileSizeParts(bytes, number, unit);
    return number + L" " + unit;
}

atl::CString FormatMiniSizeText(INT64 bytes)
{
    atl::CString number, unit;
    FormatFileSizeParts(bytes > 0 ? static_cast<ULONGLONG>(bytes) : 0, number, unit);
    return number + unit;
}

} // namespace varnolith

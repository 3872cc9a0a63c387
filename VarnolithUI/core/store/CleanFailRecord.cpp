#include "core/store/CleanFailRecord.h"

#include "core/store/IniProfile.h"
#include "core/store/IniReader.h"

#include <climits>
#include <cstdlib>

namespace varnolith {

std::vector<CleanFailRecord> ReadCleanFailRecords(const wchar_t* path)
{
    std::vector<CleanFailRecord> records;
    const CIniReader reader(path);
    std::vector<atl::CString> keys;
    reader.GetCleanFailKeys(keys);
    for (const atl::CString& key : keys) {
        const atl::CString value = reader.ReadString(kCleanFailSection, key.c_str());
        const int bar = value.Find(L'|');
        if (bar < 0)
            continue;
        CleanFailRecord record;
        record.key = key;
        record.count = ReadCleanFailCount(value.Left(bar).c_str());
        record.revision = value.Mid(bar + 1);
        records.push_back(std::move(record));
    }
    return records;
}

int ReadCleanFailCount(const wchar_t* text)
{
    // Out of range reads as the nearest end, never as a wrapped value.
    const long long count = text ? _wcstoi64(text, nullptr, 10) : 0;
    if (count <= 0)
        return 0;
    return count >= INT_MAX ? INT_MAX : static_cast<int>(count);
}

int AddOneFailure(int count)
{
    if (count < 0)
        return 1;
    return count == INT_MAX ? INT_MAX : count + 1;
}

void WriteCleanFailRecord(const wchar_t* path, const wchar_t* key, int count, const wchar_t* revision)
{
    const atl::CString value = atl::FormatString(L"%d|%s", count, revision ? revision : L"");
    WriteIniString(path, kCleanFailSection, key, value.c_str());
}

bool IsCleanFailExpired(const wchar_t* storedRevision, const wchar_t* currentRevision)
{
    const INT64 stored = storedRevision ? _wtoi64(storedRevision) : 0;
    const INT64 current = currentRevision ? _wtoi64(currentRevision) : 0;
    return stored < current;
}

} // namespace varnolith

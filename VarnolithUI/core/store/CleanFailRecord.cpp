#include "core/store/CleanFailRecord.h"

#include "core/store/IniProfile.h"
#include "core/store/IniReader.h"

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
        record.count = _wtoi(value.Left(bar).c_str());
        record.revision = value.Mid(bar + 1);
        records.push_back(std::move(record));
    }
    return records;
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

#pragma once
// One program's failure record in Varnolith.ini, section "cleanfail":
// key = "<failure count>|<the program's revision>". Shared by the main
// page's list and the engine proxies' store.
#include "atl/CString.h"

#include <vector>

namespace varnolith {

struct CleanFailRecord {
    atl::CString key;
    int count = 0;
    atl::CString revision;
};

// Every record of the file whose value holds a "|", in file order; the
// count is the decimal value of the text before the first "|"
// (ReadCleanFailCount).
std::vector<CleanFailRecord> ReadCleanFailRecords(const wchar_t* path);

// A stored count: its leading decimal digits, a negative count as 0 and
// one beyond the int range as the largest int.
int ReadCleanFailCount(const wchar_t* text);
// The count after one more failure; the largest int stays.
int AddOneFailure(int count);

// Writes "<count>|<revision>" under the key.
void WriteCleanFailRecord(const wchar_t* path, const wchar_t* key, int count, const wchar_t* revision);

// A record has expired once the program was updated: its stored revision,
// read as a decimal number (texts that are not numbers read as 0), is
// lower than the current one.
bool IsCleanFailExpired(const wchar_t* storedRevision, const wchar_t* currentRevision);

} // namespace varnolith

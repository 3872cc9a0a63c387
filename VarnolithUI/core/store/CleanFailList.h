#pragma once
// The main page's failure records: the "cleanfail" section of
// Varnolith.ini, kept in step with the file by the page. No lock: used on
// the page's thread only.
#include "atl/CString.h"
#include "core/store/CleanFailRecord.h"

#include <vector>

namespace varnolith {

class CCleanFailList {
public:
    // Reads every record of the file (replacing what was loaded before).
    void Load();

    // One more failure: the count is raised (the stored revision stays) or
    // a record with count 1 is made; the file gets the new count and the
    // given revision. Returns the new count; 0, with nothing recorded, for
    // a key that is no name, and 0 when memory runs out.
    int AddFailure(const wchar_t* key, const wchar_t* revision);

    // TRUE when the program failed at least `minimum` times and was not
    // updated since; an expired record leaves the file and the list.
    BOOL HasFailedTimes(const wchar_t* key, const wchar_t* revision, int minimum);

    // The program was removed after all: its record leaves the file and the list.
    void RemoveKey(const wchar_t* key);

    const std::vector<CleanFailRecord>& Records() const { return m_records; }

private:
    const atl::CString& Path();
    std::vector<CleanFailRecord>::iterator Find(const wchar_t* key);

    atl::CString m_path;
    std::vector<CleanFailRecord> m_records;
};

} // namespace varnolith

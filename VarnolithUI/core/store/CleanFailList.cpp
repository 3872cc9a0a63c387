#include "core/store/CleanFailList.h"

#include "core/store/IniPaths.h"
#include "core/store/IniProfile.h"
#include "core/store/IniReader.h"

#include <new>

namespace varnolith {

const atl::CString& CCleanFailList::Path()
{
    if (m_path.IsEmpty())
        m_path = GetVarnolithIniPath();
    return m_path;
}

std::vector<CleanFailRecord>::iterator CCleanFailList::Find(const wchar_t* key)
{
    const atl::CString wanted(key);
    for (auto it = m_records.begin(); it != m_records.end(); ++it) {
        if (it->key == wanted)
            return it;
    }
    return m_records.end();
}

void CCleanFailList::Load()
{
    m_records = ReadCleanFailRecords(Path().c_str());
}

int CCleanFailList::AddFailure(const wchar_t* key, const wchar_t* revision)
{
    // A key the file cannot hold would count every such program as one.
    if (!IsIniName(key))
        return 0;
    int count = 0;
    try {
        auto it = Find(key);
        if (it != m_records.end()) {
            count = it->count = AddOneFailure(it->count);
        } else {
            m_records.push_back(CleanFailRecord{key, 1, revision});
            count = 1;
        }
    } catch (const std::bad_alloc&) {
        return 0;
    }
    WriteCleanFailRecord(Path().c_str(), key, count, revision);
    return count;
}

BOOL CCleanFailList::HasFailedTimes(const wchar_t* key, const wchar_t* revision, int minimum)
{
    auto it = Find(key);
    if (it == m_records.end())
        return FALSE;
    if (IsCleanFailExpired(it->revision.c_str(), revision)) {
        CIniReader(Path().c_str()).DeleteCleanFailKey(key);
        m_records.erase(it);
        return FALSE;
    }
    return it->count >= minimum ? TRUE : FALSE;
}

void CCleanFailList::RemoveKey(const wchar_t* key)
{
    if (!key)
        return;
    CIniReader(Path().c_str()).DeleteCleanFailKey(key);
    auto it = Find(key);
    if (it != m_records.end())
        m_records.erase(it);
}

} // namespace varnolith

#pragma once
// A small reader over one settings file: its section names, the keys of
// "cleanfail", single values. Reads whole values and lists, whatever their
// length. No lock: used on one thread.
#include "atl/CString.h"

#include <vector>

namespace varnolith {

class CIniReader {
public:
    explicit CIniReader(const wchar_t* path = nullptr) : m_path(path) {}

    void SetPath(const wchar_t* path) { m_path = path; }
    const atl::CString& GetPath() const { return m_path; }

    // Appends the names of all sections to Names(), in file order.
    void LoadSectionNames();
    const std::vector<atl::CString>& Names() const { return m_names; }
    void ClearNames() { m_names.clear(); }

    // Every key name of "cleanfail", in file order.
    void GetCleanFailKeys(std::vector<atl::CString>& keys) const;

    // The value, empty when absent; a null section or key gives the empty text.
    atl::CString ReadString(const wchar_t* section, const wchar_t* key) const;

    void DeleteCleanFailKey(const wchar_t* key) const;

private:
    std::vector<atl::CString> m_names;
    atl::CString m_path;
};

// The section of the failure records in Varnolith.ini.
extern const wchar_t* const kCleanFailSection;

} // namespace varnolith

#include "core/store/IniReader.h"

#include "core/store/IniProfile.h"

#include <iterator>

namespace varnolith {

const wchar_t* const kCleanFailSection = L"cleanfail";

void CIniReader::LoadSectionNames()
{
    std::vector<atl::CString> names = ReadIniNames(m_path.c_str(), nullptr);
    if (m_names.empty()) {
        m_names.swap(names);
        return;
    }
    m_names.insert(m_names.end(), std::make_move_iterator(names.begin()), std::make_move_iterator(names.end()));
}

void CIniReader::GetCleanFailKeys(std::vector<atl::CString>& keys) const
{
    keys = ReadIniNames(m_path.c_str(), kCleanFailSection);
}

atl::CString CIniReader::ReadString(const wchar_t* section, const wchar_t* key) const
{
    return ReadIniString(m_path.c_str(), section, key);
}

void CIniReader::DeleteCleanFailKey(const wchar_t* key) const
{
    if (key)
        WriteIniString(m_path.c_str(), kCleanFailSection, key, nullptr);
}

} // namespace varnolith

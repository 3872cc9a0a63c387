/*
 * Turns configuration text into a flat list of section, key and value entries and looks values up
 * in it. Parse feeds the lines one by one to ReadLine, which carries the current section from line
 * to line, and stores the key lines in file order. The first bad line ends the parse and empties
 * the list, so a caller sees a whole file or nothing. Find walks the same list from the front.
 */
#include "ConfFile.h"

#include "StandinText.h"

namespace tconf {

namespace {

bool SameName(const std::wstring& a, const wchar_t* b)
{
    return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b, -1, TRUE) == CSTR_EQUAL;
}

// What one line says. A section line switches section to its name.
struct LineMeaning {
    std::wstring problem; // empty for a line of the format
    bool isKey = false;
    std::wstring key;
    std::wstring value;
};

// Blank and comment lines come back with no problem and isKey false, which Parse passes over.
LineMeaning ReadLine(const std::wstring& raw, std::wstring& section)
{
    LineMeaning m;
    const std::wstring line = standin::Trim(raw);
    if (line.empty() || line[0] == L'#' || line[0] == L';')
        return m;
    if (line[0] == L'[') {
        // The size test also keeps size() - 2 below from wrapping around.
        if (line.size() < 2 || line.back() != L']') {
            m.problem = L"a section line without its closing ']'";
            return m;
        }
        std::wstring name = standin::Trim(line.substr(1, line.size() - 2));
        if (name.empty())
            m.problem = L"a section without a name";
        else
            section = std::move(name);
        return m;
    }
    // The first '=' splits the line, so "a = b = c" gives the key "a" and the value "b = c".
    const size_t eq = line.find(L'=');
    if (eq == std::wstring::npos) {
        m.problem = L"neither a section nor a key = value line";
        return m;
    }
    m.key = standin::Trim(line.substr(0, eq));
    if (m.key.empty())
        m.problem = L"a value without a key";
    else if (section.empty())
        m.problem = L"a key before the first section";
    m.isKey = m.problem.empty();
    // Trimmed before unquoting, so the blanks around the quotes go first.
    m.value = standin::Unquote(standin::Trim(line.substr(eq + 1)));
    return m;
}

} // namespace

bool ConfFile::Parse(const std::wstring& text, std::wstring& problem)
{
    m_entries.clear();
    const std::vector<std::wstring> lines = standin::SplitLines(text);
    std::wstring section;
    for (size_t i = 0; i < lines.size(); ++i) {
        LineMeaning m = ReadLine(lines[i], section);
        if (!m.problem.empty()) {
            problem = L"line " + std::to_wstring(i + 1) + L": " + m.problem;
            m_entries.clear();
            return false;
        }
        if (m.isKey)
            m_entries.push_back({section, std::move(m.key), std::move(m.value)});
    }
    return true;
}

const std::wstring* ConfFile::Find(const wchar_t* section, const wchar_t* key) const
{
    if (!section || !key)
        return nullptr;
    for (const Entry& e : m_entries) {
        // A section may be opened twice in a file; its entries then simply lie apart in the list.
        // The returned pointer refers into m_entries and is dead after the next Parse or Clear.
        if (SameName(e.section, section) && SameName(e.key, key))
            return &e.value;
    }
    return nullptr;
}

} // namespace tconf

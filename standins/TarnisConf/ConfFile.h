#pragma once
// One configuration file's contents (format in README.md): [section] lines
// and key = value lines, names matched without regard to case, the first of
// equal names winning.
#include <windows.h>

#include <string>
#include <vector>

namespace tconf {

class ConfFile {
public:
    // Replaces the contents with those of text. False on a line that is
    // neither a section, a key, a comment nor blank, with its number and
    // what is wrong in problem; the contents are then empty.
    bool Parse(const std::wstring& text, std::wstring& problem);
    void Clear() { m_entries.clear(); }

    // The value, or null when the section has no such key (or either name is null).
    const std::wstring* Find(const wchar_t* section, const wchar_t* key) const;

private:
    struct Entry {
        std::wstring section;
        std::wstring key;
        std::wstring value;
    };
    std::vector<Entry> m_entries;
};

} // namespace tconf

#pragma once
// A small XML reader for the theme files: UTF-8 (with or without a byte
// order mark), elements, attributes, text, comments, the declaration, CDATA,
// the five named entities and numeric character references. Enough for the
// stand-in's own formats; nothing depends on Wine's XML components.
#include <windows.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pv {

struct XmlNode {
    std::wstring name;
    std::vector<std::pair<std::wstring, std::wstring>> attrs;
    std::vector<std::shared_ptr<XmlNode>> children;
    std::wstring text; // character data directly inside the element, trimmed
    std::wstring source; // the root of a file: the file's path (files it names are found beside it)

    // The attribute's value, or null when it is absent.
    const std::wstring* Attr(const wchar_t* key) const;
    std::wstring AttrOr(const wchar_t* key, const wchar_t* fallback) const;
    int IntAttr(const wchar_t* key, int fallback) const;
    // The first child with that element name, or null.
    const XmlNode* Child(const wchar_t* childName) const;
};

// Parses a whole document; null and a message when it is not well formed.
std::shared_ptr<XmlNode> ParseXml(const std::string& utf8, std::wstring* error);
// Reads and parses a file; null when it is missing or malformed.
std::shared_ptr<XmlNode> LoadXmlFile(const std::wstring& path, std::wstring* error);

// A deep copy: templates freeze their description.
std::shared_ptr<XmlNode> CloneXml(const XmlNode& node);

// "l,t,r,b" / "r,g,b" / numbers, shared by the builder and the painter.
bool ParseRect(const std::wstring& text, RECT* rect);
bool ParseColor(const std::wstring& text, COLORREF* color);
// Decimal or 0x hex; fallback when the text is no number.
long ParseNumber(const std::wstring& text, long fallback);

} // namespace pv

#include "Xml.h"

#include "StandinText.h"

#include <cwchar>
#include <cwctype>

namespace pv {

namespace {

std::wstring Widen(const std::string& s)
{
    if (s.empty())
        return std::wstring();
    int n = ::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), &out[0], n);
    return out;
}

class Parser {
public:
    explicit Parser(std::wstring text) : m_s(std::move(text)) {}

    std::shared_ptr<XmlNode> Document(std::wstring* error)
    {
        std::shared_ptr<XmlNode> root;
        SkipMisc();
        if (!Eof()) {
            root = Element();
            if (root)
                SkipMisc();
            if (root && !Eof())
                Fail(L"content after the root element");
        } else {
            Fail(L"no root element");
        }
        if (!m_error.empty()) {
            if (error)
                *error = m_error + L" at offset " + std::to_wstring(m_pos);
            return nullptr;
        }
        return root;
    }

private:
    bool Eof() const { return m_pos >= m_s.size(); }
    bool StartsWith(const wchar_t* lit) const { return m_s.compare(m_pos, std::wcslen(lit), lit) == 0; }
    void Fail(const wchar_t* what)
    {
        if (m_error.empty())
            m_error = what;
    }
    void SkipSpace()
    {
        while (!Eof() && std::iswspace(m_s[m_pos]))
            ++m_pos;
    }
    bool SkipPast(const wchar_t* lit)
    {
        size_t at = m_s.find(lit, m_pos);
        if (at == std::wstring::npos) {
            Fail(L"unterminated markup");
            m_pos = m_s.size();
            return false;
        }
        m_pos = at + std::wcslen(lit);
        return true;
    }
    // Declarations, processing instructions, comments and white space.
    void SkipMisc()
    {
        for (;;) {
            SkipSpace();
            if (StartsWith(L"<?")) {
                if (!SkipPast(L"?>"))
                    return;
            } else if (StartsWith(L"<!--")) {
                if (!SkipPast(L"-->"))
                    return;
            } else if (StartsWith(L"<!DOCTYPE")) {
                if (!SkipPast(L">"))
                    return;
            } else {
                return;
            }
        }
    }
    static bool IsNameChar(wchar_t c)
    {
        return std::iswalnum(c) || c == L'_' || c == L'-' || c == L'.' || c == L':' || c > 0x7f;
    }
    std::wstring Name()
    {
        size_t b = m_pos;
        while (!Eof() && IsNameChar(m_s[m_pos]))
            ++m_pos;
        if (b == m_pos)
            Fail(L"name expected");
        return m_s.substr(b, m_pos - b);
    }
    // Character data up to `stop`, entities decoded.
    std::wstring CharData(wchar_t stop)
    {
        std::wstring out;
        while (!Eof() && m_s[m_pos] != stop) {
            if (stop == L'<' && m_s[m_pos] == L'<')
                break;
            if (m_s[m_pos] == L'&') {
                Entity(out);
                if (!m_error.empty())
                    return out;
            } else {
                out += m_s[m_pos++];
            }
        }
        return out;
    }
    void Entity(std::wstring& out)
    {
        size_t end = m_s.find(L';', m_pos);
        if (end == std::wstring::npos || end - m_pos > 12) {
            Fail(L"bad entity");
            return;
        }
        std::wstring ent = m_s.substr(m_pos + 1, end - m_pos - 1);
        m_pos = end + 1;
        if (ent == L"lt")
            out += L'<';
        else if (ent == L"gt")
            out += L'>';
        else if (ent == L"amp")
            out += L'&';
        else if (ent == L"quot")
            out += L'"';
        else if (ent == L"apos")
            out += L'\'';
        else if (ent.size() > 1 && ent[0] == L'#') {
            bool hex = ent[1] == L'x' || ent[1] == L'X';
            wchar_t* stop = nullptr;
            const wchar_t* digits = ent.c_str() + (hex ? 2 : 1);
            unsigned long code = std::wcstoul(digits, &stop, hex ? 16 : 10);
            if (!*digits || *stop || code == 0 || code > 0x10FFFF) {
                Fail(L"bad character reference");
                return;
            }
            if (code >= 0x10000) {
                code -= 0x10000;
                out += static_cast<wchar_t>(0xD800 + (code >> 10));
                out += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
            } else {
                out += static_cast<wchar_t>(code);
            }
        } else {
            Fail(L"unknown entity");
        }
    }
    std::shared_ptr<XmlNode> Element()
    {
        if (Eof() || m_s[m_pos] != L'<') {
            Fail(L"element expected");
            return nullptr;
        }
        ++m_pos;
        auto node = std::make_shared<XmlNode>();
        node->name = Name();
        if (!m_error.empty())
            return nullptr;
        for (;;) {
            SkipSpace();
            if (Eof()) {
                Fail(L"unterminated start tag");
                return nullptr;
            }
            if (StartsWith(L"/>")) {
                m_pos += 2;
                return node;
            }
            if (m_s[m_pos] == L'>') {
                ++m_pos;
                break;
            }
            std::wstring key = Name();
            SkipSpace();
            if (!m_error.empty() || Eof() || m_s[m_pos] != L'=') {
                Fail(L"'=' expected");
                return nullptr;
            }
            ++m_pos;
            SkipSpace();
            if (Eof() || (m_s[m_pos] != L'"' && m_s[m_pos] != L'\'')) {
                Fail(L"quoted value expected");
                return nullptr;
            }
            wchar_t quote = m_s[m_pos++];
            std::wstring value = CharData(quote);
            if (!m_error.empty())
                return nullptr;
            if (Eof()) {
                Fail(L"unterminated attribute");
                return nullptr;
            }
            ++m_pos;
            node->attrs.emplace_back(std::move(key), std::move(value));
        }
        // Content.
        std::wstring text;
        for (;;) {
            if (Eof()) {
                Fail(L"unterminated element");
                return nullptr;
            }
            if (StartsWith(L"</")) {
                m_pos += 2;
                std::wstring end = Name();
                SkipSpace();
                if (end != node->name || Eof() || m_s[m_pos] != L'>') {
                    Fail(L"mismatched end tag");
                    return nullptr;
                }
                ++m_pos;
                node->text = standin::Trim(text);
                return node;
            }
            if (StartsWith(L"<!--")) {
                if (!SkipPast(L"-->"))
                    return nullptr;
            } else if (StartsWith(L"<![CDATA[")) {
                m_pos += 9;
                size_t end = m_s.find(L"]]>", m_pos);
                if (end == std::wstring::npos) {
                    Fail(L"unterminated CDATA");
                    return nullptr;
                }
                text += m_s.substr(m_pos, end - m_pos);
                m_pos = end + 3;
            } else if (StartsWith(L"<?")) {
                if (!SkipPast(L"?>"))
                    return nullptr;
            } else if (m_s[m_pos] == L'<') {
                auto child = Element();
                if (!child)
                    return nullptr;
                node->children.push_back(std::move(child));
            } else {
                text += CharData(L'<');
                if (!m_error.empty())
                    return nullptr;
            }
        }
    }

    std::wstring m_s;
    size_t m_pos = 0;
    std::wstring m_error;
};

} // namespace

const std::wstring* XmlNode::Attr(const wchar_t* key) const
{
    for (const auto& a : attrs) {
        if (a.first == key)
            return &a.second;
    }
    return nullptr;
}

std::wstring XmlNode::AttrOr(const wchar_t* key, const wchar_t* fallback) const
{
    const std::wstring* v = Attr(key);
    return v ? *v : std::wstring(fallback);
}

int XmlNode::IntAttr(const wchar_t* key, int fallback) const
{
    const std::wstring* v = Attr(key);
    return v ? static_cast<int>(ParseNumber(*v, fallback)) : fallback;
}

const XmlNode* XmlNode::Child(const wchar_t* childName) const
{
    for (const auto& c : children) {
        if (c->name == childName)
            return c.get();
    }
    return nullptr;
}

std::shared_ptr<XmlNode> ParseXml(const std::string& utf8, std::wstring* error)
{
    std::string body = utf8;
    if (body.size() >= 3 && static_cast<unsigned char>(body[0]) == 0xEF &&
        static_cast<unsigned char>(body[1]) == 0xBB && static_cast<unsigned char>(body[2]) == 0xBF)
        body.erase(0, 3);
    return Parser(Widen(body)).Document(error);
}

std::shared_ptr<XmlNode> LoadXmlFile(const std::wstring& path, std::wstring* error)
{
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        if (error)
            *error = L"cannot open the file";
        return nullptr;
    }
    std::string bytes;
    char buf[8192];
    DWORD got = 0;
    while (::ReadFile(file, buf, sizeof(buf), &got, nullptr) && got > 0)
        bytes.append(buf, got);
    ::CloseHandle(file);
    std::shared_ptr<XmlNode> doc = ParseXml(bytes, error);
    if (doc)
        doc->source = path;
    return doc;
}

std::shared_ptr<XmlNode> CloneXml(const XmlNode& node)
{
    auto copy = std::make_shared<XmlNode>();
    copy->name = node.name;
    copy->attrs = node.attrs;
    copy->text = node.text;
    copy->source = node.source;
    for (const auto& c : node.children)
        copy->children.push_back(CloneXml(*c));
    return copy;
}

namespace {

bool ParseInts(const std::wstring& text, long* values, int count)
{
    const wchar_t* p = text.c_str();
    for (int i = 0; i < count; ++i) {
        while (std::iswspace(*p))
            ++p;
        wchar_t* end = nullptr;
        values[i] = std::wcstol(p, &end, 10);
        if (end == p)
            return false;
        p = end;
        while (std::iswspace(*p))
            ++p;
        if (i + 1 < count) {
            if (*p != L',')
                return false;
            ++p;
        }
    }
    return *p == L'\0';
}

} // namespace

bool ParseRect(const std::wstring& text, RECT* rect)
{
    long v[4];
    if (!ParseInts(text, v, 4))
        return false;
    *rect = RECT{v[0], v[1], v[2], v[3]};
    return true;
}

bool ParseColor(const std::wstring& text, COLORREF* color)
{
    long v[3];
    if (!ParseInts(text, v, 3))
        return false;
    *color = RGB(v[0] & 0xFF, v[1] & 0xFF, v[2] & 0xFF);
    return true;
}

long ParseNumber(const std::wstring& text, long fallback)
{
    if (text.empty())
        return fallback;
    wchar_t* end = nullptr;
    long v = static_cast<long>(std::wcstoul(text.c_str(), &end, 0));
    if (text[0] == L'-')
        v = std::wcstol(text.c_str(), &end, 0);
    return (end && *end == L'\0') ? v : fallback;
}

} // namespace pv

#include "core/util/UrlEncode.h"

#include <string>

namespace varnolith {

namespace {

bool IsUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

} // namespace

atl::CString PercentEncodeUtf8(const wchar_t* text)
{
    static const wchar_t kHex[] = L"0123456789ABCDEF";
    const std::string utf8 = atl::ToUtf8(text ? text : L"");
    atl::CString encoded;
    encoded.reserve(utf8.size() * 3);
    for (char ch : utf8) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            encoded += static_cast<wchar_t>(c);
        } else {
            encoded += L'%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 0x0F];
        }
    }
    return encoded;
}

atl::CString UrlEscapeUtf8(const wchar_t* text)
{
    static const wchar_t kHex[] = L"0123456789abcdef";
    const std::string utf8 = atl::ToUtf8(text ? text : L"");
    if (utf8.empty())
        return atl::CString(text);
    atl::CString escaped;
    escaped.reserve(utf8.size() * 3);
    for (char ch : utf8) {
        const unsigned char c = static_cast<unsigned char>(ch);
        escaped += L'%';
        escaped += kHex[c >> 4];
        escaped += kHex[c & 0x0F];
    }
    return escaped;
}

} // namespace varnolith

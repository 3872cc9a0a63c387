#include "core/items/PinyinKey.h"

#include "VarnolithEng.h"
#include "core/items/GB2312SyllableTable.h"

#include <algorithm>
#include <locale>
#include <string>

namespace varnolith {

namespace {

const char kNoSyllable[] = "?";

const char* SyllableName(unsigned short index)
{
    if (index == 0 || index >= kGB2312SyllableNameCount)
        return kNoSyllable;
    return kGB2312SyllableNames[index];
}

const char* Level1Syllable(int code)
{
    const GB2312SyllableRange* begin = kGB2312Level1;
    const GB2312SyllableRange* end = kGB2312Level1 + kGB2312Level1Count;
    // The last range that starts at or before the code.
    const GB2312SyllableRange* it = std::upper_bound(
        begin, end, code, [](int c, const GB2312SyllableRange& r) { return c < r.first; });
    if (it == begin)
        return kNoSyllable;
    --it;
    return code <= it->last ? SyllableName(it->syllable) : kNoSyllable;
}

const char* Level2Syllable(int code)
{
    const GB2312SyllableCode* begin = kGB2312Level2;
    const GB2312SyllableCode* end = kGB2312Level2 + kGB2312Level2Count;
    const GB2312SyllableCode* it = std::lower_bound(
        begin, end, code, [](const GB2312SyllableCode& r, int c) { return r.code < c; });
    if (it == end || it->code != code)
        return kNoSyllable;
    return SyllableName(it->syllable);
}

std::string ToThreadCodePage(const wchar_t* name)
{
    int n = ::WideCharToMultiByte(CP_THREAD_ACP, 0, name, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1)
        return std::string();
    std::string bytes(static_cast<size_t>(n), '\0');
    n = ::WideCharToMultiByte(CP_THREAD_ACP, 0, name, -1, &bytes[0], n, nullptr, nullptr);
    bytes.resize(n > 0 ? static_cast<size_t>(n - 1) : 0);
    return bytes;
}

} // namespace

const char* GB2312SyllableOf(int code)
{
    if (code >= 1601 && code <= 5589)
        return Level1Syllable(code);
    if (code >= 5601 && code <= 8794)
        return Level2Syllable(code);
    return kNoSyllable;
}

atl::CString ToPinyinKey(const wchar_t* name)
{
    atl::CString key;
    if (!name || !*name)
        return key;
    const std::string bytes = ToThreadCodePage(name);
    key.reserve(bytes.size() * 3);
    for (size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            key += static_cast<wchar_t>(b);
            continue;
        }
        if (b > 160 && i + 1 < bytes.size()) {
            const unsigned char b2 = static_cast<unsigned char>(bytes[i + 1]);
            if (b2 > 160) {
                key += L',';
                for (const char* s = GB2312SyllableOf((b - 160) * 100 + (b2 - 160)); *s; ++s)
                    key += static_cast<wchar_t>(*s);
                ++i;
                continue;
            }
        }
        // Any other byte is dropped on its own; the next one is looked at afresh.
    }
    key.MakeLower();
    return key;
}

bool CompareSoftNameKeys(const atl::CString& a, const atl::CString& b)
{
    if (!a.empty() && !b.empty()) {
        const bool chineseA = a[0] == L',';
        const bool chineseB = b[0] == L',';
        if (chineseA != chineseB)
            return chineseA;
    }
    const std::collate<wchar_t>& coll = std::use_facet<std::collate<wchar_t>>(std::locale());
    return coll.compare(a.data(), a.data() + a.size(), b.data(), b.data() + b.size()) > 0;
}

bool CompareSoftNames(IVarnolithSoftItem* a, IVarnolithSoftItem* b)
{
    return CompareSoftNameKeys(ToPinyinKey(a ? a->GetName() : nullptr),
                               ToPinyinKey(b ? b->GetName() : nullptr));
}

} // namespace varnolith

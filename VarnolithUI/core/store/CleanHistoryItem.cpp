/*
 * Reads CleanLog.ini into entries, sorts them by date and acts on a chosen one. LoadCleanHistory
 * takes the section names as ids and keeps the dates as text, which is parsed again at each
 * comparison. ReinstallCleanedSoft turns away ids that are not program keys, then picks between a
 * web search and the software manager.
 */
#include "core/store/CleanHistoryItem.h"

#include "VarnolithSettings.h"
#include "core/store/CleanHistory.h"
#include "core/store/HistoryIconFile.h"
#include "core/store/IniPaths.h"
#include "core/store/IniProfile.h"
#include "core/store/IniReader.h"
#include "core/store/Wareboss.h"
#include "core/suite/UtilShellHelper.h"
#include "core/util/UrlEncode.h"

#include <algorithm>
#include <cwchar>

namespace varnolith {

bool CleanHistoryItem::DeleteSection() const
{
    // The null key removes the whole section; the null value also keeps WriteIniString from
    // creating the folder or the file.
    return WriteIniString(GetCleanLogIniPath().c_str(), id.c_str(), nullptr, nullptr);
}

atl::CString CleanHistoryItem::IconPath() const
{
    // GetHistoryIconPath by itself would accept an id such as "abc"; the program key test comes
    // first and rejects it.
    return CanReinstall() ? GetHistoryIconPath(id.c_str()) : atl::CString();
}

bool CleanHistoryItem::CanReinstall() const
{
    return IsProgramKey(id.c_str());
}

std::vector<std::unique_ptr<CleanHistoryItem>> LoadCleanHistory()
{
    std::vector<std::unique_ptr<CleanHistoryItem>> entries;
    CIniReader reader(GetCleanLogIniPath().c_str());
    reader.LoadSectionNames();
    for (const atl::CString& section : reader.Names()) {
        auto entry = std::make_unique<CleanHistoryItem>();
        entry->id = section;
        entry->name = reader.ReadString(section.c_str(), kHistoryNameKey);
        entry->cleandate = reader.ReadString(section.c_str(), kHistoryDateKey);
        entry->url = reader.ReadString(section.c_str(), kHistoryUrlKey);
        entries.push_back(std::move(entry));
    }
    return entries;
}

INT64 ReadCleanDate(const wchar_t* text)
{
    // wcstoll saturates at the range's ends instead of wrapping.
    return text ? static_cast<INT64>(std::wcstoll(text, nullptr, 10)) : 0;
}

bool CompareCleanDateDesc(const CleanHistoryItem& a, const CleanHistoryItem& b)
{
    // Numbers are compared, not texts: 1000000000 is later than 999999999 although its text sorts
    // lower. Equal dates give false both ways, which std::sort requires.
    return ReadCleanDate(a.cleandate.c_str()) > ReadCleanDate(b.cleandate.c_str());
}

void SortCleanHistory(std::vector<std::unique_ptr<CleanHistoryItem>>& entries)
{
    std::sort(entries.begin(), entries.end(),
              [](const std::unique_ptr<CleanHistoryItem>& a, const std::unique_ptr<CleanHistoryItem>& b) {
                  // Both pointers are dereferenced, so the vector must hold no null entry.
                  return CompareCleanDateDesc(*a, *b);
              });
}

bool IsWebSearchKey(const wchar_t* id)
{
    // "100991234" matches; "10099" is too short and "1009912345" too long.
    return id && std::wcslen(id) == 9 && std::wcsncmp(id, L"10099", 5) == 0;
}

atl::CString BuildSoftSearchUrl(const wchar_t* name)
{
    atl::CString url = L"https://" VARNOLITH_SEARCH_HOST L"/s?ie=utf-8&src=" VARNOLITH_SEARCH_TAG L"&q=";
    url += UrlEscapeUtf8(name);
    return url;
}

void ReinstallCleanedSoft(const CleanHistoryItem& entry)
{
    if (!entry.CanReinstall())
        return;
    if (IsWebSearchKey(entry.id.c_str())) {
        if (CUtilShellHelper* shell = GetUtilShellHelper())
            shell->OpenUrl(BuildSoftSearchUrl(entry.name.c_str()).c_str());
        // Returns even when there was no shell helper, so a web search key does not reach the
        // software manager.
        return;
    }
    DownloadSoftByWareboss(entry.id.c_str());
}

} // namespace varnolith

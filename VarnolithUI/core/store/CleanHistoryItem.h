#pragma once
// One entry of the cleanup history as the history windows read it from
// CleanLog.ini, and what a person can do with it: take it out of the
// history, or get the program again.
#include "atl/CString.h"

#include <memory>
#include <vector>

namespace varnolith {

struct CleanHistoryItem {
    atl::CString id;        // the section name: the program's key
    atl::CString name;      // "name"
    atl::CString cleandate; // "cleandate": seconds since 1970 (UTC) as text
    atl::CString url;       // "url": kept, not shown

    // Removes the entry's whole section from CleanLog.ini; its icon file stays.
    bool DeleteSection() const;
    // The saved icon file, only for a program key; empty otherwise.
    atl::CString IconPath() const;
    // Whether the entry offers a reinstall: its id is a program key.
    bool CanReinstall() const;
};

// Every section of CleanLog.ini in file order, none skipped; a missing key
// reads as the empty text.
std::vector<std::unique_ptr<CleanHistoryItem>> LoadCleanHistory();

// A clean date as a signed 64-bit decimal number: leading blanks and a sign
// allowed, reading stops at the first other character, no digits give 0,
// numbers beyond the range give its end.
INT64 ReadCleanDate(const wchar_t* text);

// Ordering predicate for newest first: a's date is after b's.
bool CompareCleanDateDesc(const CleanHistoryItem& a, const CleanHistoryItem& b);

// Sorts newest first; entries of one date keep no defined order.
void SortCleanHistory(std::vector<std::unique_ptr<CleanHistoryItem>>& entries);

// The reinstall web search applies to keys of nine characters that begin
// with "10099"; every other program key goes to the software manager.
bool IsWebSearchKey(const wchar_t* id);
// "<scheme>://<search host>/s?ie=utf-8&src=<tag>&q=<UrlEscapeUtf8(name)>".
atl::CString BuildSoftSearchUrl(const wchar_t* name);

// Reinstalls the entry's program: the web search for its name, or the
// software manager with its key. Nothing for an entry without a program key.
void ReinstallCleanedSoft(const CleanHistoryItem& entry);

} // namespace varnolith

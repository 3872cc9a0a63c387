#pragma once
// Sort keys of display names: every GB2312 Chinese character becomes "," and
// its pinyin syllable, so Chinese names sort by pronunciation.
#include "atl/CString.h"

struct IVarnolithSoftItem;

namespace varnolith {

// Upper-case syllable of a GB2312 code (zone * 100 + position), "?" for a
// code that has none (symbols, empty positions, codes outside the table).
const char* GB2312SyllableOf(int code);

// The key of a display name, built from the calling thread's ANSI code page.
// Safe on any thread: nothing is shared.
atl::CString ToPinyinKey(const wchar_t* name);

// TRUE when key A goes before key B: keys that start with "," (Chinese
// names) first, then the others; each group in descending collation order.
bool CompareSoftNameKeys(const atl::CString& a, const atl::CString& b);

// The same order on the items' display names. Builds both keys on every
// call: callers sort with it directly.
bool CompareSoftNames(IVarnolithSoftItem* a, IVarnolithSoftItem* b);

} // namespace varnolith

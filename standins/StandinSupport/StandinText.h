#pragma once
// Text files the stand-ins read their data from (catalogues, configuration
// files): UTF-8 on disk, UTF-16 inside.
#include <windows.h>

#include <string>
#include <vector>

namespace standin {

// s without the white space at either end.
std::wstring Trim(const std::wstring& s);

// A text in double quotes keeps its blanks: `name = " a b "` gives " a b ".
// s without the quotes when it begins and ends with one, else s.
std::wstring Unquote(const std::wstring& s);

// The whole file as UTF-16, a leading UTF-8 BOM skipped. ERROR_SUCCESS, or
// the Win32 error that stopped it: the file API's own, ERROR_FILE_TOO_LARGE
// beyond 64 MiB, ERROR_NO_UNICODE_TRANSLATION for bytes that are not UTF-8.
DWORD ReadUtf8File(const std::wstring& path, std::wstring& text);

// The lines of text, split at "\n", each without a trailing "\r". A text
// that ends in "\n" has no empty last line.
std::vector<std::wstring> SplitLines(const std::wstring& text);

} // namespace standin

#pragma once
// What the build set for the library (cmake/VarnolithSettings.cmake), as its
// tests expect to see it: a build with other hosts passes the same tests.
#include "VarnolithSettings.h"

#include <string>

namespace vntest {

// The web search the cleanup history opens for an already encoded query.
inline std::wstring SearchUrl(const std::wstring& encodedQuery)
{
    return std::wstring(L"https://") + VARNOLITH_SEARCH_HOST + L"/s?ie=utf-8&src=" + VARNOLITH_SEARCH_TAG + L"&q=" +
           encodedQuery;
}

} // namespace vntest

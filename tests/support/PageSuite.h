#pragma once
// A suite of its own for a child that hosts the page: the running test
// executable, the framework, the base libraries, the library and the
// page's theme files as the parent lays them out. A theme file of the page
// may be replaced by text of the test's own.
#include "PrivateSuite.h"

#include <string>

namespace vntest {

// Config\newui\themes\default\Varnolith\<name>, relative to a suite folder.
std::wstring PageThemeFile(const std::wstring& name);

struct PageSuite {
    PrivateSuite suite{L"page"};
    std::wstring exe;

    // The proxy, the engine and the compiled theme only when asked for;
    // windowXml and resultXml replace VarnolithWindow.xml and
    // CleanResultWindow.xml, empty for the suite's own.
    bool Lay(bool proxy, bool engine, bool compiledTheme, const std::string& windowXml,
             const std::string& resultXml = std::string());
    // The suite's copy of a page theme file, or text in its place.
    bool AddTheme(const std::wstring& name, const std::string& text);
};

} // namespace vntest

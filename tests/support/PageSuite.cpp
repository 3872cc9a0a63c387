/*
 * Fills a suite folder one copy at a time. Lay keeps a running ok, and its && chains skip the
 * remaining copies after the first failure; the executable is copied first and its new path stays
 * in exe.
 */
#include "PageSuite.h"

#include "ChildProcess.h"
#include "SiteFixture.h"

namespace vntest {

std::wstring PageThemeFile(const std::wstring& name)
{
    return L"Config\\newui\\themes\\default\\Varnolith\\" + name;
}

bool PageSuite::AddTheme(const std::wstring& name, const std::string& text)
{
    if (text.empty())
        return suite.AddFromSuite(PageThemeFile(name));
    ScopedFile written(suite.Path(name), text);
    return suite.CopyIn(written.Path(), PageThemeFile(name));
}

bool PageSuite::Lay(bool proxy, bool engine, bool compiledTheme, const std::string& windowXml,
                    const std::string& resultXml)
{
    const std::wstring self = SelfPath();
    // Only the file name is kept: C:\t\page.exe becomes page.exe. Without a backslash, npos + 1
    // wraps to 0 and the whole string is used.
    exe = suite.AddSelf(self.substr(self.find_last_of(L'\\') + 1));
    bool ok = !exe.empty() && suite.AddFromSuite(L"Pavilo.dll") && suite.AddFromSuite(L"TarnisBase.dll") &&
              suite.AddFromSuite(L"Tarnisutil.dll") && !suite.AddLibrary().empty() &&
              suite.AddFromSuite(L"Config\\newui\\themes\\default\\theme_varnolith.xml") &&
              AddTheme(L"CleanResultWindow.xml", resultXml);
    if (proxy)
        ok = ok && suite.AddFromSuite(L"Utils\\PaviloProxy.dll");
    if (engine)
        ok = ok && suite.AddFromSuite(L"Varnolith\\VarnolithEng.dll");
    if (compiledTheme)
        ok = ok && suite.AddFromSuite(PageThemeFile(L"varnolith_theme.ui"));
    ok = ok && AddTheme(L"VarnolithWindow.xml", windowXml);
    return ok && suite.Ok();
}

} // namespace vntest

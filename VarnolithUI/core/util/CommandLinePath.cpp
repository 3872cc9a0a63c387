#include "core/util/CommandLinePath.h"

namespace varnolith {

namespace {

// Drops everything up to and including the launcher word when something
// follows it.
void SkipLauncher(atl::CString& text, const wchar_t* launcher)
{
    int at = text.Find(launcher);
    if (at < 0)
        return;
    int end = at + static_cast<int>(wcslen(launcher));
    if (end < text.GetLength())
        text = text.Mid(end);
}

void CutBefore(atl::CString& text, const wchar_t* marker)
{
    int at = text.Find(marker);
    if (at >= 0)
        text = text.Left(at);
}

} // namespace

atl::CString CommandLineToPath(const wchar_t* commandLine)
{
    atl::CString text(commandLine);
    text.MakeLower();
    SkipLauncher(text, L"rundll32.exe ");
    SkipLauncher(text, L"rundll32 ");

    CutBefore(text, L" //");
    CutBefore(text, L" --");
    // A switch follows a program name such as "setup.exe -u"; a dash inside a
    // folder name ("my -tools\") is kept.
    int dash = text.Find(L" -");
    if (dash >= 4 && text[dash - 4] == L'.')
        text = text.Left(dash);
    CutBefore(text, L" %");
    CutBefore(text, L" ,");
    CutBefore(text, L",");
    text.Trim();
    return text;
}

} // namespace varnolith

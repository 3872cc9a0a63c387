#include "core/trust/DamagedFileReport.h"

#include "VarnolithSettings.h"
#include "atl/NoThrow.h"
#include "core/trust/SuiteBeta.h"

#include <shellapi.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>

namespace varnolith {

namespace {

// The message is built in a buffer of this many characters, 0 included;
// a piece that does not fit is cut.
const size_t kTextChars = 2048;

void AppendBounded(atl::CString& text, const wchar_t* piece)
{
    if (!piece)
        return;
    size_t room = kTextChars - 1 - text.size();
    text.append(piece, std::min(room, std::wcslen(piece)));
}

} // namespace

atl::CString FormatDamagedFileText(const wchar_t* path, const wchar_t* caption)
{
    atl::CString text;
    const wchar_t* pieces[] = {
        L"发现", caption, L"的文件已被破坏，不是原版文件。\n请重新安装", caption,
        L"并进行木马扫描。\n\n被破坏的文件：", path, L"\n\n是否立即下载最新版？  ",
    };
    for (const wchar_t* piece : pieces)
        AppendBounded(text, piece);
    return text;
}

atl::CString GetSetupDownloadUrl(bool beta)
{
    return atl::FormatString(L"https://%s%s", VARNOLITH_DOWNLOAD_HOST,
                             beta ? L"/setupbeta.exe" : L"/setup.exe");
}

void ReportDamagedFile(const wchar_t* path, const wchar_t* caption)
{
    // Whatever happens on the way, the process ends here.
    atl::NoThrow([&] {
        atl::CString text = FormatDamagedFileText(path, caption);
        int answer = ::MessageBoxW(::GetActiveWindow(), text.c_str(), caption, MB_YESNO | MB_ICONERROR);
        if (answer == IDYES) {
            atl::CString url = GetSetupDownloadUrl(IsSuiteBeta() != 0);
            ::ShellExecuteW(nullptr, L"open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        }
    });
    std::exit(0);
}

} // namespace varnolith

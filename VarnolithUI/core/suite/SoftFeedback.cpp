#include "core/suite/SoftFeedback.h"

#include "atl/UniqueHandle.h"
#include "core/suite/MachineId.h"
#include "core/suite/ScanCacheArchive.h"
#include "core/trust/TrustedShell.h"
#include "core/util/CommandLineArg.h"
#include "core/util/PathText.h"
#include "core/util/SuiteFolder.h"
#include "core/util/SuitePaths.h"
#include "core/util/UserFolders.h"
#include "core/util/WndImage.h"

namespace varnolith {

namespace {

const wchar_t kFeedbackFolder[] = L"Corvane\\Varnolith\\Temp";
const wchar_t kScreenshotName[] = L"feedback.png";
const wchar_t kToolPath[] = L"Utils\\TarnisFeedback.exe";
const wchar_t kCategory[] = L"TarnisSuggestion";
const wchar_t kDescription[] = L"Varnolith反馈：\n";

void DeleteIfPresent(const wchar_t* path)
{
    if (::GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES)
        return;
    ::SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileW(path);
}

atl::CString MakeScreenshot(HWND window, const atl::CString& folder)
{
    if (folder.IsEmpty())
        return atl::CString();
    const atl::CString path = folder + L"\\" + kScreenshotName;
    DeleteIfPresent(path.c_str());
    atl::UniqueBitmap image = CaptureWndImage(window);
    if (!image || !SaveWndImage(image.get(), path.c_str(), WND_IMAGE_PNG))
        return atl::CString();
    return path;
}

// Only the user's own feedback folder is written: the scan cache is packed
// as it stands, the machine id from memory.
atl::CString MakeFeedbackArchive(const atl::CString& folder)
{
    atl::CString commonData;
    if (folder.IsEmpty() || FAILED(GetCommonAppDataFolder(commonData)))
        return atl::CString();
    atl::CString archive = folder;
    DeleteIfPresent(JoinPath(folder, kScanCacheArchiveName).c_str());
    if (!MakeScanCacheArchive(commonData, GetMachineId(), archive))
        archive.Empty();
    return archive;
}

} // namespace

bool BuildFeedbackCommandLine(const wchar_t* screenshot, const wchar_t* archive, atl::CString& commandLine)
{
    atl::CString category, description, image, file;
    if (!QuoteArgValue(kCategory, category) || !QuoteArgValue(kDescription, description) ||
        !QuoteArgValue(screenshot ? screenshot : L"", image) || !QuoteArgValue(archive ? archive : L"", file))
        return false;
    commandLine = L"/catlog=" + category + L" /desc=" + description + L" /image=" + image + L" /file=" + file;
    return true;
}

void SendSoftFeedback(HWND window)
{
    atl::CString appData;
    atl::CString folder;
    // Without the user's folder nothing is written anywhere else.
    if (SUCCEEDED(GetAppDataFolder(appData))) {
        folder = appData + kFeedbackFolder;
        if (!FileExists(folder.c_str()))
            CreateFolder(folder.c_str());
    }
    const atl::CString screenshot = MakeScreenshot(window, folder);
    const atl::CString archive = MakeFeedbackArchive(folder);

    const atl::CString suite = GetSuiteInstallFolder();
    if (suite.IsEmpty())
        return;
    const atl::CString tool = suite + kToolPath;
    if (!FileExists(tool.c_str()))
        return;
    atl::CString commandLine;
    if (!BuildFeedbackCommandLine(screenshot.c_str(), archive.c_str(), commandLine))
        return;
    ShellExecuteTrusted(tool.c_str(), window, commandLine.c_str(), SW_SHOW);
}

} // namespace varnolith

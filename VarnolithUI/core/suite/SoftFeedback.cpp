#include "core/suite/SoftFeedback.h"

#include "atl/UniqueHandle.h"
#include "core/suite/MachineId.h"
#include "core/trust/TrustedShell.h"
#include "core/util/CommandLineArg.h"
#include "core/util/SuiteFolder.h"
#include "core/util/SuitePaths.h"
#include "core/util/UserFolders.h"
#include "core/util/WndImage.h"
#include "core/util/ZipFolder.h"

namespace varnolith {

namespace {

const wchar_t kFeedbackFolder[] = L"Corvane\\Varnolith\\Temp";
const wchar_t kScanCacheFolder[] = L"corvane\\ScanCache";
const wchar_t kScreenshotName[] = L"feedback.png";
const wchar_t kArchiveName[] = L"ScanCache.zip";
const wchar_t kMachineIdName[] = L"mid.txt";
const wchar_t kToolPath[] = L"Utils\\TarnisFeedback.exe";
const wchar_t kCategory[] = L"TarnisSuggestion";
const wchar_t kDescription[] = L"Varnolith反馈：\n";

bool IsReparsePoint(const wchar_t* path)
{
    const DWORD attributes = ::GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

void DeleteIfPresent(const wchar_t* path)
{
    if (::GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES)
        return;
    ::SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileW(path);
}

// The machine id as UTF-16 with its mark, written only as a plain file in a
// plain folder: a link planted there would send the write elsewhere. TRUE
// when the file was made (and so is ours to remove).
bool WriteMachineIdFile(const atl::CString& folder, const atl::CString& path)
{
    if (IsReparsePoint(folder.c_str()) || IsReparsePoint(path.c_str()))
        return false;
    atl::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
                                       nullptr));
    if (!file)
        return false;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(file.get(), &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return false;
    const BYTE bom[2] = {0xFF, 0xFE};
    DWORD written = 0;
    ::WriteFile(file.get(), bom, sizeof(bom), &written, nullptr);
    const atl::CString id = GetMachineId();
    if (!id.IsEmpty())
        ::WriteFile(file.get(), id.c_str(), static_cast<DWORD>(id.GetLength() * sizeof(wchar_t)), &written, nullptr);
    return true;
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

atl::CString MakeScanCacheArchive(const atl::CString& folder)
{
    atl::CString commonData;
    const bool haveCommon = SUCCEEDED(GetCommonAppDataFolder(commonData));
    const atl::CString scanCache = haveCommon ? commonData + kScanCacheFolder : atl::CString();
    const atl::CString idFile = scanCache + L"\\" + kMachineIdName;
    const bool wroteId = haveCommon && WriteMachineIdFile(scanCache, idFile);

    atl::CString archive;
    if (haveCommon && !folder.IsEmpty()) {
        DeleteIfPresent((folder + L"\\" + kArchiveName).c_str());
        archive = folder;
        if (!ZipFolderTo(scanCache.c_str(), kArchiveName, archive))
            archive.Empty();
    }
    if (wroteId)
        DeleteIfPresent(idFile.c_str());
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
    const atl::CString archive = MakeScanCacheArchive(folder);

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

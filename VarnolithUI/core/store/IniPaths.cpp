/*
 * Finds the user's data folder and builds the full paths of the ini files below it. The APPDATA
 * variable is tried first and the shell second; GetIniFolder then adds the subfolder, and each
 * path getter keeps its result in a static. A change of APPDATA therefore does not move a path
 * already built. When no folder is found, empty text is passed up through each step.
 */
#include "core/store/IniPaths.h"

#include "core/util/PathText.h"
#include "core/util/SuitePaths.h"
#include "core/util/UserFolders.h"

#include <shlwapi.h>
#include <windows.h>

#include <vector>

namespace varnolith {

namespace {

const wchar_t kCleanFolder[] = L"Corvane\\Clean";

atl::CString ReadEnvironmentText(const wchar_t* name)
{
    // The sizing call counts the terminating null and the second call does not: a value of 5
    // characters gives 6 here and 5 below.
    const DWORD size = ::GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0)
        return atl::CString();
    std::vector<wchar_t> buf(size, L'\0');
    const DWORD n = ::GetEnvironmentVariableW(name, buf.data(), size);
    // A result of size or more means the value grew between the two calls and was not copied.
    if (n == 0 || n >= size)
        return atl::CString();
    return atl::CString(buf.data(), n);
}

atl::CString GetUserDataFolder()
{
    atl::CString folder = ReadEnvironmentText(L"APPDATA");
    // A relative folder would send the profile functions to the Windows folder.
    if (!folder.IsEmpty() && !::PathIsRelativeW(folder.c_str()))
        return folder;
    // May still hold the relative path just rejected, so it is cleared before the shell is asked.
    folder.Empty();
    if (FAILED(GetAppDataFolder(folder)))
        folder.Empty();
    return folder;
}

atl::CString BuildIniPath(const wchar_t* file)
{
    const atl::CString folder = GetIniFolder();
    return folder.IsEmpty() ? atl::CString() : JoinPath(folder, file);
}

} // namespace

atl::CString GetIniFolder()
{
    const atl::CString base = GetUserDataFolder();
    if (base.IsEmpty())
        return atl::CString();
    atl::CString folder = JoinPath(base, kCleanFolder);
    if (!FileExists(folder.c_str()))
        CreateFolder(folder.c_str());
    folder += L'\\';
    return folder;
}

atl::CString GetVarnolithIniPath()
{
    // Initialization of a local static runs once even when threads arrive together; the others
    // wait for the first.
    static const atl::CString path = BuildIniPath(L"Varnolith.ini");
    return path;
}

atl::CString GetCleanLogIniPath()
{
    static const atl::CString path = BuildIniPath(L"CleanLog.ini");
    return path;
}

atl::CString GetCleanLogExamIniPath()
{
    static const atl::CString path = BuildIniPath(L"CleanLogExam.ini");
    return path;
}

} // namespace varnolith

#include "XDesktop.h"

#include "HostOutput.h"

#include "atl/UniqueHandle.h"

#include <windows.h>

#include <fstream>

namespace host {

namespace {

// Where the host on the X desktop writes its exit code for the one that waits.
const wchar_t kResultVariable[] = L"VARNOLITH_HOST_RESULT";
const wchar_t kDesktopSize[] = L"1024x768";

std::wstring Variable(const wchar_t* name)
{
    wchar_t buf[MAX_PATH * 2] = {};
    const DWORD n = ::GetEnvironmentVariableW(name, buf, ARRAYSIZE(buf));
    return n > 0 && n < ARRAYSIZE(buf) ? std::wstring(buf) : std::wstring();
}

std::wstring DesktopName()
{
    wchar_t name[256] = {};
    DWORD needed = 0;
    if (!::GetUserObjectInformationW(::GetThreadDesktop(::GetCurrentThreadId()), UOI_NAME, name, sizeof(name),
                                     &needed))
        return std::wstring();
    return name;
}

} // namespace

DesktopPlace WhereToShowWindows()
{
    if (::lstrcmpiW(DesktopName().c_str(), L"Default") != 0)
        return DesktopPlace::Here;
    // Never a second time: a desktop that could not be made stays so.
    if (!Variable(kResultVariable).empty())
        return DesktopPlace::NoXDesktop;
    return Variable(L"DISPLAY").empty() ? DesktopPlace::NoDisplay : DesktopPlace::Relaunch;
}

int RunOnXDesktop(const std::wstring& command)
{
    wchar_t dir[MAX_PATH] = {};
    wchar_t resultFile[MAX_PATH] = {};
    if (!::GetTempPathW(ARRAYSIZE(dir), dir) || !::GetTempFileNameW(dir, L"vnx", 0, resultFile)) {
        Print(L"error: cannot make a temporary file (error %lu)\n", ::GetLastError());
        return 5;
    }
    ::SetEnvironmentVariableW(kResultVariable, resultFile);
    wchar_t exe[MAX_PATH * 2] = {};
    ::GetModuleFileNameW(nullptr, exe, ARRAYSIZE(exe));
    const std::wstring desktop = L"Varnolith" + std::to_wstring(::GetCurrentProcessId());
    std::wstring line = L"explorer.exe /desktop=" + desktop + L"," + kDesktopSize + L",x11 \"" + exe + L"\" " + command;
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    if (!::CreateProcessW(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
        Print(L"error: cannot start the X desktop (error %lu)\n", ::GetLastError());
        ::DeleteFileW(resultFile);
        return 5;
    }
    atl::UniqueHandleNull process(pi.hProcess);
    atl::UniqueHandleNull thread(pi.hThread);
    ::WaitForSingleObject(process.get(), INFINITE);
    int code = -1;
    std::ifstream(resultFile) >> code;
    ::DeleteFileW(resultFile);
    ::SetEnvironmentVariableW(kResultVariable, nullptr);
    if (code < 0) {
        Print(L"error: the host did not run on the X desktop (DISPLAY=%ls)\n", Variable(L"DISPLAY").c_str());
        return 5;
    }
    return code;
}

void RecordExitCode(int code)
{
    const std::wstring file = Variable(kResultVariable);
    if (!file.empty())
        std::ofstream(file.c_str(), std::ios::trunc) << code << '\n';
}

void ExitHost(int code)
{
    RecordExitCode(code);
    ::ExitProcess(static_cast<UINT>(code));
}

} // namespace host

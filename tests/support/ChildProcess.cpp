#include "ChildProcess.h"

#include "SuiteTest.h"

#include <shellapi.h>

#include <map>
#include <memory>

namespace vntest {

namespace {

std::map<std::wstring, ChildCaseFn>& ChildCases()
{
    static std::map<std::wstring, ChildCaseFn> cases;
    return cases;
}

const wchar_t kChildSwitch[] = L"--vn-child=";

} // namespace

ChildCaseRegistrar::ChildCaseRegistrar(const wchar_t* name, ChildCaseFn fn)
{
    ChildCases()[name] = fn;
}

bool RunChildCaseIfAsked(int* exitCode)
{
    int argc = 0;
    std::unique_ptr<wchar_t*, decltype(&::LocalFree)> argv(::CommandLineToArgvW(::GetCommandLineW(), &argc),
                                                           &::LocalFree);
    if (!argv)
        return false;
    std::vector<std::wstring> args(argv.get(), argv.get() + argc);
    const size_t prefix = ARRAYSIZE(kChildSwitch) - 1;
    if (args.size() < 2 || args[1].compare(0, prefix, kChildSwitch) != 0)
        return false;
    auto it = ChildCases().find(args[1].substr(prefix));
    if (it == ChildCases().end()) {
        *exitCode = 0xC4A5E;
        return true;
    }
    *exitCode = it->second(std::vector<std::wstring>(args.begin() + 2, args.end()));
    return true;
}

std::wstring SelfPath()
{
    std::vector<wchar_t> buf(32768);
    DWORD n = ::GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    return std::wstring(buf.data(), n);
}

std::wstring QuoteArg(const std::wstring& arg)
{
    if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos)
        return arg;
    std::wstring out = L"\"";
    size_t slashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++slashes;
            continue;
        }
        out.append(c == L'"' ? slashes * 2 + 1 : slashes, L'\\');
        slashes = 0;
        out += c;
    }
    out.append(slashes * 2, L'\\');
    out += L'"';
    return out;
}

ChildProcess::~ChildProcess()
{
    if (m_process && ::WaitForSingleObject(m_process.get(), 0) == WAIT_TIMEOUT) {
        ::TerminateProcess(m_process.get(), 0xDEAD);
        ::WaitForSingleObject(m_process.get(), 5000);
    }
}

bool ChildProcess::Start(const std::wstring& exe, const std::wstring& args, const EnvVars& env, bool suspended)
{
    // This process's environment with the additions, as a sorted block.
    std::map<std::wstring, std::wstring, bool (*)(const std::wstring&, const std::wstring&)> vars(
        [](const std::wstring& a, const std::wstring& b) { return Lower(a) < Lower(b); });
    std::unique_ptr<wchar_t, decltype(&::FreeEnvironmentStringsW)> inherited(::GetEnvironmentStringsW(),
                                                                            &::FreeEnvironmentStringsW);
    if (inherited) {
        for (const wchar_t* p = inherited.get(); *p; p += wcslen(p) + 1) {
            std::wstring entry(p);
            size_t eq = entry.find(L'=', 1);
            if (eq != std::wstring::npos)
                vars[entry.substr(0, eq)] = entry.substr(eq + 1);
        }
    }
    for (const auto& [name, value] : env) {
        if (value.empty())
            vars.erase(name);
        else
            vars[name] = value;
    }
    std::wstring block;
    for (const auto& [name, value] : vars)
        block += name + L"=" + value + L'\0';
    block += L'\0';

    std::wstring commandLine = QuoteArg(exe) + L" " + args;
    std::wstring folder = exe.substr(0, exe.find_last_of(L'\\'));
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    atl::UniqueFile output; // ours closes once the child has inherited it
    if (!m_outputFile.empty()) {
        SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
        output.reset(::CreateFileW(m_outputFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!output) {
            m_error = ::GetLastError();
            return false;
        }
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdOutput = si.hStdError = output.get();
    }
    PROCESS_INFORMATION pi = {};
    // Suspended until it is in its job, so that all it starts is in it too.
    const DWORD flags = CREATE_UNICODE_ENVIRONMENT | CREATE_SUSPENDED;
    const BOOL started = ::CreateProcessW(exe.c_str(), &commandLine[0], nullptr, nullptr, output ? TRUE : FALSE,
                                          flags, &block[0], folder.c_str(), &si, &pi);
    m_error = started ? 0 : ::GetLastError();
    if (!started)
        return false;
    m_thread.reset(pi.hThread);
    m_process.reset(pi.hProcess);
    m_pid = pi.dwProcessId;
    m_job.reset(::CreateJobObjectW(nullptr, nullptr));
    if (m_job && !::AssignProcessToJobObject(m_job.get(), m_process.get()))
        m_job.reset();
    return suspended || Resume();
}

namespace {

// Whether the process pid runs a program outside the Windows folder.
bool RunsOwnProgram(DWORD pid)
{
    atl::UniqueHandleNull process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    if (!process)
        return false; // gone meanwhile
    DWORD code = 0;
    if (::GetExitCodeProcess(process.get(), &code) && code != STILL_ACTIVE)
        return false;
    wchar_t image[MAX_PATH * 2] = {};
    DWORD size = ARRAYSIZE(image);
    wchar_t windows[MAX_PATH] = {};
    const UINT length = ::GetWindowsDirectoryW(windows, ARRAYSIZE(windows));
    if (!::QueryFullProcessImageNameW(process.get(), 0, image, &size) || !length)
        return true;
    return Lower(std::wstring(image).substr(0, length)) != Lower(windows);
}

} // namespace

bool ChildProcess::WaitForLaunched(DWORD timeoutMs)
{
    if (!m_job || !m_process || ::WaitForSingleObject(m_process.get(), timeoutMs) != WAIT_OBJECT_0)
        return false;
    const DWORD start = ::GetTickCount();
    for (;;) {
        struct {
            JOBOBJECT_BASIC_PROCESS_ID_LIST head;
            ULONG_PTR more[255];
        } list = {};
        list.head.NumberOfAssignedProcesses = 256;
        if (!::QueryInformationJobObject(m_job.get(), JobObjectBasicProcessIdList, &list, sizeof(list), nullptr))
            return false;
        bool running = false;
        for (DWORD i = 0; i < list.head.NumberOfProcessIdsInList && !running; ++i)
            running = RunsOwnProgram(static_cast<DWORD>(list.head.ProcessIdList[i]));
        if (!running)
            return true;
        if (::GetTickCount() - start >= timeoutMs)
            return false;
        ::Sleep(10);
    }
}

bool ChildProcess::StartCase(const std::wstring& exe, const wchar_t* name, const std::vector<std::wstring>& args,
                             const EnvVars& env, bool suspended)
{
    std::wstring line = std::wstring(kChildSwitch) + name;
    for (const std::wstring& arg : args)
        line += L" " + QuoteArg(arg);
    return Start(exe, line, env, suspended);
}

bool ChildProcess::Resume()
{
    return m_thread && ::ResumeThread(m_thread.get()) != static_cast<DWORD>(-1);
}

bool ChildProcess::Wait(DWORD timeoutMs, DWORD* exitCode)
{
    if (!m_process)
        return false;
    if (::WaitForSingleObject(m_process.get(), timeoutMs) != WAIT_OBJECT_0) {
        ::TerminateProcess(m_process.get(), 0xDEAD);
        ::WaitForSingleObject(m_process.get(), 5000);
        return false;
    }
    DWORD code = 0;
    ::GetExitCodeProcess(m_process.get(), &code);
    if (exitCode)
        *exitCode = code;
    return true;
}

} // namespace vntest

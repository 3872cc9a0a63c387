#pragma once
// Running a case in a child process: for code that ends the process, shows
// a modal message, or keeps once-per-process state.
//
// A test executable registers child cases with VN_CHILD_CASE(Name) { ... }.
// Started as "<exe> --vn-child=Name [args...]" it runs only that case and
// exits with its result; gtest does not run.
#include "atl/UniqueHandle.h"

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace vntest {

using ChildCaseFn = int (*)(const std::vector<std::wstring>& args);

struct ChildCaseRegistrar {
    ChildCaseRegistrar(const wchar_t* name, ChildCaseFn fn);
};

// Called by the test main: when the command line names a child case, runs
// it and stores its exit code in *exitCode (TRUE); FALSE otherwise.
bool RunChildCaseIfAsked(int* exitCode);

// Environment additions for a child: name, value (an empty value removes).
using EnvVars = std::vector<std::pair<std::wstring, std::wstring>>;

// The running executable's full path.
std::wstring SelfPath();
// A command-line argument with the quoting CommandLineToArgvW undoes.
std::wstring QuoteArg(const std::wstring& arg);

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess(); // ends a child still running
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts exe with the given (already quoted) arguments, this process's
    // environment plus env, the exe's folder as current directory. A
    // suspended child runs once Resume is called (e.g. after the test set
    // something up for its process id).
    bool Start(const std::wstring& exe, const std::wstring& args, const EnvVars& env = {},
               bool suspended = false);
    // Starts exe as child case `name` with the arguments (quoted here).
    bool StartCase(const std::wstring& exe, const wchar_t* name, const std::vector<std::wstring>& args = {},
                   const EnvVars& env = {}, bool suspended = false);
    bool Resume();
    // The child's standard output and error go to this file (made anew) from
    // the next Start on.
    void SetOutputFile(const std::wstring& path) { m_outputFile = path; }

    DWORD Pid() const { return m_pid; }
    HANDLE Handle() const { return m_process.get(); }
    DWORD StartError() const { return m_error; }
    // TRUE with the exit code when the child ended in time; a child that
    // did not is ended with code 0xDEAD and FALSE is returned.
    bool Wait(DWORD timeoutMs, DWORD* exitCode);
    // Once the child has ended: waits until no program it started (nor
    // theirs) still runs, so all they would log is logged. Programs of the
    // Windows folder (Wine's own services) do not count. FALSE when some
    // still ran after timeoutMs, or the child could not be followed.
    bool WaitForLaunched(DWORD timeoutMs);

private:
    atl::UniqueHandleNull m_process;
    atl::UniqueHandleNull m_thread;
    atl::UniqueHandleNull m_job; // the child and every process it starts
    DWORD m_pid = 0;
    DWORD m_error = 0;
    std::wstring m_outputFile;
};

} // namespace vntest

#define VN_CHILD_CASE(name)                                                              \
    static int VnChildCase_##name(const std::vector<std::wstring>& args);               \
    static ::vntest::ChildCaseRegistrar VnChildCaseReg_##name(L## #name, &VnChildCase_##name); \
    static int VnChildCase_##name([[maybe_unused]] const std::vector<std::wstring>& args)

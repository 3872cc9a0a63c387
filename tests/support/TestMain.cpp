#include "ChildProcess.h"
#include "LibraryFaults.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// The crash's own code as the exit code: left to the debugger, a crash may
// end the process with 0, which reads as a pass.
LONG WINAPI EndWithTheCrashCode(EXCEPTION_POINTERS* info)
{
    const DWORD code = info && info->ExceptionRecord ? info->ExceptionRecord->ExceptionCode : 0xDEAD;
    std::fprintf(stderr, "crash: exception 0x%08lx\n", static_cast<unsigned long>(code));
    std::fflush(stderr);
    ::TerminateProcess(::GetCurrentProcess(), code ? code : 0xDEAD);
    return EXCEPTION_EXECUTE_HANDLER;
}

} // namespace

// A crash must end the test process with a failure, never wait on a dialog.
int main(int argc, char** argv)
{
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    ::SetUnhandledExceptionFilter(&EndWithTheCrashCode);
    vntest::WatchLibraryFaults();
    int childExit = 0;
    if (vntest::RunChildCaseIfAsked(&childExit)) {
        // A child case that met an access violation in the library fails
        // with its own code, whatever it answered.
        const std::vector<std::string> faults = vntest::TakeLibraryFaults();
        for (const std::string& fault : faults)
            std::fprintf(stderr, "child case: the library raised an %s\n", fault.c_str());
        std::fflush(stderr);
        return faults.empty() ? childExit : vntest::kLibraryFaultExit;
    }
    ::testing::InitGoogleTest(&argc, argv);
    vntest::FailTestsOnLibraryFaults();
    const int result = RUN_ALL_TESTS();
    return result == 0 && vntest::LibraryFaultsOutsideTests() ? 1 : result;
}

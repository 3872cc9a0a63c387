#include "ChildProcess.h"

#include <windows.h>

#include <gtest/gtest.h>

// A crash must end the test process with a failure, never wait on a dialog.
int main(int argc, char** argv)
{
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    int childExit = 0;
    if (vntest::RunChildCaseIfAsked(&childExit))
        return childExit;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#include "ScreenCapture.h"

#include "PrivateSuite.h"
#include "SuiteTest.h"

namespace vntest {

std::wstring ScreenshotDir()
{
    std::wstring dir = SuiteDir() + L"..\\screenshots\\";
    MakeFolders(dir);
    return dir;
}

} // namespace vntest

// Stand-in of Corvane.exe, the suite's main program: it logs the command line
// it was started with, "Corvane started <parameters>", to the stand-in log it
// finds in its inherited environment, and ends at once without a window.
#include "StandinSupport.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR parameters, int)
{
    if (parameters && *parameters)
        standin::Log(L"Corvane started %ls", parameters);
    else
        standin::Log(L"Corvane started");
    return 0;
}

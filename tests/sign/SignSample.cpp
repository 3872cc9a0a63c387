// A small module for the signer to sign: the tests judge signed copies of it.
#include <windows.h>

extern "C" __declspec(dllexport) int SignSampleAnswer()
{
    return 42;
}

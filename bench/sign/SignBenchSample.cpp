// The module the benchmark's 64 MiB signed files are made from.
#include <windows.h>

extern "C" __declspec(dllexport) int SignBenchSample()
{
    return 1;
}

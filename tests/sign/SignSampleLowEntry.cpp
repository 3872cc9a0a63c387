// The entry of the sample built without a runtime: the runtime's zero-filled
// data would part the sections' places in memory from those in the file,
// and an image mapped as its file stands needs them equal.
#include <windows.h>

extern "C" BOOL WINAPI SignSampleLowEntry(HINSTANCE, DWORD, LPVOID)
{
    return TRUE;
}

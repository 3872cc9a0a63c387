// ZipFolderBench.exe <source folder> <archive folder>
//
// One ZipFolderTo of the source folder into <archive folder>\bench.zip (an
// old archive is deleted first); prints "ZipFolderTo <ms>". zip_bench.py runs
// it in rounds alternating with the zip command on the same folder.
#include "core/ZipFolder.h"

#include <windows.h>

#include <cstdio>

namespace {

double Now()
{
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    ::QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3) {
        fwprintf(stderr, L"usage: ZipFolderBench.exe <source folder> <archive folder>\n");
        return 2;
    }
    atl::CString archive(argv[2]);
    ::DeleteFileW((archive + L"\\bench.zip").c_str());
    double t0 = Now();
    BOOL ok = varnolith::ZipFolderTo(argv[1], L"bench.zip", archive);
    double t1 = Now();
    if (!ok) {
        fwprintf(stderr, L"ZipFolderTo failed for %ls\n", archive.c_str());
        return 1;
    }
    wprintf(L"ZipFolderTo %.1f\n", (t1 - t0) * 1e3);
    return 0;
}

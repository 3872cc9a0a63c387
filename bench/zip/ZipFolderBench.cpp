// ZipFolderBench.exe <source folder> <archive folder>
//
// One ZipFolderTo of the source folder into <archive folder>\bench.zip (an
// old archive is deleted first); prints "ZipFolderTo <ms>". zip_bench.py runs
// it in rounds alternating with the zip command on the same folder.
#include "core/util/ZipFolder.h"

#include <windows.h>

#include <chrono>
#include <cstdio>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3) {
        fwprintf(stderr, L"usage: ZipFolderBench.exe <source folder> <archive folder>\n");
        return 2;
    }
    atl::CString archive(argv[2]);
    ::DeleteFileW((archive + L"\\bench.zip").c_str());
    auto t0 = std::chrono::steady_clock::now();
    BOOL ok = varnolith::ZipFolderTo(argv[1], L"bench.zip", archive);
    auto t1 = std::chrono::steady_clock::now();
    if (!ok) {
        fwprintf(stderr, L"ZipFolderTo failed for %ls\n", archive.c_str());
        return 1;
    }
    wprintf(L"ZipFolderTo %.1f\n", std::chrono::duration<double, std::milli>(t1 - t0).count());
    return 0;
}

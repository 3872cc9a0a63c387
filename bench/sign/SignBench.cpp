// SignBench.exe <trailer-signed file> <container-signed file>
//
// For each file: the time of CheckFileSignature divided by the time OpenSSL
// takes to hash the same file, read from the same file handle kind, with the
// same digest (SHA-256 for the trailer, MD5 for the container). Rounds
// alternate between the two and the best of each counts, so both see the
// same cache. The last line is the larger ratio.
#include "core/sign/ZrCheckCertificate.h"

#include "atl/UniqueHandle.h"

#include <openssl/evp.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const int kRounds = 7;
const DWORD kReferenceRead = 1 << 20;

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

// What a plain program would do: read the file in large pieces and hash it.
bool HashFile(const wchar_t* path, const EVP_MD* md, std::vector<BYTE>& buffer)
{
    atl::UniqueFile file(::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    bool ok = file && context && EVP_DigestInit_ex(context, md, nullptr) == 1;
    DWORD done = 0;
    while (ok && ::ReadFile(file.get(), buffer.data(), kReferenceRead, &done, nullptr) && done)
        ok = EVP_DigestUpdate(context, buffer.data(), done) == 1;
    BYTE digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    ok = ok && EVP_DigestFinal_ex(context, digest, &size) == 1;
    EVP_MD_CTX_free(context);
    return ok;
}

bool Measure(const wchar_t* label, const wchar_t* path, const EVP_MD* md, double* ratio)
{
    std::vector<BYTE> buffer(kReferenceRead);
    int verdict = -1;
    // Warm the cache and make sure the file is what it should be.
    if (!CheckFileSignature(path, nullptr, &verdict) || verdict != SIGNVERDICT_VALID
        || !HashFile(path, md, buffer)) {
        fwprintf(stderr, L"%ls: %ls is not a validly signed file (verdict %d)\n", label, path, verdict);
        return false;
    }
    double check = 1e30, reference = 1e30;
    for (int round = 0; round < kRounds; ++round) {
        double t0 = Now();
        CheckFileSignature(path, nullptr, &verdict);
        double t1 = Now();
        HashFile(path, md, buffer);
        double t2 = Now();
        check = std::min(check, t1 - t0);
        reference = std::min(reference, t2 - t1);
    }
    *ratio = check / reference;
    wprintf(L"%-9ls CheckFileSignature %7.1f ms, OpenSSL %-7hs %7.1f ms, ratio %.3f\n", label, check * 1e3,
            EVP_MD_get0_name(md), reference * 1e3, *ratio);
    return true;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3) {
        fwprintf(stderr, L"usage: SignBench <trailer-signed file> <container-signed file>\n");
        return 2;
    }
    double trailer = 0, container = 0;
    if (!Measure(L"trailer", argv[1], EVP_sha256(), &trailer)
        || !Measure(L"container", argv[2], EVP_md5(), &container))
        return 1;
    wprintf(L"goal: at most 1.3\n");
    wprintf(L"%.3f\n", std::max(trailer, container));
    return 0;
}

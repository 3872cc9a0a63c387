// Files nobody here wrote: every module in the Wine prefix's system folders
// (64- and 32-bit) is a PE image without the suite's signatures, and the PE
// checksum the reader computes is the one Windows' image-help library gives.
#include "SignFixtures.h"
#include "SuiteTest.h"
#include "atl/UniqueHandle.h"
#include "core/sign/ZrSignDigest.h"

#include <imagehlp.h>

#include <gtest/gtest.h>

#include <cstring>

using namespace vntest;

namespace {

// The 64-bit system folder is only visible to this 32-bit process with the
// redirection off (on this thread).
class NoFsRedirection {
public:
    NoFsRedirection() { m_ok = ::Wow64DisableWow64FsRedirection(&m_old) != FALSE; }
    ~NoFsRedirection()
    {
        if (m_ok)
            ::Wow64RevertWow64FsRedirection(m_old);
    }
    NoFsRedirection(const NoFsRedirection&) = delete;
    NoFsRedirection& operator=(const NoFsRedirection&) = delete;

private:
    void* m_old = nullptr;
    bool m_ok = false;
};

std::vector<std::wstring> FilesIn(const std::wstring& folder)
{
    std::vector<std::wstring> files;
    WIN32_FIND_DATAW found;
    atl::UniqueFind find(::FindFirstFileW((folder + L"\\*").c_str(), &found));
    if (!find)
        return files;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            files.push_back(folder + L"\\" + found.cFileName);
    } while (::FindNextFileW(find.get(), &found));
    return files;
}

// "MZ", then "PE\0\0" where the DOS header says: read the plain way.
bool LooksLikePe(HANDLE file)
{
    BYTE head[64];
    DWORD done = 0;
    if (!::ReadFile(file, head, sizeof(head), &done, nullptr) || done != sizeof(head) || head[0] != 'M'
        || head[1] != 'Z')
        return false;
    LONG nt;
    memcpy(&nt, head + 0x3C, sizeof(nt));
    DWORD signature = 0;
    LARGE_INTEGER at;
    at.QuadPart = nt;
    return nt > 0 && ::SetFilePointerEx(file, at, nullptr, FILE_BEGIN)
        && ::ReadFile(file, &signature, sizeof(signature), &done, nullptr) && done == sizeof(signature)
        && signature == IMAGE_NT_SIGNATURE;
}

struct ImageHelpSum {
    bool ok = false;
    DWORD header = 0;
    DWORD computed = 0;
};

ImageHelpSum CheckSumOfMapping(HANDLE file)
{
    ImageHelpSum out;
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(file, &size) || size.QuadPart == 0)
        return out;
    atl::UniqueHandleNull mapping(::CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr));
    if (!mapping)
        return out;
    void* view = ::MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, 0);
    if (!view)
        return out;
    out.ok = ::CheckSumMappedFile(view, static_cast<DWORD>(size.QuadPart), &out.header, &out.computed)
        != nullptr;
    ::UnmapViewOfFile(view);
    return out;
}

} // namespace

TEST(SignatureRealFiles, SystemModulesAreUnsignedAndChecksumsAgree)
{
    NoFsRedirection redirectionOff;
    wchar_t windows[MAX_PATH];
    ASSERT_TRUE(::GetWindowsDirectoryW(windows, ARRAYSIZE(windows)));
    int pe = 0, notPe = 0;
    std::vector<std::string> wrong;
    for (const wchar_t* folder : {L"\\system32", L"\\syswow64"}) {
        for (const std::wstring& path : FilesIn(windows + std::wstring(folder))) {
            atl::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ,
                                               FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                                               nullptr));
            if (!file)
                continue;
            bool isPe = LooksLikePe(file.get());
            CheckOutcome out = RunCheck(path);
            if (!isPe) {
                ++notPe;
                if (out.ran)
                    wrong.push_back(Narrow(path) + ": not a PE image, but the check ran");
                continue;
            }
            ++pe;
            if (!out.ran || out.verdict != SIGNVERDICT_NONE) {
                wrong.push_back(Narrow(path) + ": ran " + std::to_string(out.ran) + ", verdict "
                                + std::to_string(out.verdict) + ", " + Narrow(out.text));
                continue;
            }
            ImageHelpSum expected = CheckSumOfMapping(file.get());
            UniqueImageHlpContext context(ImageHlpOpen(file.get()));
            BYTE md5[SIGNDIGEST_MD5_SIZE];
            DWORD computed = 0;
            if (!expected.ok || !context || !DigestContainer(context.get(), nullptr, 0, md5, &computed)) {
                wrong.push_back(Narrow(path) + ": no checksum");
                continue;
            }
            if (computed != expected.computed || context->info.headerChecksum != expected.header) {
                wrong.push_back(Narrow(path) + ": checksum " + std::to_string(computed) + " header "
                                + std::to_string(context->info.headerChecksum) + ", image help "
                                + std::to_string(expected.computed) + " header "
                                + std::to_string(expected.header));
            }
        }
    }
    EXPECT_GT(pe, 500) << "the system folders hold too few modules to say anything";
    EXPECT_GT(notPe, 0);
    for (size_t i = 0; i < wrong.size() && i < 20; ++i)
        ADD_FAILURE() << wrong[i];
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " files";
}

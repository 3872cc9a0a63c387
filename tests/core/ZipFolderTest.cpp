// Packing a folder tree into a ZIP archive. The archive's contents are read
// back on Linux by unzip and Python (check_zip_folder.py, through the Zip
// child case below); here, what the caller sees: results, paths, failures.
#include "ChildProcess.h"
#include "SuiteTest.h"
#include "TestEnv.h"

#include "core/suite/ScanCacheArchive.h"
#include "core/util/ZipFolder.h"

#include <gtest/gtest.h>

namespace {

// Child: Zip <source folder> <archive folder> <archive name>; prints the
// archive path and exits 0 when ZipFolderTo gives TRUE, 1 otherwise.
VN_CHILD_CASE(Zip)
{
    if (args.size() != 3)
        return 3;
    atl::CString folder(args[1]);
    BOOL ok = varnolith::ZipFolderTo(args[0].c_str(), args[2].c_str(), folder);
    wprintf(L"%ls\n", folder.c_str());
    return ok ? 0 : 1;
}

// Child: ScanCache <common data folder> <archive folder> <machine id>;
// prints the archive path and exits 0 when MakeScanCacheArchive gives TRUE.
VN_CHILD_CASE(ScanCache)
{
    if (args.size() != 3)
        return 3;
    atl::CString folder(args[1]);
    const bool ok = varnolith::MakeScanCacheArchive(args[0].c_str(), args[2].c_str(), folder);
    wprintf(L"%ls\n", folder.c_str());
    return ok ? 0 : 1;
}

DWORD FileSize(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return 0;
    return data.nFileSizeLow;
}

} // namespace

TEST(ZipFolderTo, EmptyFolderGivesAnEmptyArchiveInANewFolder)
{
    vntest::TempFolder temp;
    const std::wstring source = temp.Path() + L"source";
    ASSERT_TRUE(::CreateDirectoryW(source.c_str(), nullptr));
    atl::CString folder((temp.Path() + L"out\\深").c_str());
    ASSERT_TRUE(varnolith::ZipFolderTo(source.c_str(), L"ScanCache.zip", folder));
    EXPECT_EQ(atl::CString((temp.Path() + L"out\\深\\ScanCache.zip").c_str()), folder);
    EXPECT_EQ(22u, FileSize(folder)) << "the end record alone";
}

TEST(ZipFolderTo, ArchivePathText)
{
    vntest::TempFolder temp;
    const std::wstring source = temp.Path() + L"source";
    ASSERT_TRUE(::CreateDirectoryW(source.c_str(), nullptr));
    ASSERT_TRUE(vntest::WriteUtf8File(source + L"\\a.txt", "a"));
    struct Case {
        const char* name;
        std::wstring folder;
        std::wstring path;
    } cases[] = {
        {"without a trailing backslash", temp.Path() + L"one", temp.Path() + L"one\\x.zip"},
        {"with a trailing backslash", temp.Path() + L"two\\", temp.Path() + L"two\\x.zip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        atl::CString folder(c.folder.c_str());
        EXPECT_TRUE(varnolith::ZipFolderTo(source.c_str(), L"x.zip", folder));
        EXPECT_EQ(atl::CString(c.path.c_str()), folder);
        EXPECT_LT(22u, FileSize(c.path));
    }

    // An empty folder is the current directory, not the root of its drive.
    wchar_t current[MAX_PATH] = {};
    ::GetCurrentDirectoryW(MAX_PATH, current);
    ASSERT_TRUE(::SetCurrentDirectoryW(temp.Path().c_str()));
    atl::CString here;
    EXPECT_TRUE(varnolith::ZipFolderTo(source.c_str(), L"here.zip", here));
    ::SetCurrentDirectoryW(current);
    EXPECT_EQ(atl::CString(L"here.zip"), here);
    EXPECT_LT(22u, FileSize(temp.Path() + L"here.zip"));
}

TEST(ZipFolderTo, AnArchiveThatCannotBeCreatedIsAFailure)
{
    vntest::TempFolder temp;
    const std::wstring source = temp.Path() + L"source";
    ASSERT_TRUE(::CreateDirectoryW(source.c_str(), nullptr));
    ASSERT_TRUE(vntest::WriteUtf8File(source + L"\\a.txt", "a"));
    // A file where the archive folder should be.
    const std::wstring blocker = temp.Path() + L"blocker";
    ASSERT_TRUE(vntest::WriteUtf8File(blocker, "x"));
    atl::CString folder(blocker.c_str());
    EXPECT_FALSE(varnolith::ZipFolderTo(source.c_str(), L"x.zip", folder));
    EXPECT_EQ(atl::CString((blocker + L"\\x.zip").c_str()), folder);

    // A folder in the archive's place.
    ASSERT_TRUE(::CreateDirectoryW((temp.Path() + L"taken.zip").c_str(), nullptr));
    atl::CString taken(temp.Path().c_str());
    EXPECT_FALSE(varnolith::ZipFolderTo(source.c_str(), L"taken.zip", taken));

    atl::CString none(temp.Path().c_str());
    EXPECT_FALSE(varnolith::ZipFolderTo(nullptr, L"x.zip", none));
    EXPECT_FALSE(varnolith::ZipFolderTo(source.c_str(), L"", none));
}

TEST(ZipFolderTo, MissingSourceGivesAnEmptyArchive)
{
    vntest::TempFolder temp;
    atl::CString folder(temp.Path().c_str());
    EXPECT_TRUE(varnolith::ZipFolderTo((temp.Path() + L"none").c_str(), L"x.zip", folder));
    EXPECT_EQ(22u, FileSize(temp.Path() + L"x.zip"));
}

// The archive written into the folder being packed is not packed into
// itself (it would grow while it is read).
TEST(ZipFolderTo, ArchiveInsideTheSourceIsLeftOut)
{
    vntest::TempFolder temp;
    std::string big(1 << 20, 'z');
    ASSERT_TRUE(vntest::WriteUtf8File(temp.Path() + L"a.txt", big));
    atl::CString folder(temp.Path().c_str());
    ASSERT_TRUE(varnolith::ZipFolderTo(temp.Path().c_str(), L"self.zip", folder));
    DWORD first = FileSize(temp.Path() + L"self.zip");
    EXPECT_LT(22u, first);
    EXPECT_GT(64u * 1024, first) << "one small deflated file";
    // Packing again replaces the archive and still leaves it out.
    folder = temp.Path().c_str();
    ASSERT_TRUE(varnolith::ZipFolderTo(temp.Path().c_str(), L"self.zip", folder));
    EXPECT_EQ(first, FileSize(temp.Path() + L"self.zip"));
}

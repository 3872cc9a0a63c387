// The user's folders and the small path texts built from them.
#include "SuiteTest.h"
#include "TestEnv.h"

#include "core/util/PathText.h"
#include "core/util/SuiteFolder.h"
#include "core/util/UserFolders.h"

#include <gtest/gtest.h>

using varnolith::GetFileNamePart;

TEST(UserFolders, StandardFoldersExistWithTrailingBackslash)
{
    atl::CString appData, common;
    ASSERT_EQ(S_OK, varnolith::GetAppDataFolder(appData));
    ASSERT_EQ(S_OK, varnolith::GetCommonAppDataFolder(common));
    for (const atl::CString* f : {&appData, &common}) {
        ASSERT_FALSE(f->IsEmpty());
        EXPECT_EQ(L'\\', f->back());
        EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(f->c_str()));
    }
    EXPECT_NE(appData, common);
}

TEST(UserFolders, CreateFolderMakesParentsAndReportsExisting)
{
    vntest::TempFolder temp;
    const std::wstring deep = temp.Path() + L"a\\b\\软件";
    EXPECT_TRUE(varnolith::CreateFolder(deep.c_str()));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(deep.c_str()));
    EXPECT_FALSE(varnolith::CreateFolder(deep.c_str())) << "an existing folder is not created";
    EXPECT_FALSE(varnolith::CreateFolder(nullptr));
}

TEST(UserFolders, PathTexts)
{
    struct Case {
        const wchar_t* path;
        const wchar_t* name;
    } cases[] = {
        {L"C:\\a\\b.exe", L"b.exe"}, {L"b.exe", L"b.exe"}, {L"C:\\a\\", L""}, {L"", L""}, {nullptr, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path ? vntest::Narrow(c.path) : "null");
        EXPECT_EQ(atl::CString(c.name), GetFileNamePart(c.path));
    }
    EXPECT_EQ(atl::CString(L"\"C:\\a b\\c.exe\""), varnolith::QuotePath(L"C:\\a b\\c.exe"));
}

TEST(SuiteFolder, IsTheParentOfTheModulesFolder)
{
    // Outside the DLL the module handle is null: the executable's folder
    // (the suite folder here) is the library folder, its parent the suite's.
    wchar_t exe[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path(exe);
    std::wstring parent = path.substr(0, path.find_last_of(L'\\'));
    parent = parent.substr(0, parent.find_last_of(L'\\') + 1);
    EXPECT_EQ(atl::CString(parent), varnolith::GetSuiteInstallFolder());
}

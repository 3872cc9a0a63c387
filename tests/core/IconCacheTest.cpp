// Program icons from real files of the prefix: the cache, the fallbacks by
// file type, WOW64 redirection, and the .ico files the history keeps.
#include "SuiteTest.h"
#include "TestEnv.h"

#include "core/util/IconCache.h"
#include "core/util/IconFile.h"
#include "core/util/WowOsInfo.h"

#include <gtest/gtest.h>

#include <vector>

using varnolith::CIconCache;
using varnolith::GetSoftIcon;

namespace {

// A program with icons of its own. Several tests spell the same path in other cases to show that
// the cache treats them as one source.
const wchar_t kNotepad[] = L"C:\\windows\\notepad.exe";
// Only the real (64-bit) system folder has it; WOW64 hides it from 32-bit
// processes unless redirection is off.
const wchar_t kSystemOnly[] = L"C:\\windows\\system32\\wow64.dll";

// Gives 0 by 0 when the handle is no longer a valid icon, which lets the tests use it to see
// whether an icon is still alive.
SIZE IconSize(HICON icon)
{
    ICONINFO info = {};
    SIZE size = {0, 0};
    if (!::GetIconInfo(icon, &info))
        return size;
    BITMAP bm = {};
    ::GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bm), &bm);
    size.cx = bm.bmWidth;
    // An icon without a colour bitmap keeps two masks one above the other in a single bitmap, so a
    // 16 pixel icon reports a height of 32 and half of it is the real one.
    size.cy = info.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
    // GetIconInfo creates new bitmaps that belong to the caller, and they would pile up over the
    // many calls if they were not deleted.
    if (info.hbmColor)
        ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    return size;
}

// A file that cannot be opened or read gives an empty vector, so the size check in the calling
// test fails first.
std::vector<BYTE> ReadBytes(const std::wstring& path)
{
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    std::vector<BYTE> bytes;
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    bytes.resize(::GetFileSize(file, nullptr));
    DWORD got = 0;
    if (!bytes.empty() && !::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr))
        bytes.clear();
    ::CloseHandle(file);
    return bytes;
}

template <class T>
T At(const std::vector<BYTE>& bytes, size_t offset)
{
    // Copied with memcpy because the fields of an .ico file are not aligned, such as the DWORD at
    // offset 14. A field past the end reads as zero instead of reaching outside the vector.
    T value{};
    if (offset + sizeof(T) <= bytes.size())
        memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

} // namespace

TEST(IconCache, ProgramIconsAtTheThreeSizesAreCachedOnce)
{
    CIconCache cache;
    HICON large = GetSoftIcon(kNotepad, &cache, 48);
    HICON middle = GetSoftIcon(kNotepad, &cache, 32);
    // Spelled in another case to show that the source is compared without regard to case: three
    // requests, one entry.
    HICON small = GetSoftIcon(L"C:\\WINDOWS\\Notepad.exe", &cache, 16);
    ASSERT_NE(nullptr, large);
    ASSERT_NE(nullptr, middle);
    ASSERT_NE(nullptr, small);
    EXPECT_EQ(48, IconSize(large).cx);
    EXPECT_EQ(32, IconSize(middle).cx);
    EXPECT_EQ(16, IconSize(small).cx);
    EXPECT_EQ(1u, cache.Count()) << "one entry per source, whatever its case";
    // The same handle comes back, not merely an equal icon, so the second request loaded nothing.
    EXPECT_EQ(large, GetSoftIcon(kNotepad, &cache, 48));

    varnolith::ClearIconCache(&cache);
    EXPECT_EQ(0u, cache.Count());
    // Clearing empties the cache but does not finish it: the next request loads the icon afresh.
    EXPECT_NE(nullptr, GetSoftIcon(kNotepad, &cache, 32));
}

TEST(IconCache, EachSizeIsLoadedWhenFirstAskedIntoTheSourcesOneEntry)
{
    // A page of a thousand programs asks for one size: the others would be
    // file reads and icon handles for nothing.
    CIconCache cache;
    HICON large = GetSoftIcon(kNotepad, &cache, 48);
    ASSERT_NE(nullptr, large);
    EXPECT_NE(nullptr, cache.Find(kNotepad, 48));
    // Find only looks and never loads. The same question asked again further down, still answered
    // with null, confirms that neither this call nor the request for 16 brought in the 32 pixel
    // icon.
    EXPECT_EQ(nullptr, cache.Find(kNotepad, 32)) << "not loaded before it is asked for";
    HICON small = GetSoftIcon(L"C:\\Windows\\NOTEPAD.EXE", &cache, 16);
    ASSERT_NE(nullptr, small);
    EXPECT_EQ(1u, cache.Count()) << "the later size joins the source's entry";
    EXPECT_NE(nullptr, cache.Find(kNotepad, 16));
    EXPECT_EQ(nullptr, cache.Find(kNotepad, 32));
    // Both are the cache's to share, the one added to the entry too.
    varnolith::SharedIcon first = cache.Share(large), second = cache.Share(small);
    ASSERT_TRUE(first && second);
    // A share wraps the very handle that GetSoftIcon returned; it makes no copy.
    EXPECT_EQ(large, first->get());
    EXPECT_EQ(small, second->get());
    EXPECT_EQ(large, GetSoftIcon(kNotepad, &cache, 48)) << "loaded once";
}

TEST(IconCache, AnIconStaysUntilTheLastHolderLetsGo)
{
    CIconCache cache;
    HICON icon = GetSoftIcon(kNotepad, &cache, 32);
    ASSERT_NE(nullptr, icon);
    // The icon now has three owners: the cache and two shares. Clearing takes away the first, the
    // two resets the others, and the handle must stay valid until the last has gone.
    varnolith::SharedIcon first = cache.Share(icon);
    varnolith::SharedIcon second = cache.Share(icon);
    ASSERT_TRUE(first);
    EXPECT_EQ(icon, first->get());
    // A system icon, valid but not loaded through this cache. Sharing it would lead to the
    // destruction of a handle that the cache does not own.
    HICON foreign = ::LoadIconW(nullptr, IDI_APPLICATION);
    EXPECT_FALSE(cache.Share(foreign)) << "an icon the cache never made is not its to share";
    EXPECT_FALSE(cache.Share(nullptr));

    varnolith::ClearIconCache(&cache);
    EXPECT_EQ(0u, cache.Count());
    EXPECT_EQ(32, IconSize(icon).cx) << "held by two";
    first.reset();
    EXPECT_EQ(32, IconSize(icon).cx) << "held by one";
    second.reset();
    // Asked directly here, because the failure of GetIconInfo is itself the proof that the handle
    // was destroyed.
    ICONINFO info = {};
    EXPECT_FALSE(::GetIconInfo(icon, &info)) << "destroyed with its last holder";
    EXPECT_NE(nullptr, GetSoftIcon(kNotepad, &cache, 32)) << "loaded again";
}

TEST(IconCache, SourcesAreReducedToTheirFile)
{
    // The source is cut down to a path before loading. The rundll32 row drops the launcher in
    // front and the entry point after the comma, which leaves C:\windows\system32\shell32.dll. The
    // quoted path followed by a switch is not taken apart and so finds no file.
    struct Case {
        const char* name;
        const wchar_t* source;
        bool icon;
    } cases[] = {
        {"uninstall through rundll32", L"RunDll32.exe C:\\windows\\system32\\shell32.dll,Control_RunDLL", true},
        {"icon index after a comma", L"C:\\windows\\notepad.exe,2", true},
        {"doubled separators", L"C:\\\\windows\\\\notepad.exe", true},
        {"forward slashes doubled", L"C://windows//notepad.exe", true},
        {"switch after the program", L"C:\\windows\\notepad.exe -uninstall", true},
        {"quoted with a switch is no file", L"\"C:\\windows\\notepad.exe\" /S", false},
        {"missing file", L"C:\\windows\\no-such-program.exe", false},
        {"empty", L"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new cache for each row, so the count below is 1 or 0 for this source alone.
        CIconCache cache;
        EXPECT_EQ(c.icon, GetSoftIcon(c.source, &cache, 32) != nullptr);
        EXPECT_EQ(c.icon ? 1u : 0u, cache.Count()) << "a missing file adds no entry";
    }
    CIconCache cache;
    // A null source and a null cache are both answered with null, so callers need not check either
    // beforehand.
    EXPECT_EQ(nullptr, GetSoftIcon(nullptr, &cache, 32));
    EXPECT_EQ(nullptr, GetSoftIcon(kNotepad, nullptr, 32));
}

// The history's saved icons live under the user's application-data folder,
// whose name may hold a "," or " %": an existing .ico file is taken whole,
// while engine sources keep the reducer's rules.
TEST(IconCache, AnIcoFileIsTakenWholeWhateverItsFoldersAreCalled)
{
    vntest::TempFolder temp;
    // The handle saved in the loop belongs to this cache, which therefore has to live as long as
    // the test uses the icon.
    CIconCache source;
    HICON icon = GetSoftIcon(kNotepad, &source, 32);
    ASSERT_NE(nullptr, icon);
    // Each of the first three folder names holds something the reducer would cut at. The plain one
    // is the counter-check, and its file is used again after the loop, as is the one in the comma
    // folder.
    struct Case {
        const char* name;
        std::wstring folder;
    } cases[] = {
        {"a comma and a blank", temp.Path() + L"Doe, John\\"},
        {"a blank before a percent sign", temp.Path() + L"50 %off\\"},
        {"a comma, then a dash after a dot", temp.Path() + L"a,b.c -d\\"},
        {"a plain folder", temp.Path() + L"Plain\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(::CreateDirectoryW(c.folder.c_str(), nullptr));
        const std::wstring path = c.folder + L"12345.ico";
        ASSERT_TRUE(varnolith::SaveIconToFile(icon, path.c_str()));
        CIconCache cache;
        // The file holds a single 32 pixel image, yet the other two sizes must be answered with an
        // icon as well.
        for (int size : {32, 16, 48})
            EXPECT_NE(nullptr, GetSoftIcon(path.c_str(), &cache, size)) << size;
        EXPECT_EQ(1u, cache.Count()) << "one entry, keyed by the whole path";
        EXPECT_NE(nullptr, cache.Find(path.c_str(), 32));
    }

    // Not an existing .ico file as it stands: the reducer's rules.
    const std::wstring plain = temp.Path() + L"Plain\\12345.ico";
    // With ",0" added, the text is no longer the name of an existing file, so it goes to the
    // reducer, and the comma in the folder name then spoils the path. That is why the same file
    // loads by its bare path above but not here.
    const std::wstring comma = temp.Path() + L"Doe, John\\12345.ico";
    struct Source {
        const char* name;
        std::wstring source;
        bool icon;
    } sources[] = {
        {"an engine source with its index", plain + L",0", true},
        {"an engine source with its index in a comma folder", comma + L",0", false},
        {"quoted", L"\"" + plain + L"\"", true},
        {"a missing .ico file", temp.Path() + L"Plain\\none.ico", false},
    };
    for (const Source& s : sources) {
        SCOPED_TRACE(s.name);
        CIconCache cache;
        EXPECT_EQ(s.icon, GetSoftIcon(s.source.c_str(), &cache, 32) != nullptr);
    }
}

TEST(IconCache, OtherSizesAreNeverLoaded)
{
    CIconCache cache;
    // Asked three times to show that a refused size leaves no trace behind: each answer is null
    // and no entry appears.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(nullptr, GetSoftIcon(kNotepad, &cache, 24));
    EXPECT_EQ(0u, cache.Count());
}

TEST(IconCache, FilesWithoutIconsGetTheShellsIconForTheirType)
{
    vntest::TempFolder temp;
    const std::wstring text = temp.Path() + L"readme.txt";
    ASSERT_TRUE(vntest::WriteUtf8File(text, "hello"));
    const std::wstring folder = temp.Path() + L"程序";
    ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
    // A document and a folder with a Chinese name, neither of which contains an icon, so both must
    // take the way through the shell.
    for (const std::wstring& path : {text, folder}) {
        SCOPED_TRACE(vntest::Narrow(path));
        CIconCache cache;
        for (int size : {48, 32, 16}) {
            HICON icon = GetSoftIcon(path.c_str(), &cache, size);
            ASSERT_NE(nullptr, icon) << size;
            // ExtractIcon returns 1, not null, for a file that is no program, library or icon
            // file. Passed on as a handle, it would look like a success to every caller that tests
            // only for null.
            EXPECT_NE(reinterpret_cast<HICON>(1), icon);
        }
        // The shell's icons: large at 32, small otherwise.
        EXPECT_EQ(32, IconSize(GetSoftIcon(path.c_str(), &cache, 32)).cx);
        // The two are compared with each other and not with a number, because the size of the
        // shell's small icon is a system setting.
        EXPECT_EQ(IconSize(GetSoftIcon(path.c_str(), &cache, 16)).cx,
                  IconSize(GetSoftIcon(path.c_str(), &cache, 48)).cx);
    }
}

TEST(IconCache, SystemFilesAreSeenWithRedirectionOff)
{
    IWowOsInfo* wow = varnolith::GetWowOsInfo();
    // Without WOW64 nothing is redirected, and the checks below would prove nothing.
    ASSERT_TRUE(wow->IsWow64()) << "the tests run in a 64-bit prefix";
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(kSystemOnly)) << "redirected for this process";
    CIconCache cache;
    // A missing file gives no icon, so an icon here means that the file was seen, which needs
    // redirection to be off during the load.
    EXPECT_NE(nullptr, GetSoftIcon(kSystemOnly, &cache, 32));
    EXPECT_EQ(1u, cache.Count());
    // The same question as before the call must get the same answer. Redirection left off would
    // change which system folder later file access on this thread reaches.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(kSystemOnly)) << "redirection is back on";
}

TEST(IconFile, WrittenIconReadsBackAsTheSameIcon)
{
    vntest::TempFolder temp;
    CIconCache cache;
    for (int size : {48, 32, 16}) {
        SCOPED_TRACE(size);
        HICON icon = GetSoftIcon(kNotepad, &cache, size);
        ASSERT_NE(nullptr, icon);
        const std::wstring path = temp.Path() + L"软件" + std::to_wstring(size) + L".ico";
        ASSERT_TRUE(varnolith::SaveIconToFile(icon, path.c_str()));

        std::vector<BYTE> bytes = ReadBytes(path);
        // The mask has one bit per pixel, and its rows are filled up to four bytes: 48 pixels need
        // 6 bytes and take 8, while 16 pixels need 2 and take 4.
        const DWORD maskRow = ((size + 31) / 32) * 4;
        // Header, four bytes per pixel, then the mask. For 16 pixels that is 40 + 1024 + 64 =
        // 1128, and with the 22 bytes of directory in front the file has 1150.
        const DWORD image = 40 + size * size * 4 + maskRow * size;
        ASSERT_EQ(22 + image, bytes.size());
        EXPECT_EQ(0, At<WORD>(bytes, 0));
        EXPECT_EQ(1, At<WORD>(bytes, 2));
        EXPECT_EQ(1, At<WORD>(bytes, 4));
        EXPECT_EQ(size, bytes[6]);
        EXPECT_EQ(size, bytes[7]);
        EXPECT_EQ(32, bytes[8]);
        EXPECT_EQ(0, At<DWORD>(bytes, 10)) << "planes and bit count";
        // The directory entry gives the length of the image data and then, at 18, where it starts:
        // directly behind the 6 byte header and the one 16 byte entry.
        EXPECT_EQ(image, At<DWORD>(bytes, 14));
        EXPECT_EQ(22u, At<DWORD>(bytes, 18));
        EXPECT_EQ(40u, At<DWORD>(bytes, 22));
        // The image header counts the colour rows and the mask rows together, so a 48 pixel icon
        // states a height of 96 while its directory entry says 48.
        EXPECT_EQ(size * 2, At<LONG>(bytes, 30)) << "colour and mask";
        EXPECT_EQ(32, At<WORD>(bytes, 36));

        // Windows reads it back: the same size, and the cache loads it too.
        HICON back = static_cast<HICON>(::LoadImageW(nullptr, path.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE));
        // Loaded with no size wished for and without LR_DEFAULTSIZE, so Windows keeps the size in
        // the file and the checks below measure what was written.
        ASSERT_NE(nullptr, back);
        EXPECT_EQ(size, IconSize(back).cx);
        EXPECT_EQ(size, IconSize(back).cy);
        ::DestroyIcon(back);
        // A cache of its own, so the icon has to come from the new file. Its handle stays with
        // that cache, whereas the one from LoadImageW is the test's to destroy.
        CIconCache other;
        HICON cached = GetSoftIcon(path.c_str(), &other, size);
        ASSERT_NE(nullptr, cached);
        EXPECT_EQ(size, IconSize(cached).cx);

        // Written again from what was read: the same bytes.
        const std::wstring again = temp.Path() + L"again.ico";
        // The same file name is used for each size, from the largest to the smallest. Saving must
        // therefore replace the old content: after 48 pixels, a tail left over would make the 32
        // pixel file differ.
        ASSERT_TRUE(varnolith::SaveIconToFile(cached, again.c_str()));
        EXPECT_EQ(bytes, ReadBytes(again));
    }
}

TEST(IconFile, NothingToWriteOrNowhereToWriteIsFalse)
{
    vntest::TempFolder temp;
    CIconCache cache;
    HICON icon = GetSoftIcon(kNotepad, &cache, 32);
    ASSERT_NE(nullptr, icon);
    // The folder does not exist, and saving must fail without creating it.
    const std::wstring nowhere = temp.Path() + L"missing\\x.ico";
    EXPECT_FALSE(varnolith::SaveIconToFile(icon, nowhere.c_str()));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(nowhere.c_str()));
    const std::wstring path = temp.Path() + L"x.ico";
    // A null icon has to be refused before the file is created, or an empty x.ico would remain;
    // the last check makes sure that none does.
    EXPECT_FALSE(varnolith::SaveIconToFile(nullptr, path.c_str()));
    EXPECT_FALSE(varnolith::SaveIconToFile(icon, nullptr));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(path.c_str()));
}

// The page's list dialogs on a real (virtual) X display: the ignore list,
// the cleanup history and the unsupported programs, each captured from the
// screen as a person would see it and saved under build/screenshots/.
// Run by run_on_x_desktop.sh on a desktop of its own with the X11 driver.
#include "AppDataEnv.h"
#include "DialogTestKit.h"
#include "EngineClient.h"
#include "MessagePump.h"
#include "PrivateSuite.h"
#include "ScreenCapture.h"

#include "page/CleanHistoryUIPage.h"
#include "page/CleanIgnoreSoftUIPage.h"
#include "page/UnSupportSoftUIPage.h"

#include <gdiplus.h>

using namespace vntest;
using namespace varnolith;
using atl::ComPtr;

namespace {

::testing::Environment* const g_appData = AddAppDataEnvironment();

// The colours are 0x00RRGGBB, as Capture stores its pixels, not in COLORREF's reversed order:
// kLinkBlue is red 0, green 0x66, blue 0xCC.
const DWORD kWhite = 0xFFFFFF;
const DWORD kHeaderSkin = 0xF3F3F3;   // varnolith_history_listheader
const DWORD kDefaultIcon = 0xB4C4D6;  // IDI_DEFAULT_SOFT_ICON / IDI_ITEM_DEFAULT_ICON
const DWORD kLinkBlue = 0x0066CC;     // varnolith_txt_link
const DWORD kDialogBack = 0xF7F7F7;

class DialogScreenshot : public DialogTest {
protected:
    void SetUp() override
    {
        Gdiplus::GdiplusStartupInput input = {};
        // GDI+ is started before the base fixture and shut down after it, so the base's own setup
        // and teardown run while it is up. Saving the captures as PNG needs it too.
        ASSERT_EQ(Gdiplus::Ok, Gdiplus::GdiplusStartup(&m_token, &input, nullptr));
        DialogTest::SetUp();
    }
    void TearDown() override
    {
        DialogTest::TearDown();
        Gdiplus::GdiplusShutdown(m_token);
    }
    ULONG_PTR m_token = 0;
    // As a member it is in force from before SetUp until after TearDown.
    ScopedThreadLocale m_locale;
};

} // namespace

TEST_F(DialogScreenshot, TheIgnoreListShowsItsRowsUnderTheHeader)
{
    EngineScenario scenario(u8"[soft 101]\nname = 极光浏览器\n[soft 102]\nname = Beta Player\n"
                            u8"[soft 103]\nname = 看图王\n");
    ScannedItems scan;
    IgnoredSoftOwner owner(scan);
    // Written before the dialog is built, and naming all three programs of the scenario, so three
    // rows are expected.
    WriteIgnoreList(L"101;102;103;");
    Capture cap;
    CCleanIgnoreSoftUIPage dialog(owner);
    // The lambda runs while the dialog is open and ends it with WM_CLOSE. The picture goes into a
    // local, so the checks after Run need no window.
    Run(dialog, L"IgnoreSoftWindow.xml", [&](HWND hwnd, PvNode root) {
        PvTest_Click(PvTest_Find(root, L"1280/1283/#1/1332/1333"), FALSE); // one row checked
        cap = ShowAndCapture(hwnd, 450, 400, RECT{0, 37, 450, 60}, kHeaderSkin, L"IgnoreSoftWindow-rows");
        ::SendMessageW(hwnd, WM_CLOSE, 0, 0);
    });
    ASSERT_GE(cap.width, 450);
    // The strip is 450 x 23 = 10350 pixels, and more than a third of them, 3450, must have the
    // skin's colour.
    EXPECT_GT(cap.CountIn(RECT{0, 37, 450, 60}, kHeaderSkin), 450 * 23 / 3) << "the header strip";
    EXPECT_GT(cap.CountIn(RECT{31, 64, 63, 96}, kDefaultIcon), 32 * 32 / 3) << "the first row's default icon";
    EXPECT_GT(cap.CountIn(RECT{340, 60, 430, 180}, kLinkBlue), 10) << "the rows' cancel links are drawn";
    EXPECT_GT(cap.CountNotIn(RECT{68, 66, 325, 94}, kWhite), 20) << "the first row's name is drawn";
    // The box is 160 lines high; more than 100 lines' worth of pixels, 45000 of 72000, must be
    // white.
    EXPECT_GT(cap.CountIn(RECT{0, 180, 450, 340}, kWhite), 450 * 100) << "the list below the rows is empty";
}

TEST_F(DialogScreenshot, TheHistoryShowsDatesAndReinstallLinks)
{
    ASSERT_TRUE(MakeFolders(AppDataCleanFolder()));
    const std::wstring history = AppDataCleanFolder() + L"CleanLog.ini";
    const INT64 fifth = LocalNoonSeconds(2013, 11, 5);
    // Three entries out of date order: 5 November 2013, three days later on the 8th, and 40 days
    // earlier on 26 September.
    std::wstring text = L"[105037]\r\nname=极光浏览器\r\ncleandate=" + std::to_wstring(fifth) + L"\r\n" +
                        L"[100991234]\r\nname=看图王\r\ncleandate=" + std::to_wstring(fifth + 86400 * 3) + L"\r\n" +
                        L"[12345]\r\nname=Beta Player\r\ncleandate=" + std::to_wstring(fifth - 86400 * 40) + L"\r\n";
    // The file has to exist before the dialog is constructed and run; it is deleted right after,
    // so it leaves no entries behind.
    ASSERT_TRUE(WriteUnicodeFile(history, text));
    Capture cap;
    CCleanHistoryUIPage dialog;
    Run(dialog, L"CleanHistoryWindow.xml", [&](HWND hwnd, PvNode) {
        cap = ShowAndCapture(hwnd, 560, 400, RECT{0, 37, 560, 60}, kHeaderSkin, L"CleanHistoryWindow-entries");
        ::SendMessageW(hwnd, WM_CLOSE, 0, 0);
    });
    ::DeleteFileW(history.c_str());
    // A default Capture has width 0, so this also catches a run in which no picture was taken.
    ASSERT_GE(cap.width, 560);
    EXPECT_GT(cap.CountIn(RECT{0, 37, 560, 60}, kHeaderSkin), 560 * 23 / 3) << "the header strip";
    EXPECT_GT(cap.CountIn(RECT{31, 64, 63, 96}, kDefaultIcon), 32 * 32 / 3) << "the default icon";
    EXPECT_GT(cap.CountIn(RECT{460, 60, 545, 180}, kLinkBlue), 10) << "reinstall links";
    EXPECT_GT(cap.CountNotIn(RECT{345, 66, 445, 94}, kWhite), 20) << "the first row's date is drawn";
}

TEST_F(DialogScreenshot, TheUnsupportedListShowsNamesDatesAndTheDefaultIcon)
{
    const INT64 installed = LocalNoonSeconds(2013, 11, 19);
    // All three programs have kind = 2, but only the first gives an install_time; the other two go
    // into the list without one.
    EngineScenario scenario(u8"[soft 1]\nname = Alpha Tools\nkind = 2\ninstall_time = " +
                            std::to_string(installed) +
                            u8"\n[soft 2]\nname = 中文输入法\nkind = 2\n[soft 3]\nname = Mu Editor\nkind = 2\n");
    ScannedItems scan;
    // Counted pointers: items holds a reference to each program for as long as the dialog runs.
    std::vector<ComPtr<IVarnolithSoftItem>> items = scan.All();
    Capture cap;
    CUnSupportSoftUIPage dialog(items);
    Run(dialog, L"UnSupportSoftWindow.xml", [&](HWND hwnd, PvNode) {
        cap = ShowAndCapture(hwnd, 450, 360, RECT{16, 45, 32, 61}, kDefaultIcon, L"UnSupportSoftWindow-programs");
        ::SendMessageW(hwnd, WM_CLOSE, 0, 0);
    });
    ASSERT_GE(cap.width, 450);
    // This dialog is checked for a 16-pixel icon, not a 32-pixel one: 16 x 16 / 3 = 85, so at
    // least 86 pixels must match.
    EXPECT_GT(cap.CountIn(RECT{16, 45, 32, 61}, kDefaultIcon), 16 * 16 / 3) << "the first row's default icon";
    EXPECT_GT(cap.CountNotIn(RECT{40, 44, 300, 62}, kWhite), 20) << "the first name is drawn";
    EXPECT_GT(cap.CountNotIn(RECT{310, 96, 440, 114}, kWhite), 20) << "the third row's date is drawn";
    // The box holds 60 lines of 450 pixels, and more than 9000 of these 27000 must show the
    // background.
    EXPECT_GT(cap.CountIn(RECT{0, 300, 450, 360}, kDialogBack), 450 * 20) << "the dialog's background";
}

// Saving a screen bitmap through GDI+, started here as the host would, and
// reading the files back.
#include "SuiteTest.h"
#include "TestEnv.h"

#include "atl/UniqueHandle.h"
#include "core/util/BitmapSave.h"

#include <gdiplus.h>
#include <gtest/gtest.h>

namespace gp = Gdiplus::DllExports;

namespace {

const int kWidth = 64;
const int kHeight = 40;

// GDI+ for the whole test program, as the suite's host processes run it.
class GdiplusHost : public ::testing::Environment {
public:
    void SetUp() override
    {
        Gdiplus::GdiplusStartupInput input = {};
        input.GdiplusVersion = 1;
        ASSERT_EQ(Gdiplus::Ok, Gdiplus::GdiplusStartup(&m_token, &input, nullptr));
    }
    void TearDown() override { Gdiplus::GdiplusShutdown(m_token); }

private:
    ULONG_PTR m_token = 0;
};
::testing::Environment* const g_gdiplus = ::testing::AddGlobalTestEnvironment(new GdiplusHost);

// A screen-compatible bitmap as a window capture makes: left half red,
// right half blue.
HBITMAP MakeCapture()
{
    atl::UniqueWindowDC screen(nullptr);
    atl::UniqueMemDC memory(screen.get());
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen.get(), kWidth, kHeight);
    if (!bitmap)
        return nullptr;
    atl::SelectObjectScope select(memory.get(), bitmap);
    atl::UniqueBrush red(::CreateSolidBrush(RGB(255, 0, 0)));
    atl::UniqueBrush blue(::CreateSolidBrush(RGB(0, 0, 255)));
    RECT left = {0, 0, kWidth / 2, kHeight}, right = {kWidth / 2, 0, kWidth, kHeight};
    ::FillRect(memory.get(), &left, red.get());
    ::FillRect(memory.get(), &right, blue.get());
    return bitmap;
}

struct Pixels {
    bool ok = false;
    UINT width = 0, height = 0;
    Gdiplus::ARGB left = 0, right = 0;
};

Pixels ReadBack(const std::wstring& path)
{
    Pixels p;
    Gdiplus::GpBitmap* bitmap = nullptr;
    if (gp::GdipCreateBitmapFromFile(path.c_str(), &bitmap) != Gdiplus::Ok)
        return p;
    gp::GdipGetImageWidth(bitmap, &p.width);
    gp::GdipGetImageHeight(bitmap, &p.height);
    p.ok = gp::GdipBitmapGetPixel(bitmap, 4, kHeight / 2, &p.left) == Gdiplus::Ok
           && gp::GdipBitmapGetPixel(bitmap, kWidth - 4, kHeight / 2, &p.right) == Gdiplus::Ok;
    gp::GdipDisposeImage(bitmap);
    return p;
}

bool Near(Gdiplus::ARGB argb, BYTE r, BYTE g, BYTE b)
{
    auto close = [](int a, int e) { return a - e < 24 && e - a < 24; };
    return close((argb >> 16) & 0xFF, r) && close((argb >> 8) & 0xFF, g) && close(argb & 0xFF, b);
}

} // namespace

TEST(BitmapSave, CaptureSavedInEachFormatReadsBack)
{
    vntest::TempFolder temp;
    atl::UniqueBitmap capture(MakeCapture());
    ASSERT_TRUE(capture);
    struct Case {
        const char* name;
        BOOL (*save)(const wchar_t*, HBITMAP);
        const wchar_t* file;
        BYTE magic0, magic1;
    } cases[] = {
        {"png", varnolith::SaveBitmapAsPng, L"feedback.png", 0x89, 'P'},
        {"bmp", varnolith::SaveBitmapAsBmp, L"反馈.bmp", 'B', 'M'},
        {"jpeg", varnolith::SaveBitmapAsJpeg, L"feedback.jpg", 0xFF, 0xD8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = temp.Path() + c.file;
        ASSERT_TRUE(c.save(path.c_str(), capture.get()));
        atl::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                           nullptr));
        ASSERT_TRUE(file);
        BYTE head[2] = {};
        DWORD got = 0;
        ASSERT_TRUE(::ReadFile(file.get(), head, 2, &got, nullptr));
        file.reset();
        EXPECT_EQ(c.magic0, head[0]);
        EXPECT_EQ(c.magic1, head[1]);
        Pixels p = ReadBack(path);
        ASSERT_TRUE(p.ok);
        EXPECT_EQ(static_cast<UINT>(kWidth), p.width);
        EXPECT_EQ(static_cast<UINT>(kHeight), p.height);
        EXPECT_TRUE(Near(p.left, 255, 0, 0)) << std::hex << p.left;
        EXPECT_TRUE(Near(p.right, 0, 0, 255)) << std::hex << p.right;
    }
}

TEST(BitmapSave, NothingToSaveOrNowhereToSaveIsFalse)
{
    vntest::TempFolder temp;
    atl::UniqueBitmap capture(MakeCapture());
    ASSERT_TRUE(capture);
    const std::wstring nowhere = temp.Path() + L"missing\\feedback.png";
    EXPECT_FALSE(varnolith::SaveBitmapAsPng(nowhere.c_str(), capture.get()));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(nowhere.c_str()));
    const std::wstring path = temp.Path() + L"feedback.png";
    EXPECT_FALSE(varnolith::SaveBitmapAsPng(path.c_str(), nullptr));
    EXPECT_FALSE(varnolith::SaveBitmapAsPng(nullptr, capture.get()));
    EXPECT_FALSE(varnolith::SaveBitmapAsJpeg(L"", capture.get()));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(path.c_str()));
}

// The owner-drawn icon element: creation in a panel of a framework tree,
// its lifetime, and what it paints.
#include "GlueFixture.h"

#include "site/DrawIconCtrl.h"

using namespace vntest;
using namespace varnolith;
using namespace PaviloUI;
using atl::ComPtr;

namespace {

const COLORREF kRed = RGB(0xFF, 0, 0);
const COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);

// A solid red, opaque icon.
HICON MakeRedIcon(int size)
{
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = size;
    bi.bmiHeader.biHeight = -size;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP color = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    for (int i = 0; i < size * size; ++i)
        static_cast<DWORD*>(bits)[i] = 0xFFFF0000;
    std::vector<BYTE> zeros(static_cast<size_t>(size * size / 8 + 16), 0);
    HBITMAP mask = ::CreateBitmap(size, size, 1, 1, zeros.data());
    ICONINFO ii = {TRUE, 0, 0, mask, color};
    HICON icon = ::CreateIconIndirect(&ii);
    ::DeleteObject(color);
    ::DeleteObject(mask);
    return icon;
}

// A white 32-bit canvas with a memory DC.
class Canvas {
public:
    explicit Canvas(int size = 120) : m_size(size), m_dc(::CreateCompatibleDC(nullptr))
    {
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
        bi.bmiHeader.biWidth = size;
        bi.bmiHeader.biHeight = -size;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        m_bitmap = ::CreateDIBSection(m_dc, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
        m_old = ::SelectObject(m_dc, m_bitmap);
        Clear();
    }
    ~Canvas()
    {
        ::SelectObject(m_dc, m_old);
        ::DeleteObject(m_bitmap);
        ::DeleteDC(m_dc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    HDC Dc() const { return m_dc; }
    void Clear()
    {
        for (int i = 0; i < m_size * m_size; ++i)
            m_bits[i] = 0x00FFFFFF;
    }
    COLORREF At(int x, int y) const
    {
        ::GdiFlush();
        DWORD p = m_bits[y * m_size + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    int CountRed() const
    {
        ::GdiFlush();
        int n = 0;
        for (int i = 0; i < m_size * m_size; ++i)
            n += (m_bits[i] & 0xFFFFFF) == 0xFF0000;
        return n;
    }

private:
    int m_size;
    HDC m_dc;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    DWORD* m_bits = nullptr;
};

class DrawIconCtrlTest : public GlueTest {
protected:
    void SetUp() override
    {
        GlueTest::SetUp();
        m_panel = GetPanel();
        m_icon = MakeRedIcon(16);
        ASSERT_TRUE(m_panel);
        ASSERT_TRUE(m_icon);
    }
    void TearDown() override
    {
        ::DestroyIcon(m_icon);
        GlueTest::TearDown();
    }
    ComPtr<Isite_panel> GetPanel() { return Child<Isite_panel>(m_root.Get(), 1160); }
    // A control in the panel showing the red icon at 16 by 16.
    CDrawIconCtrl* MakeIconControl(const RECT& rect)
    {
        CDrawIconCtrl* ctrl = CDrawIconCtrl::CreateInSite(rect, m_panel.Get());
        if (ctrl) {
            ctrl->SetIcon(m_icon);
            ctrl->SetSize(16, 16);
        }
        return ctrl;
    }
    // The control's element, as the tree holds it.
    static ComPtr<Isite> SiteOf(CDrawIconCtrl* ctrl)
    {
        return ComPtr<IUnknown>(ctrl->GetControllingUnknown()).As<Isite>();
    }

    ComPtr<Isite_panel> m_panel;
    HICON m_icon = nullptr;
};

} // namespace

TEST_F(DrawIconCtrlTest, IsCreatedFirstInItsPanelWithTheIconId)
{
    RECT r{260, 50, 308, 98};
    CDrawIconCtrl* ctrl = CDrawIconCtrl::CreateInSite(r, m_panel.Get());
    ASSERT_NE(ctrl, nullptr);
    PvNode node = PvTest_Find(m_tree, L"1123/1160/#0");
    EXPECT_EQ(PvTest_NodeOf(ctrl->GetControllingUnknown()), node);
    EXPECT_EQ(pvtest::Get(node, L"id"), L"10000");
    EXPECT_EQ(pvtest::Get(node, L"rect"), L"260,50,308,98");
    EXPECT_EQ(pvtest::Get(node, L"kind"), L"inner");

    // Its element interfaces are the inner site's; its draw interface its own.
    ComPtr<IUnknown> self(ctrl->GetControllingUnknown());
    EXPECT_TRUE(self.As<Isite>());
    EXPECT_TRUE(self.As<Isite_control>());
    EXPECT_FALSE(self.As<Isite_text>());
    ComPtr<Isite_outer> outer = self.As<Isite_outer>();
    EXPECT_EQ(outer.Get(), static_cast<Isite_outer*>(ctrl));
    ComPtr<IUnknown> identity = self.As<Isite>().As<IUnknown>();
    EXPECT_EQ(identity.Get(), self.Get()) << "the inner site answers IUnknown with the outer's identity";
}

TEST_F(DrawIconCtrlTest, ThePanelHoldsTheOnlyReferenceAndTheIconOutlivesIt)
{
    LONG before = pvtest::Stats().liveNodes;
    RECT r{260, 50, 308, 98};
    CDrawIconCtrl* ctrl = CDrawIconCtrl::CreateInSite(r, m_panel.Get());
    ASSERT_NE(ctrl, nullptr);
    ctrl->SetIcon(m_icon);
    EXPECT_EQ(pvtest::Stats().liveNodes, before + 1);
    ComPtr<Isite> site = SiteOf(ctrl);
    m_panel->RemoveChild(site.Get());
    site.Reset(); // the last reference: the control goes, and with it its inner site
    EXPECT_EQ(pvtest::Stats().liveNodes, before);
    ICONINFO info = {};
    EXPECT_TRUE(::GetIconInfo(m_icon, &info)) << "the control never destroys its icon";
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
}

TEST_F(DrawIconCtrlTest, PaintsItsIconAtItsSizeOrStretchedToItsRectangle)
{
    struct Case {
        const char* name;
        RECT rect;
        bool withIcon;
        int cx, cy;
        BOOL stretch;
        int redPixels;
        POINT red;   // a pixel that must be red (-1: none)
        POINT white; // and one that must stay white
    } cases[] = {
        {"its own size at the top-left corner", {10, 10, 60, 60}, true, 16, 16, FALSE, 256, {10, 10}, {30, 30}},
        {"its own size beyond a smaller rectangle", {10, 10, 18, 18}, true, 16, 16, FALSE, 256, {25, 25}, {27, 27}},
        {"stretched to the rectangle", {10, 10, 60, 60}, true, 16, 16, TRUE, 2500, {59, 59}, {60, 60}},
        {"no icon", {10, 10, 60, 60}, false, 16, 16, FALSE, 0, {-1, -1}, {10, 10}},
        {"no width", {10, 10, 60, 60}, true, 0, 16, TRUE, 0, {-1, -1}, {10, 10}},
        {"no height", {10, 10, 60, 60}, true, 16, 0, FALSE, 0, {-1, -1}, {10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDrawIconCtrl* ctrl = CDrawIconCtrl::CreateInSite(c.rect, m_panel.Get());
        ASSERT_NE(ctrl, nullptr);
        ctrl->SetIcon(c.withIcon ? m_icon : nullptr);
        ctrl->SetSize(c.cx, c.cy);
        ctrl->SetStretch(c.stretch);
        Canvas canvas;
        EXPECT_EQ(ctrl->OnDraw(canvas.Dc(), 0), S_OK);
        EXPECT_EQ(canvas.CountRed(), c.redPixels);
        if (c.red.x >= 0) {
            EXPECT_EQ(canvas.At(c.red.x, c.red.y), kRed);
        }
        EXPECT_EQ(canvas.At(c.white.x, c.white.y), kWhite);
        m_panel->RemoveChild(SiteOf(ctrl).Get());
    }
}

TEST_F(DrawIconCtrlTest, TheFrameworkPaintsItThroughItsOuterObject)
{
    CDrawIconCtrl* ctrl = MakeIconControl(RECT{100, 100, 116, 116});
    ASSERT_NE(ctrl, nullptr);
    Canvas canvas(200);
    ASSERT_TRUE(PvTest_Paint(m_window.Get(), canvas.Dc()));
    EXPECT_EQ(canvas.At(100, 100), kRed);
    EXPECT_EQ(canvas.At(115, 115), kRed);
    EXPECT_NE(canvas.At(117, 117), kRed);

    // Moved by the framework, it paints at the new place.
    RECT moved{140, 140, 156, 156};
    SiteOf(ctrl)->SetRect(&moved, 1);
    canvas.Clear();
    PvTest_Paint(m_window.Get(), canvas.Dc());
    EXPECT_NE(canvas.At(100, 100), kRed);
    EXPECT_EQ(canvas.At(141, 141), kRed);

    // Hidden, it is not painted.
    SiteOf(ctrl)->ModifyStyle(0, SITE_STYLE_VISIBLE);
    canvas.Clear();
    PvTest_Paint(m_window.Get(), canvas.Dc());
    EXPECT_EQ(canvas.CountRed(), 0);
}

TEST_F(DrawIconCtrlTest, EveryOtherCallbackAnswersZeroAndChangesNothing)
{
    CDrawIconCtrl* ctrl = MakeIconControl(RECT{10, 10, 26, 26});
    ASSERT_NE(ctrl, nullptr);
    PvNode node = PvTest_Find(m_tree, L"1123/1160/#0");
    std::wstring before = pvtest::Dump(node);
    Isite_outer* outer = ctrl;
    EXPECT_EQ(outer->Notify3(1, 2), S_OK);
    EXPECT_EQ(outer->Notify4(1, 2), S_OK);
    EXPECT_EQ(outer->Notify6(1, 2, 3, 4), S_OK);
    EXPECT_EQ(outer->Notify7(1), S_OK);
    EXPECT_EQ(outer->Notify8(1, 2, 3), S_OK);
    EXPECT_EQ(outer->Notify9(1), S_OK);
    EXPECT_EQ(outer->Notify10(), S_OK);
    EXPECT_EQ(outer->Notify11(1, 2), S_OK);
    EXPECT_EQ(outer->Notify12(1, 2), S_OK);
    EXPECT_EQ(pvtest::Dump(node), before);
    EXPECT_EQ(ctrl->GetIcon(), m_icon);
}

TEST_F(DrawIconCtrlTest, StaysAliveWhileTheInnerSiteTouchesItDuringCreation)
{
    // The inner site takes and drops a reference on its outer while it is
    // made; the control must not be destroyed by that.
    PvTest_Inject(L"InnerTouchesOuter", S_OK, 0);
    CDrawIconCtrl* ctrl = MakeIconControl(RECT{10, 10, 26, 26});
    ASSERT_NE(ctrl, nullptr);
    Canvas canvas;
    ctrl->OnDraw(canvas.Dc(), 0);
    EXPECT_EQ(canvas.CountRed(), 256);
    EXPECT_EQ(pvtest::Get(PvTest_Find(m_tree, L"1123/1160/#0"), L"id"), L"10000");
}

TEST_F(DrawIconCtrlTest, GivesNullWhenTheInnerSiteCannotBeMade)
{
    RECT r{10, 10, 26, 26};
    EXPECT_EQ(CDrawIconCtrl::CreateInSite(r, nullptr), nullptr);
    struct Case {
        const char* name;
        const wchar_t* op;
    } cases[] = {
        {"no class factory", L"ClassObject:inner"},
        {"the factory fails", L"CreateInstance:inner"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LONG nodes = pvtest::Stats().liveNodes;
        PvTest_Inject(c.op, E_OUTOFMEMORY, 0);
        EXPECT_EQ(CDrawIconCtrl::CreateInSite(r, m_panel.Get()), nullptr);
        EXPECT_EQ(pvtest::Get(PvTest_Find(m_tree, L"1123/1160"), L"count"), L"0");
        EXPECT_EQ(pvtest::Stats().liveNodes, nodes);
    }
}

// When the framework stand-in has its window draw again: a change asks for
// the rectangles where its element shows (where it was and where it goes),
// nothing for an element that does not show, and a burst of changes made
// before the loop runs again is one WM_PAINT. Each WM_PAINT is looked at as
// the loop takes it, before it is dispatched.
#include "FrameworkKit.h"
#include "SiteFixture.h"
#include "SuiteTest.h"

#include <gtest/gtest.h>

#include <utility>

using namespace vntest;
using namespace PaviloUI;
using atl::BStr;
using atl::ComPtr;

namespace {

const char kRedrawXml[] = R"(<?xml version="1.0" encoding="utf-8"?>
<window rect="0,0,400,300">
  <panel id="10" rect="0,0,400,300">
    <text id="11" rect="10,10,110,40" text="left"/>
    <text id="12" rect="290,10,390,40" text="right"/>
    <panel id="13" rect="10,200,110,240">
      <text id="14" rect="20,250,100,280" text="beyond its panel"/>
    </panel>
    <panel id="15" rect="290,200,390,240" visible="0">
      <text id="16" rect="290,200,390,240" text="hidden"/>
    </panel>
    <list id="17" rect="150,100,250,160">
      <text id="18" rect="150,100,250,130" text="row"/>
    </list>
  </panel>
</window>
)";

struct SeenPaint {
    HRGN area = nullptr; // the update region of the last WM_PAINT taken
};

class PaviloRedraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_window.Get());
        ASSERT_HRESULT_SUCCEEDED(BuildOnWindow(m_xml.Path(), m_window.Get(), m_site, m_root));
        // The whole window drawn once (as it was shown), then once more with
        // whatever the build asked for.
        ::UpdateWindow(m_window.Get());
        ASSERT_HRESULT_SUCCEEDED(m_root->Update(0));
        ASSERT_TRUE(NextPaint());
        ASSERT_FALSE(::GetUpdateRect(m_window.Get(), nullptr, FALSE));
        Forget();
    }
    void TearDown() override { Forget(); }
    void Forget()
    {
        if (m_seen.area)
            ::DeleteObject(m_seen.area);
        m_seen = SeenPaint();
    }

    ComPtr<Isite> Site(int id) { return Child<Isite>(m_root.Get(), id); }

    // Runs the loop until the window's next WM_PAINT is taken, keeps its
    // update region and dispatches it.
    bool NextPaint()
    {
        const DWORD start = ::GetTickCount();
        MSG msg;
        for (;;) {
            if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (::GetTickCount() - start > 10000)
                    return false;
                ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
                continue;
            }
            if (msg.message == WM_PAINT && msg.hwnd == m_window.Get()) {
                Forget();
                m_seen.area = ::CreateRectRgn(0, 0, 0, 0);
                ::GetUpdateRgn(m_window.Get(), m_seen.area, FALSE);
                ::DispatchMessageW(&msg);
                return true;
            }
            ::DispatchMessageW(&msg);
        }
    }
    bool Drawn(const RECT& r) const { return m_seen.area && ::RectInRegion(m_seen.area, &r); }
    bool DrawnAt(int x, int y) const { return m_seen.area && ::PtInRegion(m_seen.area, x, y); }

    TempFolder m_temp;
    ScopedFile m_xml{m_temp.Path() + L"redraw-window.xml", kRedrawXml};
    TestWindow m_window{400, 300, WS_POPUP | WS_VISIBLE};
    ComPtr<Isite_window> m_site;
    ComPtr<Isite> m_root;
    SeenPaint m_seen;
};

} // namespace

TEST_F(PaviloRedraw, AChangeIsDrawnAgainOnlyWhereItsElementShows)
{
    ComPtr<Isite_text> left = Child<Isite_text>(m_root.Get(), 11);
    ASSERT_TRUE(left);
    // A hidden element's change first: it shows nowhere, so asks for nothing.
    ComPtr<Isite_text> hidden = Child<Isite_text>(m_root.Get(), 16);
    ASSERT_TRUE(hidden);
    hidden->SetText(BStr(L"still hidden").Get());
    left->SetText(BStr(L"changed").Get());
    ASSERT_TRUE(NextPaint());
    EXPECT_TRUE(DrawnAt(10, 10) && DrawnAt(109, 39)) << "the changed text's whole rectangle";
    EXPECT_FALSE(DrawnAt(300, 20)) << "the other text";
    EXPECT_FALSE(DrawnAt(300, 210)) << "the hidden text";
    EXPECT_FALSE(DrawnAt(200, 150)) << "the list";
    EXPECT_FALSE(::GetUpdateRect(m_window.Get(), nullptr, FALSE)) << "all of it drawn by that one paint";
}

TEST_F(PaviloRedraw, AMovedElementIsDrawnWhereItWasAndWhereItGoesChildrenBeyondItIncluded)
{
    ComPtr<Isite> panel = Site(13);
    ASSERT_TRUE(panel);
    const RECT to{10, 100, 110, 140};
    ASSERT_HRESULT_SUCCEEDED(panel->SetRect(&to, 1));
    ASSERT_TRUE(NextPaint());
    EXPECT_TRUE(Drawn(RECT{10, 200, 110, 240})) << "where it was";
    EXPECT_TRUE(Drawn(RECT{20, 250, 100, 280})) << "where its child was, outside the panel";
    EXPECT_TRUE(Drawn(to)) << "where it went";
    EXPECT_FALSE(DrawnAt(300, 20));
}

TEST_F(PaviloRedraw, AListsRowsAreDrawnOnlyInsideTheList)
{
    ComPtr<Isite> row = Site(18);
    ASSERT_TRUE(row);
    const RECT below{150, 140, 250, 190}; // half of it scrolled out of the list
    ASSERT_HRESULT_SUCCEEDED(row->SetRect(&below, 1));
    ASSERT_TRUE(NextPaint());
    EXPECT_TRUE(DrawnAt(200, 150)) << "inside the list";
    EXPECT_FALSE(DrawnAt(200, 170)) << "below the list, where the row does not show";
}

TEST_F(PaviloRedraw, ShowingAndHidingDrawTheElementsPlace)
{
    const struct {
        int id;
        DWORD add, remove;
        POINT inside;
    } cases[] = {
        {15, SITE_STYLE_VISIBLE, 0, {300, 210}}, // shown
        {13, 0, SITE_STYLE_VISIBLE, {30, 260}},  // hidden: its child beyond it too
        {11, SITE_STYLE_DISABLED, 0, {20, 20}},  // disabled
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Forget();
        ComPtr<Isite> site = Site(c.id);
        ASSERT_TRUE(site);
        ASSERT_HRESULT_SUCCEEDED(site->ModifyStyle(c.add, c.remove));
        ASSERT_TRUE(NextPaint());
        EXPECT_TRUE(DrawnAt(c.inside.x, c.inside.y));
        EXPECT_FALSE(DrawnAt(200, 150)) << "the list stays";
    }
}

TEST_F(PaviloRedraw, ABurstOfChangesIsOnePaint)
{
    // As an animation's many timers do between two turns of the loop.
    ComPtr<Isite> left = Site(11), right = Site(12), panel = Site(13);
    ASSERT_TRUE(left && right && panel);
    for (int i = 0; i < 50; ++i) {
        const RECT r{10 + i % 5, 10, 110 + i % 5, 40};
        left->SetRect(&r, 1);
        right->Update(i % 2);
        panel->Update(1);
    }
    ASSERT_TRUE(NextPaint());
    EXPECT_TRUE(DrawnAt(12, 20) && DrawnAt(300, 20) && DrawnAt(30, 260)) << "every change in that paint";
    EXPECT_FALSE(::GetUpdateRect(m_window.Get(), nullptr, FALSE)) << "nothing left for a second one";
}

// The pop-up base where no export shows it: a probe pop-up that closes
// itself from its own click or while it initialises, the title of the
// popup style, the element helpers.
#include "FrameworkKit.h"
#include "MessagePump.h"
#include "SiteFixture.h"
#include "SuiteTest.h"
#include "UnitModule.h"

#include "popup/PopWndBase.h"
#include "popup/SharedPopWnd.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <string>

using namespace vntest;
using namespace varnolith;
using namespace PaviloUI;
using atl::ComPtr;

namespace {

// Ids 1200, 1201 and 1202 serve as title, closing button and second button in CProbeWnd. 1203 is
// there to be moved: it starts at 10,40 with a width of 100 and a height of 20.
const char kProbeXml[] = R"(<?xml version="1.0" encoding="utf-8"?>
<window rect="0,0,300,200">
  <resources>
    <string name="IDS_PROBE">探针</string>
  </resources>
  <panel id="1123" rect="0,0,300,200">
    <text id="1200" rect="10,10,290,30" text="title"/>
    <button id="1201" rect="10,150,100,180" text="关闭"/>
    <button id="1202" rect="110,150,200,180" text="其他"/>
    <text id="1203" rect="10,40,110,60" text="move"/>
  </panel>
</window>
)";

// What the probes saw; they may be gone when the test reads it.
struct ProbeLog {
    int destroyed = 0;
    // Stays false when the close path was not reached at all, so a true value proves both that
    // CloseWnd ran and that the object outlived it.
    bool aliveAfterClose = false;
    int clicks = 0;
};
ProbeLog g_log;

enum class CloseIn { Nothing, Click, InitWnd };

// The tests create it with new and never delete it themselves. The destructor counts into g_log,
// which is how they learn when the pop-up finished itself.
class CProbeWnd final : public CPopWndImpl<CProbeWnd> {
public:
    CProbeWnd(std::wstring xml, CloseIn closeIn) : CPopWndImpl(IDD_POP_DETAIL), m_xml(std::move(xml)), m_closeIn(closeIn) {}
    ~CProbeWnd() override { ++g_log.destroyed; }

    LONG OnSiteEvent(UINT message, WPARAM wParam, LPARAM, IDispatch*)
    {
        // A nonzero high word is a notification code other than a plain click, so it must not
        // raise the click count.
        if (message != WM_COMMAND || HIWORD(wParam) != 0)
            return 0;
        ++g_log.clicks;
        if (LOWORD(wParam) == 1201 && m_closeIn == CloseIn::Click) {
            // The statement after this call reads a member, so CloseWnd has to return with the
            // object intact. The destroyed count is tested first, and m_marker is left unread if
            // the destructor has already run.
            CloseWnd(IDCANCEL);
            // Still ours until the event is over.
            g_log.aliveAfterClose = g_log.destroyed == 0 && m_marker == kMarker;
        }
        return 0;
    }
    int GetWndType() const override { return 0x77; }
    atl::CString GetXmlPath() override { return atl::CString(m_xml); }
    BOOL AdviseCtrls() override
    {
        // 1201 ends with one connection. 1202 is advised and then released again, so it ends with
        // none; the click test reads both numbers.
        AdviseCtrl(1201);
        AdviseCtrl(1202);
        AdviseCtrl(4242); // not there: nothing
        UnadviseCtrl(1202);
        return TRUE;
    }
    void GetTitleCtrlId(UINT* id, BOOL* deep) override
    {
        *id = 1200;
        *deep = TRUE;
    }
    BOOL InitWnd() override
    {
        // This path skips the base InitWnd and still returns TRUE, so it is the close request and
        // not a failed initialisation that ends the pop-up.
        if (m_closeIn == CloseIn::InitWnd) {
            CloseWnd(IDCANCEL);
            g_log.aliveAfterClose = g_log.destroyed == 0 && m_marker == kMarker;
            return TRUE;
        }
        return CPopWndBase::InitWnd();
    }

private:
    static constexpr DWORD kMarker = 0x5EED1E55;
    std::wstring m_xml;
    CloseIn m_closeIn;
    DWORD m_marker = kMarker;
};

class PopupBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(UseLibraryModule());
        g_log = ProbeLog{};
        // The hook holds a raw pointer to this fixture, so TearDown has to take it out before the
        // fixture goes.
        PvTest_SetReadyHook(&PopupBaseTest::Ready, this);
        m_engine = CreateEngine();
        ComPtr<Isite_skin> skins;
        ASSERT_HRESULT_SUCCEEDED(m_engine->GetSkin(skins.Put()));
        atl::BStr ui((SuiteThemeDir() + L"Varnolith\\varnolith_theme.ui").c_str());
        ASSERT_HRESULT_SUCCEEDED(skins.As<Isite_theme>()->LoadUi(ui.Get()));
        // Taken after the engine and the theme are loaded, so that what they hold does not count
        // as left over by a pop-up.
        m_baseline = pvtest::Stats();
    }
    void TearDown() override
    {
        PvTest_SetReadyHook(nullptr, nullptr);
        PvTest_ClearSkins();
    }

    static void __stdcall Ready(HWND hwnd, const wchar_t*, void* context)
    {
        auto* self = static_cast<PopupBaseTest*>(context);
        // Count and handle are stored before the callback runs, because the callback may close the
        // window.
        ++self->m_ready;
        self->m_readyHwnd = hwnd;
        if (self->m_onReady)
            self->m_onReady(hwnd);
    }
    void Show(CProbeWnd* wnd, BOOL modal, BOOL popupStyle, const wchar_t* title, int* result = nullptr)
    {
        // The engine has to be set before the show. After a modeless show the probe may already be
        // deleted, so nothing here touches wnd afterwards.
        wnd->SetUIEngine(m_engine.Get());
        wnd->SetParamsAndShow(modal, nullptr, 0, 0, 0, 0, popupStyle, 0, 0, title, result);
    }
    void ExpectNothingLeft()
    {
        PvStats now = pvtest::Stats();
        EXPECT_EQ(now.connections, m_baseline.connections);
        EXPECT_EQ(now.windows, m_baseline.windows);
        EXPECT_EQ(now.liveNodes, m_baseline.liveNodes);
    }

    // The process id in the name keeps test processes running at the same time from sharing one
    // file.
    ScopedFile m_xml{SuiteThemeDir() + L"Varnolith\\PopupProbe-" + std::to_wstring(::GetCurrentProcessId()) + L".xml",
                     kProbeXml};
    ComPtr<Isite_engine> m_engine;
    PvStats m_baseline{};
    int m_ready = 0;
    HWND m_readyHwnd = nullptr;
    std::function<void(HWND)> m_onReady;
};

} // namespace

TEST_F(PopupBaseTest, APopupClosedByItsOwnClickIsFinishedAfterTheEvent)
{
    std::wstring closeConnections, otherConnections;
    m_onReady = [&](HWND hwnd) {
        PvNode tree = PvTest_TreeOf(hwnd);
        closeConnections = pvtest::Get(PvTest_Find(tree, L"**1201"), L"connections");
        otherConnections = pvtest::Get(PvTest_Find(tree, L"**1202"), L"connections");
        EXPECT_EQ(PvTest_Click(PvTest_Find(tree, L"**1201"), FALSE), PV_CLICK_DELIVERED);
    };
    Show(new CProbeWnd(m_xml.Path(), CloseIn::Click), FALSE, TRUE, nullptr);
    // The click is made in the ready hook but the deletion comes later, so the test pumps until
    // the destructor has counted.
    ASSERT_TRUE(PumpUntil([&] { return g_log.destroyed == 1; }, 20000));
    EXPECT_EQ(g_log.clicks, 1);
    EXPECT_TRUE(g_log.aliveAfterClose) << "deleted inside its own event";
    EXPECT_EQ(closeConnections, L"1");
    EXPECT_EQ(otherConnections, L"0") << "undone by UnadviseCtrl";
    EXPECT_FALSE(::IsWindow(m_readyHwnd));
    EXPECT_NE(GetSharedPopWnd(), m_readyHwnd) << "the shared handle goes with its window";
    ExpectNothingLeft();
}

TEST_F(PopupBaseTest, APopupThatClosesWhileItInitialisesIsNeverShown)
{
    HWND before = GetSharedPopWnd();
    Show(new CProbeWnd(m_xml.Path(), CloseIn::InitWnd), FALSE, TRUE, nullptr);
    // Checked without pumping first: the deletion has to happen before Show returns.
    EXPECT_EQ(g_log.destroyed, 1) << "finished once the show is over";
    EXPECT_TRUE(g_log.aliveAfterClose) << "deleted inside WM_INITDIALOG";
    // Pumps before counting, so that a ready call arriving late would still be seen as a failure.
    ASSERT_TRUE(PumpPastSentinel());
    EXPECT_EQ(m_ready, 0);
    EXPECT_EQ(GetSharedPopWnd(), before);
    ExpectNothingLeft();
}

TEST_F(PopupBaseTest, AModelessPopupWhoseContentCannotBeBuiltIsDestroyedAtOnce)
{
    Show(new CProbeWnd(SuiteThemeDir() + L"Varnolith\\NoSuchPopup.xml", CloseIn::Nothing), FALSE, TRUE, nullptr);
    EXPECT_EQ(g_log.destroyed, 1);
    ExpectNothingLeft();
}

TEST_F(PopupBaseTest, ThePopupStyleTitleGoesToTheWindowAndItsTitleControl)
{
    struct Case {
        const char* name;
        // With a null title the window text is empty, while control 1200 keeps the word "title"
        // from the probe's XML.
        const wchar_t* title;
        const wchar_t* windowText;
        const wchar_t* controlText;
    } cases[] = {
        {"with a title", L"软件详情", L"软件详情", L"软件详情"},
        {"without a title", nullptr, L"", L"title"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring windowText, controlText, resString, missing, moved;
        CProbeWnd* probe = new CProbeWnd(m_xml.Path(), CloseIn::Nothing);
        m_onReady = [&](HWND hwnd) {
            wchar_t text[64] = {};
            ::GetWindowTextW(hwnd, text, 64);
            windowText = text;
            PvNode tree = PvTest_TreeOf(hwnd);
            controlText = pvtest::Get(PvTest_Find(tree, L"**1200"), L"text");
            resString = probe->GetResString(L"IDS_PROBE");
            missing = probe->GetResString(L"IDS_NOT_THERE");
            // Left becomes 20 and width 50, while top 40 and height 20 are kept. The right edge is
            // therefore 20 + 50 = 70 and the rectangle 20,40,70,60.
            MoveElement(probe->FindCtrl(1203).Get(), 20, KEEP_COORD, 50, KEEP_COORD);
            moved = pvtest::Get(PvTest_Find(tree, L"**1203"), L"rect");
            ::PostMessageW(hwnd, WM_CLOSE, 0, 0);
        };
        int result = 0;
        Show(probe, TRUE, TRUE, c.title, &result);
        // The modal probe survives its own run, since the hook and the caller still use it. This
        // call finishes it, and probe must not be used afterwards; two cases give the final count
        // of 2.
        probe->OnWndClosed(); // the manager's part after a modal run
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(windowText, c.windowText);
        EXPECT_EQ(controlText, c.controlText);
        EXPECT_EQ(resString, L"探针");
        EXPECT_EQ(missing, L"");
        EXPECT_EQ(moved, L"20,40,70,60") << "only left and width change";
        ExpectNothingLeft();
    }
    EXPECT_EQ(g_log.destroyed, 2);
}

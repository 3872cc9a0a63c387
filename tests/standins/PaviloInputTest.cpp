// The framework stand-in as a person uses it: the element under the
// pointer, clicks made of real mouse messages, capture, hover, cursors,
// the wheel and the scroll bar of a long list, Esc and Enter, and how a
// text style and the window file's colour meet when a text is painted.
#include "FrameworkKit.h"
#include "SiteFixture.h"
#include "SuiteTest.h"

#include <gtest/gtest.h>

#include <windowsx.h>

#include <map>
#include <vector>

using namespace vntest;
using namespace PaviloUI;
using atl::BStr;
using atl::ComPtr;

namespace {

const char kInputXml[] = R"(<?xml version="1.0" encoding="utf-8"?>
<window rect="0,0,400,300">
  <panel id="10" rect="0,0,400,300">
    <button id="11" rect="10,10,110,40" text="A"/>
    <button id="12" rect="60,20,160,50" text="B"/>
    <text id="14" rect="200,10,300,40" text="under the disabled one"/>
    <button id="13" rect="200,10,300,40" disabled="1" text="off"/>
    <text id="17" rect="10,60,110,90" text="under the hidden one"/>
    <panel id="15" rect="10,60,110,90" visible="0">
      <text id="16" rect="10,60,110,90" text="hidden"/>
    </panel>
    <button id="18" rect="200,60,300,90" autocheck="1" text="tick"/>
    <button id="19" rect="300,60,390,90" text="OK" default="1"/>
    <list id="20" rect="10,100,390,290"/>
  </panel>
</window>
)";

const int kRows = 40;
const int kRowHeight = 30;
const int kView = 190; // the list's height

// The window the tree is built on: answers WM_MOUSEWHEEL through a list's
// OnMouseWheel when it routes the wheel, as the library's dialogs do, and
// records WM_CLOSE instead of closing.
struct InputWindow {
    Isite_list* wheelList = nullptr;
    int closes = 0;
    HWND hwnd = nullptr;

    InputWindow()
    {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = &InputWindow::Proc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"PaviloInputTestWindow";
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        ::RegisterClassW(&wc);
        hwnd = ::CreateWindowExW(0, wc.lpszClassName, L"input", WS_POPUP, 30, 30, 400, 300, nullptr, nullptr,
                                 wc.hInstance, this);
    }
    ~InputWindow() { ::DestroyWindow(hwnd); }
    InputWindow(const InputWindow&) = delete;
    InputWindow& operator=(const InputWindow&) = delete;

    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
    {
        if (msg == WM_NCCREATE)
            ::SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                                reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
        auto* self = reinterpret_cast<InputWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (self && msg == WM_MOUSEWHEEL && self->wheelList) {
            self->wheelList->OnMouseWheel();
            return 1;
        }
        if (self && msg == WM_CLOSE) {
            ++self->closes;
            return 0;
        }
        return ::DefWindowProcW(hwnd, msg, wp, lp);
    }
};

class PaviloInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_window.hwnd);
        ASSERT_HRESULT_SUCCEEDED(BuildOnWindow(m_xml.Path(), m_window.hwnd, m_site, m_root));
        m_tree = PvTest_TreeOf(m_window.hwnd);
        ASSERT_NE(m_tree, nullptr);
        m_list = Child<Isite_list>(m_root.Get(), 20);
        ComPtr<Isite_engine> engine = CreateEngine();
        for (int i = 0; i < kRows; ++i) {
            ComPtr<Isite> row;
            BStr name(L"row");
            ASSERT_HRESULT_SUCCEEDED(engine->CreateSite(CLSID_site_panel, __uuidof(Isite), name.Get(), row.PutVoid()));
            row->SetId(100 + i);
            RECT r{10, 0, 390, kRowHeight};
            row->SetRect(&r, 1);
            m_list->AddItem(row.Get());
        }
        m_list->Relayout();
    }

    PvNode Find(const wchar_t* path) { return PvTest_Find(m_tree, path); }
    PvNode Row(int i) { return PvTest_Find(m_tree, (L"10/20/#" + std::to_wstring(i)).c_str()); }
    LRESULT Mouse(UINT msg, int x, int y, WPARAM keys = 0)
    {
        return ::SendMessageW(m_window.hwnd, msg, keys, MAKELPARAM(x, y));
    }
    void Click(int x, int y)
    {
        Mouse(WM_MOUSEMOVE, x, y);
        Mouse(WM_LBUTTONDOWN, x, y, MK_LBUTTON);
        Mouse(WM_LBUTTONUP, x, y);
    }
    // A wheel message as the system sends it: screen coordinates.
    LRESULT Wheel(int x, int y, int notches)
    {
        POINT pt{x, y};
        ::ClientToScreen(m_window.hwnd, &pt);
        return ::SendMessageW(m_window.hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA * notches)),
                              MAKELPARAM(pt.x, pt.y));
    }
    int Scroll() { return std::stoi(pvtest::Get(Find(L"10/20"), L"scroll")); }
    RECT RectOf(PvNode node)
    {
        RECT r{};
        swscanf(pvtest::Get(node, L"rect").c_str(), L"%ld,%ld,%ld,%ld", &r.left, &r.top, &r.right, &r.bottom);
        return r;
    }
    bool Thumb(RECT* thumb)
    {
        const std::wstring bar = pvtest::Get(Find(L"10/20"), L"scrollbar");
        RECT track{};
        return swscanf(bar.c_str(), L"%ld,%ld,%ld,%ld;%ld,%ld,%ld,%ld", &track.left, &track.top, &track.right,
                       &track.bottom, &thumb->left, &thumb->top, &thumb->right, &thumb->bottom) == 8;
    }

    TempFolder m_temp;
    ScopedFile m_xml{m_temp.Path() + L"input-window.xml", kInputXml};
    InputWindow m_window;
    ComPtr<Isite_window> m_site;
    ComPtr<Isite> m_root;
    ComPtr<Isite_list> m_list;
    PvNode m_tree = nullptr;
};

} // namespace

TEST_F(PaviloInput, ThePointerFindsTheTopmostShownEnabledElement)
{
    struct Case {
        const char* name;
        POINT pt;
        const wchar_t* path; // null: nothing
    } cases[] = {
        {"one button", {20, 20}, L"10/11"},
        {"the later of two overlapping buttons paints on top", {80, 30}, L"10/12"},
        {"a disabled button lets the pointer through", {250, 25}, L"10/14"},
        {"a hidden panel and its text let it through", {50, 75}, L"10/17"},
        {"the panel around them", {395, 5}, L"10"},
        {"a row inside the list", {50, 110}, L"10/20/#0"},
        {"the list's last visible row, cut by its edge", {50, 285}, L"10/20/#6"},
        {"a row beyond the list's edge is not there", {50, 295}, L"10"},
        {"the list's scroll bar is the list's", {386, 150}, L"10/20"},
        {"outside the tree", {450, 350}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PvNode expected = c.path ? Find(c.path) : nullptr;
        ASSERT_TRUE(!c.path || expected);
        EXPECT_EQ(PvTest_HitTest(m_window.hwnd, c.pt.x, c.pt.y), expected);
    }
    EXPECT_EQ(PvTest_HitTest(nullptr, 20, 20), nullptr);
}

TEST_F(PaviloInput, AMouseClickIsTheSameClickAsTheTestInterfacesOne)
{
    RecordingSink panelSink, buttonSink;
    ASSERT_HRESULT_SUCCEEDED(panelSink.Advise(Child<Isite>(m_root.Get(), 10, FALSE).Get()));
    ASSERT_HRESULT_SUCCEEDED(buttonSink.Advise(Child<Isite>(m_root.Get(), 11).Get()));
    struct Case {
        const char* name;
        POINT pt;
        const wchar_t* path; // the element the pointer is over
    } cases[] = {
        {"a connected button", {20, 20}, L"10/11"},
        {"an unconnected button over it goes to the panel", {80, 30}, L"10/12"},
        {"the text under a disabled button", {250, 25}, L"10/14"},
        {"a row of the list", {50, 140}, L"10/20/#1"},
        {"an autocheck button", {250, 75}, L"10/18"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PvNode node = Find(c.path);
        ASSERT_NE(node, nullptr);
        panelSink.calls.clear();
        buttonSink.calls.clear();
        ASSERT_EQ(PvTest_Click(node, FALSE), PV_CLICK_DELIVERED);
        std::vector<SinkCall> byApi = panelSink.calls;
        byApi.insert(byApi.end(), buttonSink.calls.begin(), buttonSink.calls.end());
        const std::wstring checkAfterApi = pvtest::Get(node, L"check");
        panelSink.calls.clear();
        buttonSink.calls.clear();
        Click(c.pt.x, c.pt.y);
        std::vector<SinkCall> byMouse = panelSink.calls;
        byMouse.insert(byMouse.end(), buttonSink.calls.begin(), buttonSink.calls.end());
        ASSERT_EQ(byMouse.size(), 1u);
        ASSERT_EQ(byApi.size(), 1u);
        EXPECT_EQ(byMouse[0].message, byApi[0].message);
        EXPECT_EQ(byMouse[0].wParam, byApi[0].wParam);
        EXPECT_EQ(byMouse[0].lParam, byApi[0].lParam);
        EXPECT_EQ(byMouse[0].sender, byApi[0].sender);
        EXPECT_EQ(panelSink.calls.size(), c.path == std::wstring(L"10/11") ? 0u : 1u);
        if (c.path == std::wstring(L"10/18")) {
            EXPECT_NE(pvtest::Get(node, L"check"), checkAfterApi) << "the mouse toggled it back";
        }
    }
    // The disabled button itself never takes one.
    for (const SinkCall& call : panelSink.calls)
        EXPECT_NE(LOWORD(call.wParam), 13);
    panelSink.Unadvise();
    buttonSink.Unadvise();
}

TEST_F(PaviloInput, APressIsAClickOnlyWhereItWasReleased)
{
    RecordingSink sink;
    ASSERT_HRESULT_SUCCEEDED(sink.Advise(Child<Isite>(m_root.Get(), 10, FALSE).Get()));
    PvNode a = Find(L"10/11");

    // Down on A, up on B: nobody gets a click; A looked pressed only while
    // the pointer was over it.
    Mouse(WM_MOUSEMOVE, 20, 20);
    EXPECT_EQ(pvtest::Get(a, L"look"), L"hover");
    Mouse(WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
    EXPECT_EQ(::GetCapture(), m_window.hwnd) << "the window keeps the pointer while the button is down";
    EXPECT_EQ(pvtest::Get(a, L"look"), L"pressed");
    Mouse(WM_MOUSEMOVE, 150, 45, MK_LBUTTON);
    EXPECT_EQ(pvtest::Get(a, L"look"), L"normal");
    EXPECT_EQ(pvtest::Get(Find(L"10/12"), L"look"), L"normal") << "no hover while another is pressed";
    Mouse(WM_LBUTTONUP, 150, 45);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_TRUE(sink.calls.empty());

    // Down on A, out and back, up on A: one click.
    Mouse(WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, 150, 45, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, 25, 15, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, 25, 15);
    ASSERT_EQ(sink.calls.size(), 1u);
    EXPECT_EQ(LOWORD(sink.calls[0].wParam), 11);

    // Capture taken by another window ends the press.
    TestWindow other;
    sink.calls.clear();
    Mouse(WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
    ::SetCapture(other.Get());
    ::ReleaseCapture();
    Mouse(WM_LBUTTONUP, 20, 20);
    EXPECT_TRUE(sink.calls.empty());
    EXPECT_EQ(pvtest::Get(a, L"look"), L"hover");
    ::SendMessageW(m_window.hwnd, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(pvtest::Get(a, L"look"), L"normal");
    sink.Unadvise();
}

TEST_F(PaviloInput, EachElementShowsTheCursorItWasGiven)
{
    Child<Isite_text>(m_root.Get(), 17)->SetCursor(::LoadCursorW(nullptr, IDC_HAND));
    struct Case {
        const char* name;
        POINT pt;
        bool hand;
    } cases[] = {
        {"a link with the hand cursor", {50, 75}, true},
        {"a button without one", {20, 20}, false},
        {"the panel around them", {395, 5}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        POINT screen = c.pt;
        ::ClientToScreen(m_window.hwnd, &screen);
        ASSERT_TRUE(::SetCursorPos(screen.x, screen.y));
        ::SetCursor(nullptr);
        ::SendMessageW(m_window.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(m_window.hwnd),
                       MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(::GetCursor() == ::LoadCursorW(nullptr, IDC_HAND), c.hand);
    }
}

TEST_F(PaviloInput, TheWheelAndTheScrollBarReachEveryRowOfALongList)
{
    ASSERT_EQ(pvtest::Get(Find(L"10/20"), L"count"), std::to_wstring(kRows));
    const int maxScroll = kRows * kRowHeight - kView;
    EXPECT_EQ(Scroll(), 0);
    RECT thumb{};
    ASSERT_TRUE(Thumb(&thumb)) << "forty rows do not fit: the list has a bar";
    EXPECT_EQ(thumb.top, 100);

    // A wheel the window leaves alone scrolls the list under the pointer.
    EXPECT_EQ(Wheel(50, 150, 1), 0);
    EXPECT_EQ(Scroll(), 48);
    EXPECT_EQ(RectOf(Row(0)).top, 100 - 48) << "the rows moved up with it";
    Wheel(50, 150, -3);
    EXPECT_EQ(Scroll(), 0) << "never above the first row";
    Wheel(50, 20, 1);
    EXPECT_EQ(Scroll(), 0) << "the pointer is not over the list";

    // Routed by the window to the list's OnMouseWheel: scrolled once, and
    // a call outside any wheel message moves nothing.
    m_window.wheelList = m_list.Get();
    EXPECT_EQ(Wheel(50, 20, 2), 1);
    EXPECT_EQ(Scroll(), 96);
    EXPECT_EQ(pvtest::Get(Find(L"10/20"), L"wheel"), L"1");
    m_list->OnMouseWheel();
    EXPECT_EQ(Scroll(), 96);
    Wheel(50, 150, 100);
    EXPECT_EQ(Scroll(), maxScroll) << "down to the last row";
    EXPECT_EQ(RectOf(Row(kRows - 1)).bottom, 290);
    EXPECT_EQ(PvTest_HitTest(m_window.hwnd, 50, 285), Row(kRows - 1));
    m_window.wheelList = nullptr;

    // The bar: a click on its track pages up, a drag of its thumb takes the
    // list along.
    ASSERT_TRUE(Thumb(&thumb));
    EXPECT_EQ(thumb.bottom, 290);
    Mouse(WM_LBUTTONDOWN, 386, 105, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, 386, 105);
    EXPECT_EQ(Scroll(), maxScroll - kView);
    ASSERT_TRUE(Thumb(&thumb));
    const int grab = thumb.top + 2;
    Mouse(WM_LBUTTONDOWN, 386, grab, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, 386, grab - 500, MK_LBUTTON);
    EXPECT_EQ(Scroll(), 0);
    Mouse(WM_MOUSEMOVE, 386, grab + 500, MK_LBUTTON);
    EXPECT_EQ(Scroll(), maxScroll);
    Mouse(WM_LBUTTONUP, 386, grab + 500);
    EXPECT_EQ(::GetCapture(), nullptr);

    // Rows going away scroll the list back as far as they need.
    for (int i = 0; i < kRows - 3; ++i) {
        ComPtr<Isite> first;
        VARIANT index;
        index.vt = VT_INT;
        index.intVal = 0;
        ASSERT_HRESULT_SUCCEEDED(m_list->GetItem(index, first.Put()));
        m_list->RemoveItem(first.Get());
    }
    m_list->Relayout();
    EXPECT_EQ(Scroll(), 0);
    EXPECT_EQ(RectOf(Row(0)).top, 100);
    EXPECT_FALSE(Thumb(&thumb)) << "three rows fit: no bar";
}

TEST_F(PaviloInput, EscClosesTheWindowAndEnterClicksItsDefaultElement)
{
    RecordingSink sink;
    ASSERT_HRESULT_SUCCEEDED(sink.Advise(Child<Isite>(m_root.Get(), 10, FALSE).Get()));
    EXPECT_EQ(pvtest::Get(Find(L"10/19"), L"default"), L"1");
    EXPECT_EQ(pvtest::Get(Find(L"10/11"), L"default"), L"0");

    // As a dialog's loop asks before it turns the keys into IDCANCEL and IDOK.
    for (WPARAM key : {WPARAM{VK_ESCAPE}, WPARAM{VK_RETURN}})
        EXPECT_NE(::SendMessageW(m_window.hwnd, WM_GETDLGCODE, key, 0) & DLGC_WANTMESSAGE, 0);

    ::SendMessageW(m_window.hwnd, WM_KEYDOWN, VK_RETURN, 1);
    ASSERT_EQ(sink.calls.size(), 1u);
    EXPECT_EQ(LOWORD(sink.calls[0].wParam), 19);
    ::SendMessageW(m_window.hwnd, WM_KEYDOWN, VK_RETURN, 1 | (1L << 30));
    EXPECT_EQ(sink.calls.size(), 1u) << "a held key does not click again";

    // A disabled default takes no click.
    Child<Isite>(m_root.Get(), 19)->ModifyStyle(SITE_STYLE_DISABLED, 0);
    ::SendMessageW(m_window.hwnd, WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ(sink.calls.size(), 1u);

    ::SendMessageW(m_window.hwnd, WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_EQ(m_window.closes, 0) << "posted, not sent";
    PumpMessages();
    EXPECT_EQ(m_window.closes, 1);
    sink.Unadvise();
}

namespace {

// Pixels of exactly colour in what PvTest_Paint draws of hwnd.
std::map<DWORD, int> PaintedColours(HWND hwnd, int width, int height)
{
    std::map<DWORD, int> colours;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    if (PvTest_Paint(hwnd, dc)) {
        ::GdiFlush();
        const DWORD* px = static_cast<const DWORD*>(bits);
        for (int i = 0; i < width * height; ++i)
            ++colours[px[i] & 0xFFFFFF];
    }
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::DeleteObject(bitmap);
    return colours;
}

} // namespace

TEST(PaviloTextColour, ATextStyleWinsOverTheWindowFilesColour)
{
    TempFolder temp;
    ScopedFile theme(temp.Path() + L"colour-theme.xml",
                     "<theme><textstyle name=\"blue_big\" color=\"0,0,255\" size=\"28\" bold=\"1\"/></theme>");
    ComPtr<Isite_skin> skins;
    ASSERT_HRESULT_SUCCEEDED(CreateEngine()->GetSkin(skins.Put()));
    BStr themePath(theme.c_str());
    ASSERT_EQ(skins.As<Isite_theme>()->LoadXml(themePath.Get()), S_OK);
    const DWORD kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00;
    // Big bold letters, so that their strokes have pixels of exactly the colour.
#define PV_BIG "[.]fsize=28;bold=true;[/.]MMMM"
    struct Case {
        const char* name;
        const char* text; // one <text> element of a 300 x 60 window
        bool applyStyle;  // the library applies the text style afterwards
        DWORD shown;
        DWORD notShown;
    } cases[] = {
        {"the file's colour alone", R"(<text id="1" rect="0,0,300,60" color="255,0,0" text=")" PV_BIG R"("/>)", false,
         kRed, kBlue},
        {"a style in the file over its colour",
         R"(<text id="1" rect="0,0,300,60" color="255,0,0" textstyle="blue_big" text=")" PV_BIG R"("/>)", false, kBlue,
         kRed},
        {"a style the library applies over the file's colour",
         R"(<text id="1" rect="0,0,300,60" color="255,0,0" text=")" PV_BIG R"("/>)", true, kBlue, kRed},
        {"the text's own markup over both",
         R"(<text id="1" rect="0,0,300,60" color="255,0,0" textstyle="blue_big")"
         R"( text="[.]color=rgb(0,255,0);fsize=28;bold=true;[/.]MMMM"/>)",
         false, kGreen, kBlue},
    };
#undef PV_BIG
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedFile xml(temp.Path() + L"colour.xml",
                       std::string("<window rect=\"0,0,300,60\" bg=\"255,255,255\">") + c.text + "</window>");
        TestWindow window(300, 60, WS_POPUP);
        ComPtr<Isite_window> site;
        ComPtr<Isite> root;
        ASSERT_HRESULT_SUCCEEDED(BuildOnWindow(xml.Path(), window.Get(), site, root));
        if (c.applyStyle) {
            ComPtr<IUnknown> style;
            BStr name(L"blue_big");
            ASSERT_HRESULT_SUCCEEDED(
                skins->GetSkinObject(IID_SkinTextStyle, SKIN_KIND_TEXT_STYLE, name.Get(), style.Put()));
            ASSERT_EQ(Child<Isite>(root.Get(), 1)->SetTextStyle(style.Get()), S_OK);
        }
        std::map<DWORD, int> colours = PaintedColours(window.Get(), 300, 60);
        EXPECT_GT(colours[c.shown], 20);
        EXPECT_EQ(colours[c.notShown], 0);
    }
    PvTest_ClearSkins();
}

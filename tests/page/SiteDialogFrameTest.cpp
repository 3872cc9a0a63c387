// The frame shared by the page's modal dialogs: built from an empty dialog
// template and a window XML of the suite's theme folder, driven by a script
// the way a user would, torn down without leaving anything behind.
#include "GlueFixture.h"

#include "resource.h"
#include "site/SiteDialogFrame.h"

#include <functional>

using namespace vntest;
using namespace varnolith;
using namespace PaviloUI;
using atl::ComPtr;

namespace {

// The ids tie this XML to the class below: 1123 is the container, 1143 the list that FetchControls
// needs, 1141 and 1142 the buttons whose clicks end the dialog. Renumber one here and the dialog's
// lookups must follow.
const char kDialogXml[] = R"(<?xml version="1.0" encoding="utf-8"?>
<window rect="0,0,373,215">
  <resources>
    <string name="IDS_TITLE">对话框</string>
  </resources>
  <panel id="1123" rect="0,0,373,215">
    <text id="1100" rect="10,10,300,30" text="对话框"/>
    <list id="1143" rect="10,40,360,170"/>
    <button id="1141" rect="280,180,360,205" text="关闭"/>
    <button id="1142" rect="190,180,270,205" text="确定"/>
  </panel>
</window>
)";

// The frame takes this class as its template argument and reaches the members below by name,
// without virtual calls, so their names and signatures must fit what the frame uses. A test sets
// registers, windowText and requiredId before DoModal and reads filled and clicks afterwards.
class CFrameTestDialog : public CSiteDialogFrame<CFrameTestDialog> {
public:
    explicit CFrameTestDialog(UINT templateId) : CSiteDialogFrame(templateId) {}

    static std::wstring s_xmlName;
    static int s_containerId;
    // The pointer is valid until s_xmlName is assigned again, so a test changes the name only
    // while no dialog is running.
    static const wchar_t* XmlName() { return s_xmlName.c_str(); }
    static int ContainerId() { return s_containerId; }

    bool RegistersResources() const { return registers; }
    const wchar_t* WindowText() const { return windowText; }
    // Returning FALSE fails the build. With requiredId 0 the last check is skipped; with 4343, an
    // id the XML does not have, the build fails although the button and the list were found.
    BOOL FetchControls()
    {
        m_close = GetChildButton(m_root.Get(), 1141, TRUE);
        m_list = GetChildList(m_container.Get(), 1143, FALSE);
        return m_close && m_list && (!requiredId || GetChildSite(m_root.Get(), requiredId, TRUE));
    }
    void AdviseControls()
    {
        AdviseElement(m_close.Get());
        AdviseElement(GetChildButton(m_root.Get(), 1142, TRUE).Get());
    }
    void FillContent() { filled = true; }
    void OnClick(WORD id, IDispatch*)
    {
        // The id is recorded before the dialog ends, so the test can compare the clicks with the
        // result. Ids other than 1141 and 1142 are recorded and leave the dialog open.
        clicks.push_back(id);
        if (id == 1142)
            EndDialog(IDOK);
        else if (id == 1141)
            EndDialog(IDCLOSE);
    }
    Isite_list* WheelList() const { return m_list.Get(); }

    bool registers = true;
    const wchar_t* windowText = L"Corvane";
    int requiredId = 0;
    bool filled = false;
    std::vector<WORD> clicks;

private:
    ComPtr<Isite_button> m_close;
    ComPtr<Isite_list> m_list;
};

std::wstring CFrameTestDialog::s_xmlName;
int CFrameTestDialog::s_containerId = 1123;

// The script run when a dialog's window is ready, and what it saw.
struct Script {
    std::function<void(HWND)> onReady;
    bool timedOut = false;
};
// The hook and the timer are plain functions that take no fixture pointer, so they find the
// running test through these globals. g_script points at the fixture's m_script from SetUp to
// TearDown.
Script* g_script = nullptr;
HWND g_lastDialog = nullptr;

// Acts only for the dialog's own window XML: other windows of the test
// (the glue fixture's) get their ready call too.
void __stdcall OnReady(HWND hwnd, const wchar_t* xmlPath, void*)
{
    // The path is compared by its ending, because s_xmlName is a bare file name. The size test has
    // to come first: with a path shorter than the name the subtraction would wrap around.
    std::wstring path = xmlPath;
    const std::wstring& name = CFrameTestDialog::s_xmlName;
    if (path.size() < name.size() || path.compare(path.size() - name.size(), name.size(), name) != 0)
        return;
    // The handle is kept after the window is gone. The tests then use it just as a key, to ask for
    // a registered table and to find the log line.
    g_lastDialog = hwnd;
    if (g_script && g_script->onReady)
        g_script->onReady(hwnd);
}

// Closes whatever dialog is open when it fires: for dialogs that never get
// a tree (no ready message) and as a watchdog against a hanging loop.
CFrameTestDialog* g_open = nullptr;
void CALLBACK CloseOpenDialog(HWND, UINT, UINT_PTR, DWORD)
{
    if (g_script)
        g_script->timedOut = true;
    // The dialog is set as open before DoModal creates its window, so the handle can still be null
    // here. WM_CLOSE is posted so that the dialog closes through its own message loop.
    if (g_open && g_open->m_hWnd)
        ::PostMessageW(g_open->m_hWnd, WM_CLOSE, 0, 0);
}

class SiteDialogFrameTest : public GlueTest {
protected:
    void SetUp() override
    {
        GlueTest::SetUp();
        // Keeps what follows the last backslash. Both statics outlive a test, so they are set anew
        // each time.
        CFrameTestDialog::s_xmlName = m_dialogXml.Path().substr(m_dialogXml.Path().find_last_of(L'\\') + 1);
        CFrameTestDialog::s_containerId = 1123;
        PvTest_SetReadyHook(&OnReady, nullptr);
        g_script = &m_script;
        g_lastDialog = nullptr;
    }
    void TearDown() override
    {
        PvTest_SetReadyHook(nullptr, nullptr);
        g_script = nullptr;
        GlueTest::TearDown();
    }
    // Runs dialog modally; the watchdog closes it after ms.
    INT_PTR Run(CFrameTestDialog& dialog, UINT ms = 5000)
    {
        g_open = &dialog;
        // A timer without a window gets its id from the system, so the returned value is the one
        // to kill. Its callback runs on this thread out of the modal loop, which is why the
        // globals need no lock.
        UINT_PTR timer = ::SetTimer(nullptr, 0, ms, &CloseOpenDialog);
        INT_PTR result = dialog.DoModal(m_window.Get());
        ::KillTimer(nullptr, timer);
        g_open = nullptr;
        return result;
    }

    // The process id keeps test processes that run at the same time from sharing the file. As a
    // member it exists before SetUp asks for its path.
    ScopedFile m_dialogXml{SuiteThemeDir() + L"Varnolith\\FrameTest-" + std::to_wstring(::GetCurrentProcessId()) +
                               L".xml",
                           kDialogXml};
    Script m_script;
};

std::wstring HexHwnd(HWND hwnd)
{
    // Sixteen characters are enough: "0x", at most eight digits of a 32-bit unsigned long and the
    // terminator make eleven. The digits are upper case and unpadded, because the text is searched
    // for in the log.
    wchar_t buf[16];
    swprintf(buf, 16, L"0x%lX", static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(hwnd)));
    return buf;
}

} // namespace

TEST_F(SiteDialogFrameTest, IsBuiltFromAnEmptyTemplateAndClosedByAScriptedClick)
{
    // Everything is copied while the window lives and compared after DoModal has returned, when
    // the tree can no longer be asked.
    struct Seen {
        std::wstring text;
        LONG_PTR style = 0;
        BOOL registered = FALSE;
        std::wstring registeredPath;
        std::wstring closeConnections;
        std::wstring wheel;
        LRESULT wheelAnswer = 0;
        bool hasTree = false;
    } seen;
    m_script.onReady = [&](HWND hwnd) {
        wchar_t text[64] = {};
        ::GetWindowTextW(hwnd, text, 64);
        seen.text = text;
        seen.style = ::GetWindowLongPtrW(hwnd, GWL_STYLE);
        wchar_t path[MAX_PATH] = {};
        seen.registered = PvTest_RegisteredTable(hwnd, path, MAX_PATH);
        seen.registeredPath = path;
        PvNode tree = PvTest_TreeOf(hwnd);
        seen.hasTree = tree != nullptr;
        seen.closeConnections = pvtest::Get(PvTest_Find(tree, L"**1141"), L"connections");
        // One wheel notch goes to the dialog window, not to the list. The list's count of 1
        // further down therefore shows that the frame passed it on through WheelList.
        seen.wheelAnswer = ::SendMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
        seen.wheel = pvtest::Get(PvTest_Find(tree, L"1123/1143"), L"wheel");
        // This click comes last because it ends the dialog with IDOK.
        EXPECT_EQ(PvTest_Click(PvTest_Find(tree, L"**1142"), FALSE), PV_CLICK_DELIVERED);
    };
    {
        // The inner block destroys the dialog, and with it the references in m_close and m_list,
        // before the leftovers are counted.
        CFrameTestDialog dialog(IDD_CONFIRM);
        EXPECT_EQ(Run(dialog), IDOK);
        EXPECT_FALSE(m_script.timedOut);
        EXPECT_TRUE(dialog.IsBuilt());
        EXPECT_TRUE(dialog.filled);
        EXPECT_EQ(dialog.clicks, std::vector<WORD>{1142});
    }
    ASSERT_TRUE(seen.hasTree);
    EXPECT_EQ(seen.text, L"Corvane");
    // No removed style bit may be left, and the next line wants every added bit present, not just
    // one of them.
    EXPECT_EQ(seen.style & SITE_DIALOG_REMOVED_STYLE, 0);
    EXPECT_EQ(seen.style & SITE_DIALOG_ADDED_STYLE, static_cast<LONG_PTR>(SITE_DIALOG_ADDED_STYLE));
    EXPECT_TRUE(seen.registered);
    EXPECT_EQ(Lower(seen.registeredPath), Lower(m_dialogXml.Path()));
    EXPECT_EQ(seen.closeConnections, L"1");
    EXPECT_EQ(seen.wheelAnswer, 1);
    EXPECT_EQ(seen.wheel, L"1");

    // Nothing is left behind: the table was unregistered with the handle it
    // was registered with, the connections are undone, the tree is gone.
    EXPECT_FALSE(PvTest_RegisteredTable(g_lastDialog, nullptr, 0));
    EXPECT_NE(pvtest::GetLog().find(L"Unregister hwnd=" + HexHwnd(g_lastDialog)), std::wstring::npos);
    EXPECT_EQ(pvtest::Stats().connections, m_baseline.connections);
    EXPECT_EQ(pvtest::Stats().registeredHwnds, m_baseline.registeredHwnds);
    // The fixture's own references go first, so that they do not count as nodes the dialog left.
    m_site.Reset();
    m_root.Reset();
    EXPECT_EQ(pvtest::Stats().liveNodes, m_baseline.liveNodes);
}

TEST_F(SiteDialogFrameTest, CloseEndsWithTheDialogsCloseResult)
{
    m_script.onReady = [](HWND hwnd) { ::PostMessageW(hwnd, WM_CLOSE, 0, 0); };
    CFrameTestDialog dialog(IDD_REBOOT_MSGBOX);
    dialog.registers = false;
    dialog.windowText = nullptr;
    EXPECT_EQ(Run(dialog), IDCANCEL);
    EXPECT_FALSE(m_script.timedOut);
    EXPECT_TRUE(dialog.clicks.empty());
    // The search is case-sensitive: "Unregister hwnd=" has a small r and cannot match here, so
    // registering and unregistering are checked separately.
    EXPECT_EQ(pvtest::GetLog().find(L"Register hwnd="), std::wstring::npos) << "no table registered";
    EXPECT_EQ(pvtest::GetLog().find(L"Unregister"), std::wstring::npos);
}

TEST_F(SiteDialogFrameTest, ABuildFailureLeavesTheDialogEmptyUntilItIsClosed)
{
    // Each case breaks one thing the build depends on and leaves the others intact, so a failing
    // trace name points at that step.
    struct Case {
        const char* name;
        bool engine;
        const wchar_t* xmlName; // null: the fixture
        int containerId;
        const wchar_t* inject;
        int requiredId;
    } cases[] = {
        {"no UI engine on the main page", false, nullptr, 1123, nullptr, 0},
        {"window XML missing", true, L"NoSuchWindow.xml", 1123, nullptr, 0},
        {"no loader", true, nullptr, 1123, L"ClassObject:loader", 0},
        {"container missing", true, nullptr, 4242, nullptr, 0},
        {"resource table does not load", true, nullptr, 1123, L"Load", 0},
        {"a required control missing", true, nullptr, 1123, nullptr, 4343},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VarnolithUIPageTestSeam::SetUIEngine(c.engine ? m_engine.Get() : nullptr);
        if (c.xmlName)
            CFrameTestDialog::s_xmlName = c.xmlName;
        CFrameTestDialog::s_containerId = c.containerId;
        if (c.inject)
            PvTest_Inject(c.inject, E_FAIL, 0);
        {
            CFrameTestDialog dialog(IDD_CLEAN_FAIL);
            dialog.requiredId = c.requiredId;
            // No script closes the dialog here, so the watchdog does it after 150 ms. IDCANCEL
            // therefore also shows that the failed dialog still ran its loop and answered
            // WM_CLOSE.
            EXPECT_EQ(Run(dialog, 150), IDCANCEL);
            EXPECT_FALSE(dialog.IsBuilt());
            EXPECT_FALSE(dialog.filled);
        }
        EXPECT_EQ(pvtest::Stats().connections, m_baseline.connections);
        EXPECT_EQ(pvtest::Stats().registeredHwnds, m_baseline.registeredHwnds);
        // The name and the injection are put back for the next case. The engine and the container
        // id need no such step, since each round sets them at its start.
        CFrameTestDialog::s_xmlName = m_dialogXml.Path().substr(m_dialogXml.Path().find_last_of(L'\\') + 1);
        PvTest_ClearInjections();
    }
}

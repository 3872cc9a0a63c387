/*
 * Drives modal dialogs from inside their own message loop. SetUp loads the skins and installs a
 * ready hook, and Arm stores the window file's name and the script before a dialog runs. When a
 * matching window reports ready, OnReady runs the script once on its control tree. If the dialog
 * stays open too long, Watchdog posts it a close message.
 */
#include "DialogTestKit.h"

#include "core/items/SoftListUtil.h"

namespace vntest {

namespace {
// A timer callback gets no pointer to the test, so Watchdog finds it here. It is set from SetUp to
// TearDown.
DialogTest* g_current = nullptr;
} // namespace

void DialogTest::SetUp()
{
    GlueTest::SetUp();
    // The component's skins, as the suite's host loads them.
    atl::ComPtr<PaviloUI::Isite_skin> skins;
    m_engine->GetSkin(skins.Put());
    atl::BStr theme((SuiteThemeDir() + L"theme_varnolith.xml").c_str());
    ASSERT_HRESULT_SUCCEEDED(skins.As<PaviloUI::Isite_theme>()->LoadXml(theme.Get()));
    PvTest_SetReadyHook(&DialogTest::OnReady, this);
    g_current = this;
}

void DialogTest::TearDown()
{
    PvTest_SetReadyHook(nullptr, nullptr);
    g_current = nullptr;
    GlueTest::TearDown();
}

void DialogTest::Arm(const wchar_t* xmlName, DialogScript script, std::function<HWND()> handle)
{
    m_xmlName = xmlName;
    m_script = std::move(script);
    m_handle = std::move(handle);
    m_ran = false;
    m_timedOut = false;
    m_lastDialog = nullptr;
}

void DialogTest::Disarm()
{
    m_script = nullptr;
    m_handle = nullptr;
}

void __stdcall DialogTest::OnReady(HWND hwnd, const wchar_t* xmlPath, void* self)
{
    auto* test = static_cast<DialogTest*>(self);
    const std::wstring path = Lower(xmlPath ? xmlPath : L"");
    const std::wstring name = Lower(L"\\" + test->m_xmlName);
    if (path.size() < name.size() || path.compare(path.size() - name.size(), name.size(), name) != 0)
        return;
    test->m_lastDialog = hwnd;
    if (test->m_ran || !test->m_script)
        return;
    // Set before the call, so a second ready report during the script does not start it again.
    test->m_ran = true;
    test->m_script(hwnd, PvTest_TreeOf(hwnd));
}

void CALLBACK DialogTest::Watchdog(HWND, UINT, UINT_PTR, DWORD)
{
    if (!g_current || !g_current->m_handle)
        return;
    g_current->m_timedOut = true;
    if (HWND hwnd = g_current->m_handle())
        ::PostMessageW(hwnd, WM_CLOSE, 0, 0);
}

void DialogTest::ExpectNothingLeft()
{
    const PvStats now = pvtest::Stats();
    EXPECT_EQ(now.connections, m_baseline.connections) << "a connection left";
    EXPECT_EQ(now.registeredHwnds, m_baseline.registeredHwnds) << "a resource table left";
    // No window is remembered when none matched, and then only the counters are compared.
    if (m_lastDialog) {
        EXPECT_FALSE(PvTest_RegisteredTable(m_lastDialog, nullptr, 0));
    }
}

IVarnolithSoftItem* IgnoredSoftOwner::FindIgnoredSoft(const wchar_t* key)
{
    for (const auto& item : items)
        if (varnolith::EqualsNoCase(item->GetKey(), key))
            return item.Get();
    return nullptr;
}

std::wstring Prop(PvNode node, const wchar_t* prop)
{
    return pvtest::Get(node, prop);
}

PvNode At(PvNode root, const std::wstring& path)
{
    return PvTest_Find(root, path.c_str());
}

int Click(PvNode root, const std::wstring& path)
{
    return PvTest_Click(PvTest_Find(root, path.c_str()), FALSE);
}

} // namespace vntest

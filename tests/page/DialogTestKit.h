#pragma once
// Running one of the page's modal dialogs the way the page does: over a test
// host window, through the shared dialog frame and the framework stand-in,
// with the suite's theme loaded into the page's UI engine. A script answers
// the dialog from the ready hook; a thread timer closes a dialog that never
// becomes ready, so no test hangs on it.
#include "EngineClient.h"
#include "GlueFixture.h"
#include "page/CleanIgnoreSoftUIPage.h"

#include <functional>
#include <string>

namespace vntest {

// The script run when the dialog's own window is ready: its handle and the
// root of its element tree.
using DialogScript = std::function<void(HWND, PvNode)>;

class DialogTest : public GlueTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the dialog modally; script runs once when its window XML (by
    // file name) is ready. The result of DoModal.
    template <class Dialog>
    INT_PTR Run(Dialog& dialog, const wchar_t* xmlName, DialogScript script, UINT watchdogMs = 15000)
    {
        Arm(xmlName, std::move(script), [&dialog]() { return dialog.m_hWnd; });
        UINT_PTR timer = ::SetTimer(nullptr, 0, watchdogMs, &DialogTest::Watchdog);
        INT_PTR result = dialog.DoModal(m_window.Get());
        ::KillTimer(nullptr, timer);
        Disarm();
        return result;
    }

    // Whether the script ran, and whether the watchdog had to close the dialog.
    bool ScriptRan() const { return m_ran; }
    bool TimedOut() const { return m_timedOut; }
    HWND LastDialog() const { return m_lastDialog; }

    // After the dialog is gone: no connection, no table, no tree left.
    void ExpectNothingLeft();

private:
    void Arm(const wchar_t* xmlName, DialogScript script, std::function<HWND()> handle);
    void Disarm();
    static void __stdcall OnReady(HWND hwnd, const wchar_t* xmlPath, void* self);
    static void CALLBACK Watchdog(HWND, UINT, UINT_PTR, DWORD);

    std::wstring m_xmlName;
    DialogScript m_script;
    std::function<HWND()> m_handle;
    bool m_ran = false;
    bool m_timedOut = false;
    HWND m_lastDialog = nullptr;
};

// The page's side of the ignore-list dialog: its ignored programs (a scan's
// items) and the keys handed back.
class IgnoredSoftOwner : public varnolith::IIgnoreListOwner {
public:
    explicit IgnoredSoftOwner(const ScannedItems& scan) : items(scan.All()) {}
    IVarnolithSoftItem* FindIgnoredSoft(const wchar_t* key) override;
    void AddRestoredKey(const wchar_t* key) override { restored.push_back(key); }

    std::vector<atl::ComPtr<IVarnolithSoftItem>> items;
    std::vector<std::wstring> restored;
};

// A node's property, and a click that must be delivered.
std::wstring Prop(PvNode node, const wchar_t* prop);
PvNode At(PvNode root, const std::wstring& path);
int Click(PvNode root, const std::wstring& path);

} // namespace vntest

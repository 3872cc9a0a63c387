#include "popup/SharedPopWnd.h"

#include "atl/UniqueHandle.h"
#include "core/util/SuiteFolder.h"

#include <shlwapi.h>

// One aligned 32-bit value in a section of its own, shared by every process
// that maps this file. Initialised, so that it is not placed in .bss.
__attribute__((section("varnolit"), shared)) void* volatile g_hSharedPopWnd = nullptr;

namespace varnolith {

const wchar_t* const kReminderWndProp = L"VarnolithPopMiniWnd";

HWND GetSharedPopWnd()
{
    return static_cast<HWND>(g_hSharedPopWnd);
}

void SetSharedPopWnd(HWND hwnd)
{
    ::InterlockedExchangePointer(const_cast<void**>(&g_hSharedPopWnd), hwnd);
}

void ClearSharedPopWnd(HWND hwnd)
{
    if (hwnd)
        ::InterlockedCompareExchangePointer(const_cast<void**>(&g_hSharedPopWnd), nullptr, hwnd);
}

namespace {

// The full image path of the process that owns hwnd; empty when unknown.
atl::CString WindowProcessImage(HWND hwnd)
{
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hwnd, &pid);
    if (!pid)
        return atl::CString();
    atl::UniqueHandleNull process(
        ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    if (!process)
        return atl::CString();
    wchar_t path[MAX_PATH * 2] = {};
    DWORD size = ARRAYSIZE(path);
    if (!::QueryFullProcessImageNameW(process.get(), 0, path, &size))
        return atl::CString();
    return atl::CString(path);
}

} // namespace

bool IsOurReminderWindow(HWND hwnd)
{
    if (!hwnd || !::IsWindow(hwnd))
        return false;
    wchar_t className[16] = {};
    if (!::GetClassNameW(hwnd, className, ARRAYSIZE(className)) || ::lstrcmpW(className, L"#32770") != 0)
        return false;
    if (!::GetPropW(hwnd, kReminderWndProp))
        return false;
    atl::CString suite = GetSuiteInstallFolder();
    atl::CString image = WindowProcessImage(hwnd);
    if (suite.IsEmpty() || image.GetLength() <= suite.GetLength())
        return false;
    return ::StrCmpNIW(image.c_str(), suite.c_str(), suite.GetLength()) == 0;
}

} // namespace varnolith

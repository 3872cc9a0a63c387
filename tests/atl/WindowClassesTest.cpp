// The window, dialog and event-sink classes of the ATL-like layer: where
// the object lives, when it is finished, and how events are routed.
#include "MessagePump.h"
#include "OtherThread.h"
#include "UnitModule.h"
#include "atl/DialogImpl.h"
#include "atl/DispEventSimpleImpl.h"
#include "atl/WindowImpl.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const UINT kDestroyYourself = WM_APP + 1;
const UINT kPing = WM_APP + 2;

// Records what it sees; destroys itself inside a handler when asked, and
// checks that it is still usable afterwards in that same handler.
class TestWindow : public atl::CWindowImpl<TestWindow> {
public:
    static const wchar_t* GetWndClassName() { return L"VarnolithWindowImplTest"; }

    BOOL ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT& result)
    {
        if (msg == WM_CREATE)
            sawCreateWithThis = m_hWnd == hwnd;
        if (msg == kPing) {
            ++pings;
            result = 7;
            return TRUE;
        }
        if (msg == kDestroyYourself) {
            ::DestroyWindow(hwnd);
            finishedInsideHandler = finished;
            result = 42;
            return TRUE;
        }
        return FALSE;
    }
    void OnFinalMessage(HWND) { finished = true; }

    bool sawCreateWithThis = false;
    bool finished = false;
    bool finishedInsideHandler = true;
    int pings = 0;
};

class TestDialog : public atl::CDialogImpl<TestDialog> {
public:
    TestDialog() : CDialogImpl(IDD_CONFIRM) {}
    BOOL ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT& result)
    {
        switch (msg) {
        case WM_INITDIALOG:
            initWithThis = m_hWnd == hwnd;
            if (closeInInit) {
                ::DestroyWindow(hwnd);
                finishedInsideInit = finished;
            }
            if (IsModal())
                ::PostMessageW(hwnd, WM_APP, 0, 0);
            result = TRUE;
            return TRUE;
        case WM_APP:
            EndDialog(1234);
            return TRUE;
        case kPing:
            ++pings;
            result = 7;
            return TRUE;
        }
        return FALSE;
    }
    void OnFinalMessage(HWND) { finished = true; }

    bool closeInInit = false;
    bool initWithThis = false;
    bool finished = false;
    bool finishedInsideInit = true;
    int pings = 0;
};

// Posts what only the system may send a window, from another thread.
bool PostEndsFromAnotherThread(HWND hwnd)
{
    return vntest::OnOtherThread([hwnd] {
        const UINT messages[] = {WM_DESTROY, WM_NCDESTROY, WM_INITDIALOG, WM_QUIT};
        for (UINT msg : messages)
            ::PostMessageW(hwnd, msg, 0, static_cast<LPARAM>(0xDEADBEEF));
    });
}

class Sink : public atl::IDispEventSimpleImpl<1, Sink, &IID_IUnknown> {
public:
    BEGIN_SINK_MAP(Sink)
    SINK_ENTRY_INFO(1, IID_IUnknown, 1, &Sink::OnEvent, &atl::kSiteEventInfo)
    END_SINK_MAP()
    LONG STDMETHODCALLTYPE OnEvent(UINT message, WPARAM wParam, LPARAM lParam, IDispatch* sender)
    {
        calls.push_back({message, static_cast<UINT>(wParam), static_cast<UINT>(lParam)});
        lastSender = sender;
        return -5;
    }
    struct Call {
        UINT message, wParam, lParam;
    };
    std::vector<Call> calls;
    IDispatch* lastSender = nullptr;
};

// Zeroed 32-bit unsigned arguments, the shape most events carry.
template <size_t N>
void InitUi4Args(VARIANTARG (&args)[N])
{
    for (VARIANTARG& a : args) {
        ::VariantInit(&a);
        a.vt = VT_UI4;
        a.ulVal = 0;
    }
}

// (message, wParam): an event that declares fewer than the handler's four.
const atl::FuncInfo kTwoArgumentInfo = {CC_STDCALL, VT_I4, 2, {VT_UI4, VT_UI4}};
// More than any handler takes.
const atl::FuncInfo kFiveArgumentInfo = {CC_STDCALL, VT_I4, 5, {VT_UI4, VT_UI4, VT_UI4, VT_UI4}};

// Dispatch id 1 declares two arguments, id 2 five.
class ShortSink : public atl::IDispEventSimpleImpl<1, ShortSink, &IID_IUnknown> {
public:
    BEGIN_SINK_MAP(ShortSink)
    SINK_ENTRY_INFO(1, IID_IUnknown, 1, &ShortSink::OnEvent, &kTwoArgumentInfo)
    SINK_ENTRY_INFO(1, IID_IUnknown, 2, &ShortSink::OnEvent, &kFiveArgumentInfo)
    END_SINK_MAP()
    LONG STDMETHODCALLTYPE OnEvent(UINT message, WPARAM wParam, LPARAM lParam, IDispatch* sender)
    {
        calls.push_back({message, static_cast<UINT>(wParam), static_cast<UINT>(lParam), sender});
        return 7;
    }
    struct Call {
        UINT message, wParam, lParam;
        IDispatch* sender;
    };
    std::vector<Call> calls;
};

} // namespace

TEST(WindowImpl, KeepsItsObjectAndFinishesAfterTheOutermostMessage)
{
    TestWindow window;
    RECT r{0, 0, 100, 100};
    ASSERT_TRUE(window.Create(nullptr, r, L"w", WS_OVERLAPPEDWINDOW));
    EXPECT_TRUE(window.sawCreateWithThis);
    EXPECT_EQ(::SendMessageW(window.m_hWnd, kDestroyYourself, 0, 0), 42);
    EXPECT_FALSE(window.finishedInsideHandler) << "not finished while its own handler runs";
    EXPECT_TRUE(window.finished);
    EXPECT_EQ(window.m_hWnd, nullptr);
}

TEST(WindowImpl, PostedEndsNeitherFinishNorUnbindTheObject)
{
    ASSERT_TRUE(vntest::UseLibraryModule());
    TestWindow window;
    TestDialog dialog;
    RECT r{0, 0, 100, 100};
    ASSERT_TRUE(window.Create(nullptr, r, L"w", WS_POPUP));
    ASSERT_TRUE(dialog.Create(nullptr));
    struct Case {
        const char* name;
        HWND hwnd;
        const bool& finished;
        const int& pings;
    } cases[] = {
        {"window", window.m_hWnd, window.finished, window.pings},
        {"modeless dialog", dialog.m_hWnd, dialog.finished, dialog.pings},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(PostEndsFromAnotherThread(c.hwnd));
        EXPECT_TRUE(vntest::DrainQueue()) << "a quit aimed at the window ends no loop";
        ::PostQuitMessage(0);
        EXPECT_FALSE(vntest::DrainQueue()) << "the thread's own quit still does";
        EXPECT_FALSE(c.finished);
        ASSERT_TRUE(::IsWindow(c.hwnd));
        ::SendMessageW(c.hwnd, kPing, 0, 0);
        EXPECT_EQ(1, c.pings) << "still routed to its object";
        EXPECT_TRUE(::DestroyWindow(c.hwnd));
        EXPECT_TRUE(c.finished) << "its real end finishes it";
    }
}

TEST(DialogImpl, RunsModallyOverTheLibrarysTemplate)
{
    ASSERT_TRUE(vntest::UseLibraryModule());
    TestDialog dialog;
    EXPECT_EQ(dialog.DoModal(nullptr), 1234);
    EXPECT_TRUE(dialog.initWithThis);
    EXPECT_FALSE(dialog.finished) << "a modal dialog is its caller's";
}

TEST(DialogImpl, AModelessDialogClosingItselfInInitIsFinishedAfterIt)
{
    ASSERT_TRUE(vntest::UseLibraryModule());
    TestDialog dialog;
    dialog.closeInInit = true;
    HWND hwnd = dialog.Create(nullptr);
    EXPECT_FALSE(::IsWindow(hwnd)) << "destroyed during its creation";
    EXPECT_TRUE(dialog.initWithThis);
    EXPECT_FALSE(dialog.finishedInsideInit);
    EXPECT_TRUE(dialog.finished);
}

TEST(DispEventSimpleImpl, RoutesDispatchIdOneWithConvertedArguments)
{
    Sink sink;
    IDispatch* disp = &sink;
    VARIANTARG args[4];
    for (VARIANTARG& a : args)
        ::VariantInit(&a);
    args[3].vt = VT_I4; // a caller may pass signed words: converted
    args[3].lVal = WM_COMMAND;
    args[2].vt = VT_UI4;
    args[2].ulVal = MAKEWPARAM(1141, 0);
    args[1].vt = VT_UI4;
    args[1].ulVal = 9;
    args[0].vt = VT_DISPATCH;
    args[0].pdispVal = disp;
    DISPPARAMS params = {args, nullptr, 4, 0};
    VARIANT result;
    ::VariantInit(&result);
    EXPECT_EQ(disp->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr), S_OK);
    ASSERT_EQ(sink.calls.size(), 1u);
    EXPECT_EQ(sink.calls[0].message, static_cast<UINT>(WM_COMMAND));
    EXPECT_EQ(LOWORD(sink.calls[0].wParam), 1141);
    EXPECT_EQ(sink.calls[0].lParam, 9u);
    EXPECT_EQ(sink.lastSender, disp);
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, -5);

    struct Case {
        const char* name;
        DISPID dispid;
        UINT count;
        VARTYPE firstType;
        HRESULT want;
    } cases[] = {
        {"an event the object does not handle", 2, 4, VT_UI4, S_OK},
        {"wrong argument count", 1, 3, VT_UI4, DISP_E_BADPARAMCOUNT},
        {"an argument that does not convert", 1, 4, VT_BSTR, DISP_E_TYPEMISMATCH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sink.calls.clear();
        VARIANTARG bad[4];
        InitUi4Args(bad);
        bad[3].vt = c.firstType;
        if (c.firstType == VT_BSTR)
            bad[3].bstrVal = ::SysAllocString(L"not a number");
        bad[0].vt = VT_DISPATCH;
        bad[0].pdispVal = disp;
        DISPPARAMS p = {bad + (4 - c.count), nullptr, c.count, 0};
        EXPECT_EQ(disp->Invoke(c.dispid, IID_NULL, 0, DISPATCH_METHOD, &p, nullptr, nullptr, nullptr), c.want);
        EXPECT_TRUE(sink.calls.empty());
        ::VariantClear(&bad[3]);
    }
    // No reference count of its own: connections cannot keep it alive.
    EXPECT_EQ(disp->AddRef(), 1u);
    EXPECT_EQ(disp->Release(), 1u);
}

TEST(DispEventSimpleImpl, ReadsOnlyTheArgumentsItsEventDeclares)
{
    ShortSink sink;
    IDispatch* disp = &sink;
    // Two arguments, last first, with nothing readable beside them.
    VARIANTARG args[2];
    InitUi4Args(args);
    args[1].ulVal = WM_COMMAND;
    args[0].ulVal = 1141;
    DISPPARAMS params = {args, nullptr, 2, 0};
    VARIANT result;
    ::VariantInit(&result);
    EXPECT_EQ(disp->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr), S_OK);
    ASSERT_EQ(sink.calls.size(), 1u);
    EXPECT_EQ(sink.calls[0].message, static_cast<UINT>(WM_COMMAND));
    EXPECT_EQ(sink.calls[0].wParam, 1141u);
    EXPECT_EQ(sink.calls[0].lParam, 0u) << "an argument the event does not declare";
    EXPECT_EQ(sink.calls[0].sender, nullptr);
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, 7);

    struct Case {
        const char* name;
        DISPID dispid;
        UINT count;
    } cases[] = {
        {"the handler's four to a two-argument event", 1, 4},
        {"an event declaring more than a handler takes", 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sink.calls.clear();
        VARIANTARG many[5];
        InitUi4Args(many);
        DISPPARAMS p = {many, nullptr, c.count, 0};
        EXPECT_EQ(disp->Invoke(c.dispid, IID_NULL, 0, DISPATCH_METHOD, &p, nullptr, nullptr, nullptr),
                  DISP_E_BADPARAMCOUNT);
        EXPECT_TRUE(sink.calls.empty());
    }
}

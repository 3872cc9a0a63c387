// The window, dialog and event-sink classes of the ATL-like layer: where
// the object lives, when it is finished, and how events are routed.
#include "MessagePump.h"
#include "OtherThread.h"
#include "UnitModule.h"
#include "atl/DialogImpl.h"
#include "atl/DispEventSimpleImpl.h"
#include "atl/WindowImpl.h"
#include "resource.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Messages from WM_APP up are free for a program's own use. TestDialog also answers WM_APP and
// WM_APP + 3, so a new test message has to start at WM_APP + 4.
const UINT kDestroyYourself = WM_APP + 1;
const UINT kPing = WM_APP + 2;

// Records what it sees; destroys itself inside a handler when asked, and
// checks that it is still usable afterwards in that same handler.
class TestWindow : public atl::CWindowImpl<TestWindow> {
public:
    static const wchar_t* GetWndClassName() { return L"VarnolithWindowImplTest"; }

    // TRUE means handled, with result as the sender's answer; FALSE passes the message on to the
    // default handling. An answer of 7 to a ping thus shows that it reached this object.
    BOOL ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT& result)
    {
        // Each creation message has its own way to say no: WM_CREATE refuses with -1, WM_NCCREATE
        // with FALSE. The handle is noted because Create returns null for a refused window.
        if (msg == failAt) {
            failedHwnd = hwnd;
            result = msg == WM_CREATE ? -1 : FALSE;
            return TRUE;
        }
        if (msg == WM_CREATE) {
            // The object must know its window before Create has returned.
            sawCreateWithThis = m_hWnd == hwnd;
            ++creates;
        }
        if (msg == WM_DESTROY)
            ++destroys;
        if (msg == kPing) {
            ++pings;
            result = 7;
            return TRUE;
        }
        if (msg == kDestroyYourself) {
            ::DestroyWindow(hwnd);
            // DestroyWindow has by now delivered WM_DESTROY and WM_NCDESTROY to this object,
            // nested in this handler. OnFinalMessage must still wait, since an object that deletes
            // itself there would be gone while these lines write to its members.
            finishedInsideHandler = finished;
            result = 42;
            return TRUE;
        }
        return FALSE;
    }
    // The tests keep the object on the stack, so this records the call and must not delete.
    void OnFinalMessage(HWND) { finished = true; }

    UINT failAt = 0; // the creation message that refuses the window
    HWND failedHwnd = nullptr;
    bool sawCreateWithThis = false;
    bool finished = false;
    // Starts true so that a handler that never ran fails the test.
    bool finishedInsideHandler = true;
    int pings = 0;
    int creates = 0;
    int destroys = 0;
};

// A layer another component puts on a window of ours after it was made (as
// the framework does): records the lifecycle messages that reach it.
class Layer {
public:
    // The window keeps a bare pointer to this Layer, so the Layer has to live until the window's
    // WM_NCDESTROY has passed through Proc.
    bool Attach(HWND hwnd) { return ::SetWindowSubclass(hwnd, &Layer::Proc, 1, reinterpret_cast<DWORD_PTR>(this)); }
    std::vector<UINT> seen;

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data)
    {
        if (msg == WM_NCCREATE || msg == WM_CREATE || msg == WM_INITDIALOG || msg == WM_DESTROY ||
            msg == WM_NCDESTROY)
            reinterpret_cast<Layer*>(data)->seen.push_back(msg);
        // A subclass has to be taken off before its window is gone. DefSubclassProc below still
        // hands this last message to the rest of the chain.
        if (msg == WM_NCDESTROY)
            ::RemoveWindowSubclass(hwnd, &Layer::Proc, 1);
        return ::DefSubclassProc(hwnd, msg, wp, lp);
    }
};

class TestDialog : public atl::CDialogImpl<TestDialog> {
public:
    // The template comes from the library's resources, so the tests call UseLibraryModule before
    // they make a dialog.
    TestDialog() : CDialogImpl(IDD_CONFIRM) {}
    BOOL ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT& result)
    {
        switch (msg) {
        case WM_INITDIALOG:
            initWithThis = m_hWnd == hwnd;
            ++inits;
            // The subclass added last is called first, so the new Layer lands above the guard.
            // KeepGuardOutermost must follow Attach, or the Layer would see forged messages before
            // the guard could stop them.
            if (layer && layer->Attach(hwnd))
                KeepGuardOutermost();
            // Posted, not done here, so the owner goes while the modal loop is running and not
            // during initialisation.
            if (destroyOwnerInInit)
                ::PostMessageW(hwnd, WM_APP + 3, 0, 0);
            if (closeInInit) {
                ::DestroyWindow(hwnd);
                finishedInsideInit = finished;
            }
            // Waits in the queue until the modal loop runs; its handler then ends the dialog with
            // 1234.
            if (IsModal())
                ::PostMessageW(hwnd, WM_APP, 0, 0);
            result = TRUE;
            return TRUE;
        case WM_APP:
            // With destroyOwnerInInit set the dialog must end through its owner alone, so
            // EndDialog is left out.
            if (!destroyOwnerInInit)
                EndDialog(1234);
            return TRUE;
        // Destroying an owner destroys the windows it owns, so this dialog goes too, inside its
        // own handler.
        case WM_APP + 3:
            ::DestroyWindow(::GetWindow(hwnd, GW_OWNER));
            return TRUE;
        case WM_DESTROY:
            ++destroys;
            return FALSE;
        case WM_NCDESTROY:
            ++ends;
            return FALSE;
        case kPing:
            ++pings;
            result = 7;
            return TRUE;
        }
        return FALSE;
    }
    void OnFinalMessage(HWND) { finished = true; }

    bool closeInInit = false;
    bool destroyOwnerInInit = false;
    Layer* layer = nullptr;
    bool initWithThis = false;
    bool finished = false;
    // Starts true for the same reason as finishedInsideHandler.
    bool finishedInsideInit = true;
    int pings = 0;
    int inits = 0;
    int destroys = 0;
    int ends = 0;
};

// A plain window of this thread, to own or parent ours.
HWND PlainWindow(HWND parent = nullptr, DWORD style = WS_POPUP)
{
    return ::CreateWindowExW(0, L"STATIC", L"", style, 0, 0, 50, 50, parent, nullptr, ::GetModuleHandleW(nullptr),
                             nullptr);
}

// Posts what only the system may send a window, from another thread.
bool PostEndsFromAnotherThread(HWND hwnd)
{
    return vntest::OnOtherThread([hwnd] {
        // A WM_QUIT posted to a window is an ordinary queue entry, yet a loop that retrieves it
        // with GetMessage would stop. The parameter below points to no object of the test, so code
        // that took it for one would not get far.
        const UINT messages[] = {WM_DESTROY, WM_NCDESTROY, WM_INITDIALOG, WM_QUIT};
        for (UINT msg : messages)
            ::PostMessageW(hwnd, msg, 0, static_cast<LPARAM>(0xDEADBEEF));
    });
}

// Invoke finds the handler through the sink map, by interface and dispatch id, and converts the
// arguments to the types the FuncInfo lists before it calls.
class Sink : public atl::IDispEventSimpleImpl<1, Sink, &IID_IUnknown> {
public:
    BEGIN_SINK_MAP(Sink)
    SINK_ENTRY_INFO(1, IID_IUnknown, 1, &Sink::OnEvent, &atl::kSiteEventInfo)
    END_SINK_MAP()
    LONG STDMETHODCALLTYPE OnEvent(UINT message, WPARAM wParam, LPARAM lParam, IDispatch* sender)
    {
        calls.push_back({message, static_cast<UINT>(wParam), static_cast<UINT>(lParam)});
        lastSender = sender;
        // Negative, so the test sees the sign survive the trip through the result VARIANT.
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
    // kFiveArgumentInfo spells out four types under a count of five, so Invoke has to refuse it by
    // the count, before it looks up a fifth type.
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

// The order under test: the handler destroys the window, finishes its own work and answers 42, and
// OnFinalMessage follows before SendMessage returns.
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
        // References, so each check reads the object's current value. The handle is a copy,
        // because m_hWnd is cleared at the end.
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
        // DrainQueue reports false once it meets the thread's quit. It also has to take that quit
        // out of the queue, or the next row's first drain would fail.
        EXPECT_FALSE(vntest::DrainQueue()) << "the thread's own quit still does";
        EXPECT_FALSE(c.finished);
        ASSERT_TRUE(::IsWindow(c.hwnd));
        ::SendMessageW(c.hwnd, kPing, 0, 0);
        EXPECT_EQ(1, c.pings) << "still routed to its object";
        EXPECT_TRUE(::DestroyWindow(c.hwnd));
        EXPECT_TRUE(c.finished) << "its real end finishes it";
    }
}

// What a sender makes of the messages only the system may send: a creation
// record naming another object, and the ends of a window that lives.
struct ForgedMessage {
    const char* name;
    UINT msg;
};
const ForgedMessage kForged[] = {
    {"WM_NCCREATE", WM_NCCREATE}, {"WM_CREATE", WM_CREATE},   {"WM_INITDIALOG", WM_INITDIALOG},
    {"WM_DESTROY", WM_DESTROY},   {"WM_NCDESTROY", WM_NCDESTROY},
};

// The parameter of a forged message: a creation record whose parameter is
// decoy (read as a CREATESTRUCT, or taken for the object itself).
struct ForgedParam {
    explicit ForgedParam(void* decoy)
    {
        // A window procedure commonly finds its object here while the window is made, so one that
        // believed the record would bind to the decoy.
        create.lpCreateParams = decoy;
        // Default handling of WM_NCCREATE takes the window's text from this name; the later check
        // for "kept" shows that it did not run.
        create.lpszName = L"forged";
    }
    LPARAM For(UINT msg, void* decoy) const
    {
        // WM_INITDIALOG carries the caller's value itself, the other messages a pointer to the
        // record. That pointer leads into this object, which must outlive the send.
        return msg == WM_INITDIALOG ? reinterpret_cast<LPARAM>(decoy) : reinterpret_cast<LPARAM>(&create);
    }
    CREATESTRUCTW create = {};
};

TEST(WindowImpl, SentLifecycleMessagesNeitherRebindNorEndTheObject)
{
    ASSERT_TRUE(vntest::UseLibraryModule());
    // The decoys are never created. A ping, a creation or a window handle that shows up in one
    // means a forged record was believed.
    TestWindow window, windowDecoy;
    TestDialog dialog, dialogDecoy;
    Layer layer;
    dialog.layer = &layer;
    RECT r{0, 0, 100, 100};
    ASSERT_TRUE(window.Create(nullptr, r, L"w", WS_POPUP));
    ASSERT_TRUE(dialog.Create(nullptr));
    ASSERT_EQ(layer.seen, std::vector<UINT>{}) << "attached inside the real WM_INITDIALOG";
    ::SetWindowTextW(window.m_hWnd, L"kept");

    struct Target {
        const char* name;
        HWND hwnd;
        void* decoy;
        const bool& finished;
        const int& pings;
        const int& starts; // creates or inits
        const int& destroys;
    } targets[] = {
        {"window", window.m_hWnd, &windowDecoy, window.finished, window.pings, window.creates, window.destroys},
        {"modeless dialog with a layer", dialog.m_hWnd, &dialogDecoy, dialog.finished, dialog.pings, dialog.inits,
         dialog.destroys},
    };
    struct Sender {
        const char* name;
        bool otherThread;
    } senders[] = {{"sent from another thread", true}, {"sent from the window's thread", false}};
    // Two targets, two senders and five messages make twenty rounds over the same two windows, so
    // damage from one round would also show in the next.
    for (const Target& t : targets) {
        for (const Sender& sender : senders) {
            for (const ForgedMessage& forged : kForged) {
                SCOPED_TRACE(std::string(t.name) + ", " + sender.name + ": " + forged.name);
                ForgedParam param(t.decoy);
                // Starts at -1 so that the 0 checked below must come from the window.
                LRESULT answer = -1;
                auto send = [&] { answer = ::SendMessageW(t.hwnd, forged.msg, 0, param.For(forged.msg, t.decoy)); };
                // A message sent across threads is delivered when the window's thread looks for
                // messages, so the wait has to keep answering; a plain wait would leave both
                // threads stuck.
                if (sender.otherThread) {
                    ASSERT_TRUE(vntest::OnOtherThreadAnswering(send));
                } else {
                    send();
                }
                EXPECT_EQ(answer, 0);
                ASSERT_TRUE(::IsWindow(t.hwnd));
                EXPECT_FALSE(t.finished);
                EXPECT_EQ(t.starts, 1) << "the content is never built again";
                EXPECT_EQ(t.destroys, 0);
                const int pings = t.pings;
                EXPECT_EQ(::SendMessageW(t.hwnd, kPing, 0, 0), 7);
                EXPECT_EQ(t.pings, pings + 1) << "still routed to its own object";
            }
        }
    }
    EXPECT_EQ(windowDecoy.pings + dialogDecoy.pings + windowDecoy.creates + dialogDecoy.inits, 0);
    EXPECT_EQ(windowDecoy.m_hWnd, nullptr);
    EXPECT_EQ(dialogDecoy.m_hWnd, nullptr);
    wchar_t text[16] = {};
    ::GetWindowTextW(window.m_hWnd, text, ARRAYSIZE(text));
    EXPECT_STREQ(text, L"kept") << "no default handling read the forged record either";
    EXPECT_EQ(layer.seen, std::vector<UINT>{}) << "the layer under the guard saw none of them";

    for (const Target& t : targets) {
        SCOPED_TRACE(t.name);
        EXPECT_TRUE(::DestroyWindow(t.hwnd));
        EXPECT_TRUE(t.finished) << "its real end finishes it";
        EXPECT_EQ(t.destroys, 1);
    }
    // The dialog's real end does reach the Layer, in the order the system sends it.
    EXPECT_EQ(layer.seen, (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
}

// A window refused while it is made is gone when Create returns: its handle
// names no object any more.
TEST(WindowImpl, AWindowRefusedWhileMadeLeavesNoBinding)
{
    ASSERT_TRUE(vntest::UseLibraryModule());
    RECT r{0, 0, 100, 100};
    for (UINT failAt : {static_cast<UINT>(WM_NCCREATE), static_cast<UINT>(WM_CREATE)}) {
        SCOPED_TRACE(failAt);
        TestWindow window;
        window.failAt = failAt;
        EXPECT_EQ(window.Create(nullptr, r, L"w", WS_POPUP), nullptr);
        // A null handle would make the two checks after it pass without testing anything.
        ASSERT_NE(window.failedHwnd, nullptr);
        EXPECT_FALSE(::IsWindow(window.failedHwnd));
        // The system may give the same handle value to a later window, whose messages would then
        // go to a dead object if the binding stayed.
        EXPECT_FALSE(atl::IsBoundWindow(window.failedHwnd));
    }
}

TEST(WindowImpl, EveryRealEndFinishesTheObject)
{
    ASSERT_TRUE(vntest::UseLibraryModule());
    RECT r{0, 0, 100, 100};
    struct Case {
        const char* name;
        // Decides what the outer window is to ours: its owner with WS_POPUP, its parent with
        // WS_CHILD.
        DWORD style;     // of the window of ours
        bool withDialog; // an owned modeless dialog too
    } cases[] = {
        {"owned windows go with their owner", WS_POPUP, true},
        {"a child goes with its parent", WS_CHILD, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND outer = PlainWindow();
        ASSERT_TRUE(outer);
        TestWindow window;
        TestDialog dialog;
        ASSERT_TRUE(window.Create(outer, r, L"w", c.style));
        if (c.withDialog) {
            ASSERT_TRUE(dialog.Create(outer));
        }
        // Our windows are not destroyed by name; they end because the outer one does.
        EXPECT_TRUE(::DestroyWindow(outer));
        EXPECT_TRUE(window.finished);
        EXPECT_EQ(window.m_hWnd, nullptr);
        if (c.withDialog) {
            EXPECT_TRUE(dialog.finished);
            EXPECT_EQ(dialog.m_hWnd, nullptr);
        }
    }

    // A modal dialog whose owner goes: its loop ends, its own end is seen.
    HWND owner = PlainWindow();
    ASSERT_TRUE(owner);
    TestDialog modal;
    modal.destroyOwnerInInit = true;
    // WM_INITDIALOG posts WM_APP + 3, whose handler destroys the owner and the dialog with it;
    // DoModal has to return although EndDialog was never called.
    modal.DoModal(owner);
    EXPECT_FALSE(::IsWindow(owner));
    EXPECT_EQ(modal.inits, 1);
    EXPECT_EQ(modal.ends, 1);
    EXPECT_EQ(modal.m_hWnd, nullptr);
    EXPECT_FALSE(modal.finished) << "a modal dialog is its caller's";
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
    // DISPPARAMS holds its arguments last first, so args[3] is the message and args[0] the sender.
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
    // Lent without AddRef, so this argument is not cleared afterwards.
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
        // An event without a handler still gets S_OK; a failure is kept for arguments that do not
        // fit.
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
        // Drops arguments from the front of the array, which is the end of the list: with a count
        // of 3 it starts at bad[1], so bad[3] is still the first argument and the sender is the
        // one missing.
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
    // The first argument, since the list is reversed; args[0] is then wParam.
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

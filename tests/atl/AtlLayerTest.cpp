// The small ATL-like layer: the places where getting it wrong would show
// up far away (format semantics, reference counts, handle ownership).
#include "atl/BStr.h"
#include "atl/CString.h"
#include "atl/ComObject.h"
#include "atl/ComPtr.h"
#include "atl/UniqueHandle.h"

#include <gtest/gtest.h>

using namespace atl;

// ISO C reads %s in a wide format as narrow text. The first two rows hold the layer to the other
// convention, where %s takes wide text and %S narrow, so a formatter that simply forwards to an
// ISO one fails here.
TEST(CStringFormat, FollowsMsvcrtWideSemantics)
{
    struct Case {
        const char* name;
        // Filled while the table is built, so a format that crashes does so before the loop has
        // named its row.
        CString got;
        const wchar_t* want;
    } cases[] = {
        {"%s is wide", FormatString(L"%s|%d", L"宽字符", 7), L"宽字符|7"},
        {"%S is narrow", FormatString(L"%S", "narrow"), L"narrow"},
        {"%ls is wide", FormatString(L"%ls", L"x"), L"x"},
        {"64-bit", FormatString(L"%I64d", -5000000000LL), L"-5000000000"},
        {"padding", FormatString(L"%04hu-%02hu", (unsigned short)7, (unsigned short)3), L"0007-03"},
        {"null format", FormatString(nullptr), L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, CString(c.want));
    }
}

TEST(CStringFormat, GrowsPastAnyFixedBuffer)
{
    // 100000 characters plus the two brackets make 100002, and the closing bracket shows that the
    // tail was not cut off.
    CString big(100000, L'x');
    CString s = FormatString(L"[%s]", big.c_str());
    EXPECT_EQ(s.size(), big.size() + 2);
    EXPECT_EQ(s.front(), L'[');
    EXPECT_EQ(s.back(), L']');
}

TEST(CStringOps, EdgesOfTheHelpers)
{
    CString s(L"  a|b  ");
    EXPECT_EQ(CString(s).Trim(), CString(L"a|b"));
    // Two spaces and the a take indexes 0 to 2, so the bar is at 3 and a search from 4 finds
    // nothing.
    EXPECT_EQ(s.Find(L'|'), 3);
    EXPECT_EQ(s.Find(L"|", 4), -1);
    EXPECT_EQ(s.Mid(100), CString());
    EXPECT_EQ(s.Left(-1), CString());
    EXPECT_EQ(s.Right(100), s);
    CString r(L"aaa");
    EXPECT_EQ(r.Replace(L"a", L"aa"), 3); // replaced text is not searched again
    EXPECT_EQ(r, CString(L"aaaaaa"));
    EXPECT_EQ(CString(L"ABC").CompareNoCase(L"abc"), 0);
    EXPECT_EQ(FromUtf8(ToUtf8(L"程序 ok").c_str()), CString(L"程序 ok"));
}

namespace {

struct ITestA : IUnknown {
    virtual int STDMETHODCALLTYPE A() = 0;
};
struct ITestB : IUnknown {
    virtual int STDMETHODCALLTYPE B() = 0;
};

int g_alive = 0;

// Both bases derive from IUnknown on their own, so the object holds two IUnknown parts.
// CountsAndIdentity needs QueryInterface to pick the same one from either side.
class TestObject : public ComObject<ITestA, ITestB> {
public:
    TestObject() { ++g_alive; }
    ~TestObject() override { --g_alive; }
    int STDMETHODCALLTYPE A() override { return 1; }
    int STDMETHODCALLTYPE B() override { return 2; }
};

} // namespace

// The macro specialises a global template, so it has to stand outside the unnamed namespace.
__CRT_UUID_DECL(ITestA, 0x0E0C6F10, 0x2C59, 0x4C55, 0x9A, 0x3B, 0x8F, 0x4A, 0x6A, 0x4B, 0x1A, 0x01)
__CRT_UUID_DECL(ITestB, 0x0E0C6F10, 0x2C59, 0x4C55, 0x9A, 0x3B, 0x8F, 0x4A, 0x6A, 0x4B, 0x1A, 0x02)

TEST(ComObjectAndPtr, CountsAndIdentity)
{
    {
        ComPtr<ITestA> a(new TestObject);
        ASSERT_EQ(g_alive, 1);
        ComPtr<ITestB> b = a.As<ITestB>();
        ASSERT_TRUE(b);
        EXPECT_EQ(b->B(), 2);

        ComPtr<IUnknown> u1 = a.As<IUnknown>();
        ComPtr<IUnknown> u2 = b.As<IUnknown>();
        EXPECT_EQ(u1.Get(), u2.Get()) << "IUnknown must be one pointer";

        // Starts non-null so that the check below proves a refused query clears the caller's
        // pointer.
        void* none = reinterpret_cast<void*>(1);
        EXPECT_EQ(a->QueryInterface(IID_IDispatch, &none), E_NOINTERFACE);
        EXPECT_EQ(none, nullptr);
        EXPECT_EQ(a->QueryInterface(IID_IUnknown, nullptr), E_POINTER);

        ITestA* raw = nullptr;
        // raw gets a reference of its own, the fifth, which no ComPtr will give back, so the
        // Release below must.
        EXPECT_EQ(a.CopyTo(&raw), S_OK);
        EXPECT_EQ(raw->Release(), 4u); // a, b, u1, u2 remain
    }
    EXPECT_EQ(g_alive, 0);
}

TEST(UniqueHandles, CloseOnceAndMove)
{
    HANDLE raw = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(raw, nullptr);
    {
        UniqueHandleNull owner(raw);
        UniqueHandleNull moved(std::move(owner));
        EXPECT_FALSE(owner);
        EXPECT_EQ(moved.get(), raw);
    }
    ::SetLastError(0xdeadbeef);
    // The last error is set beforehand, so the code read next must be SetEvent's own.
    EXPECT_FALSE(::SetEvent(raw)) << "the handle must have been closed";
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

    UniqueFile none;
    EXPECT_FALSE(none);
    EXPECT_EQ(none.get(), INVALID_HANDLE_VALUE);
}

TEST(BStrAndVariant, OwnAndCopy)
{
    BStr a(L"text");
    BStr b(a);
    EXPECT_NE(a.Get(), b.Get());
    EXPECT_STREQ(b.Text(), L"text");
    BStr empty;
    EXPECT_STREQ(empty.Text(), L"");
    Variant v;
    EXPECT_TRUE(v.SetText(L"x"));
    EXPECT_EQ(v.vt, VT_BSTR);
    // Replaces the text held so far; VARIANT_TRUE is -1, not 1.
    v.SetBool(true);
    EXPECT_EQ(v.boolVal, VARIANT_TRUE);
}

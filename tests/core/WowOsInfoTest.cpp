// The WOW64 facts of the process and file-system redirection, observed in
// the 64-bit prefix: a file only the real system folder has.
#include "core/util/Wow64FsRedirectionOff.h"
#include "core/util/WowOsInfo.h"

#include <gtest/gtest.h>

namespace {

const wchar_t kSystemOnly[] = L"C:\\windows\\system32\\wow64.dll";

bool Visible()
{
    return ::GetFileAttributesW(kSystemOnly) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

TEST(WowOsInfo, RedirectionOffShowsTheRealSystemFolder)
{
    IWowOsInfo* wow = varnolith::GetWowOsInfo();
    ASSERT_EQ(wow, varnolith::GetWowOsInfo());
    ASSERT_TRUE(wow->IsWow64());
    EXPECT_FALSE(Visible());

    PVOID old = nullptr;
    EXPECT_FALSE(wow->DisableWow64FsRedirection(nullptr));
    ASSERT_TRUE(wow->DisableWow64FsRedirection(&old));
    EXPECT_TRUE(Visible());
    EXPECT_TRUE(wow->RevertWow64FsRedirection(old));
    EXPECT_FALSE(Visible());

    {
        varnolith::CWow64FsRedirectionOff off(wow);
        EXPECT_TRUE(off.IsOff());
        EXPECT_TRUE(Visible());
    }
    EXPECT_FALSE(Visible());
}

TEST(WowOsInfo, ComIdentityWithoutOwnership)
{
    IWowOsInfo* wow = varnolith::GetWowOsInfo();
    void* out = reinterpret_cast<void*>(1);
    ASSERT_EQ(S_OK, wow->QueryInterface(IID_IWowOsInfo, &out));
    EXPECT_EQ(static_cast<void*>(wow), out);
    ASSERT_EQ(S_OK, wow->QueryInterface(IID_IUnknown, &out));
    EXPECT_EQ(static_cast<void*>(wow), out);
    EXPECT_EQ(E_NOINTERFACE, wow->QueryInterface(IID_IDispatch, &out));
    EXPECT_EQ(nullptr, out);
    EXPECT_EQ(E_POINTER, wow->QueryInterface(IID_IUnknown, nullptr));
    // The two references taken above go again, and more: the object stays.
    for (int i = 0; i < 4; ++i)
        wow->Release();
    EXPECT_TRUE(wow->IsWow64());
}

// Without the WOW64 functions (as on a 32-bit system) nothing is switched
// and the scope does nothing.
TEST(WowOsInfo, WithoutWow64NothingIsSwitched)
{
    varnolith::CWowOsInfo native(L"user32.dll");
    EXPECT_FALSE(native.IsWow64());
    PVOID old = nullptr;
    EXPECT_FALSE(native.DisableWow64FsRedirection(&old));
    EXPECT_FALSE(native.RevertWow64FsRedirection(old));
    varnolith::CWow64FsRedirectionOff off(&native);
    EXPECT_FALSE(off.IsOff());
    EXPECT_FALSE(Visible());
}

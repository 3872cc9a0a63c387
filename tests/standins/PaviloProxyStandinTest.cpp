// The framework proxy stand-in as the bindings and the message-box users
// will meet it.
#include "PaviloProxyTest.h"
#include "PaviloUI/PaviloProxy.h"
#include "SuiteTest.h"

#include <gtest/gtest.h>

using namespace vntest;

namespace {

class PaviloProxyStandin : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_proxy) << "cannot load " << Narrow(SuiteDir()) << "Utils\\PaviloProxy.dll";
        pxtest::Find<PFN_PxTest_Reset>("PxTest_Reset")();
    }
    template <class Fn>
    Fn Export(const char* name)
    {
        return m_proxy.Export<Fn>(name);
    }
    LoadedModule m_proxy{SuiteDir() + L"Utils\\PaviloProxy.dll"};
};

} // namespace

TEST_F(PaviloProxyStandin, HandsOutItsObjectsAndRecordsInit)
{
    IPaviloProxy* proxy = Export<PFN_GetPaviloProxy>("GetPaviloProxy")();
    ASSERT_NE(proxy, nullptr);
    EXPECT_NE(Export<PFN_GetMiniUICompatible>("GetMiniUICompatible")(), nullptr);
    EXPECT_NE(Export<PFN_GetChangeSkinManager>("GetChangeSkinManager")(), nullptr);
    ITarnisCustomizine* custom = Export<PFN_GetTarnisCustomizine>("GetTarnisCustomizine")();
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->Apply(0), S_OK);

    IUnknown* marker = reinterpret_cast<IUnknown*>(0x1234);
    EXPECT_EQ(proxy->Init(marker), S_OK);
    int calls = 0;
    EXPECT_EQ(pxtest::Find<PFN_PxTest_GetInitEngine>("PxTest_GetInitEngine")(&calls), marker);
    EXPECT_EQ(calls, 1);

    wchar_t dir[1024] = {};
    EXPECT_EQ(proxy->GetWorkDir(dir, 1024), S_OK);
    EXPECT_EQ(Lower(dir), Lower(SuiteDir())) << "the suite folder by default";
    pxtest::Find<PFN_PxTest_SetWorkDir>("PxTest_SetWorkDir")(L"C:\\work\\");
    proxy->GetWorkDir(dir, 1024);
    EXPECT_STREQ(dir, L"C:\\work\\");
    std::wstring log = pxtest::Log();
    EXPECT_NE(log.find(L"Customizine.Apply 0"), std::wstring::npos);
    EXPECT_NE(log.find(L"Init engine=0x1234"), std::wstring::npos);
}

TEST_F(PaviloProxyStandin, MessageBoxesAnswerFromTheQueueAndAreLogged)
{
    IPaviloMsgBox* box = Export<PFN_GetPaviloProxy>("GetPaviloProxy")()->GetMsgBox();
    ASSERT_NE(box, nullptr);
    const int answers[] = {IDNO, IDCANCEL};
    pxtest::Find<PFN_PxTest_SetAnswers>("PxTest_SetAnswers")(answers, 2);
    EXPECT_EQ(box->Show(nullptr, L"第一", L"Corvane", MB_YESNO, 0, 0, 0), IDNO);
    EXPECT_EQ(box->Show(nullptr, L"second", L"Corvane", MB_OKCANCEL, 0, 0, 0), IDCANCEL);
    EXPECT_EQ(box->Show(nullptr, L"third", L"Corvane", MB_ICONERROR, 0, 0, 0), IDOK) << "the default once used up";
    EXPECT_EQ(pxtest::MsgBoxLog(),
              L"Show owner=0x0 flags=0x4 caption=Corvane text=第一 answer=7\n"
              L"Show owner=0x0 flags=0x1 caption=Corvane text=second answer=2\n"
              L"Show owner=0x0 flags=0x10 caption=Corvane text=third answer=1\n");
}

TEST_F(PaviloProxyStandin, EachObjectCanBeSwitchedToNull)
{
    auto setNull = pxtest::Find<PFN_PxTest_SetNull>("PxTest_SetNull");
    struct Case {
        const wchar_t* what;
        std::function<bool()> isNull;
    } cases[] = {
        {L"proxy", [&] { return !Export<PFN_GetPaviloProxy>("GetPaviloProxy")(); }},
        {L"compat", [&] { return !Export<PFN_GetMiniUICompatible>("GetMiniUICompatible")(); }},
        {L"skin", [&] { return !Export<PFN_GetChangeSkinManager>("GetChangeSkinManager")(); }},
        {L"custom", [&] { return !Export<PFN_GetTarnisCustomizine>("GetTarnisCustomizine")(); }},
        {L"msgbox", [&] { return !Export<PFN_GetPaviloProxy>("GetPaviloProxy")()->GetMsgBox(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.what));
        EXPECT_FALSE(c.isNull());
        setNull(c.what, TRUE);
        EXPECT_TRUE(c.isNull());
        setNull(c.what, FALSE);
    }
}

TEST(PaviloProxyVariant, LacksOnlyTheCompatibilityExport)
{
    LoadedModule variant(SuiteDir() + L"StandinVariants\\PaviloProxyNoCompat\\PaviloProxy.dll");
    ASSERT_TRUE(variant);
    EXPECT_EQ(variant.Export<void*>("GetMiniUICompatible"), nullptr);
    EXPECT_NE(variant.Export<void*>("GetPaviloProxy"), nullptr);
    EXPECT_NE(variant.Export<void*>("GetTarnisCustomizine"), nullptr);
}

// The suite's theme folder as the build lays it out: every named skin the
// windows use is there, with the kind they ask for it by.
#include "FrameworkKit.h"
#include "SiteFixture.h"
#include "SuiteTest.h"

#include <gtest/gtest.h>

using namespace vntest;
using namespace PaviloUI;
using atl::BStr;
using atl::ComPtr;

TEST(ThemeFiles, HoldEverySkinTheWindowsAskFor)
{
    PvTest_ClearSkins();
    ComPtr<Isite_skin> skins;
    ASSERT_HRESULT_SUCCEEDED(CreateEngine()->GetSkin(skins.Put()));
    ComPtr<Isite_theme> themes = skins.As<Isite_theme>();
    BStr xml((SuiteThemeDir() + L"theme_varnolith.xml").c_str());
    BStr ui((SuiteThemeDir() + L"Varnolith\\varnolith_theme.ui").c_str());
    ASSERT_EQ(themes->LoadUi(ui.Get()), S_OK);
    ASSERT_EQ(themes->LoadXml(xml.Get()), S_OK);

    struct Case {
        int kind;
        GUID iid;
        const wchar_t* name;
    } cases[] = {
        {SKIN_KIND_ELEMENT, IID_SkinElement, L"varnolith_panel_list_item"},
        {SKIN_KIND_ELEMENT, IID_SkinElement, L"varnolith_history"},
        {SKIN_KIND_ELEMENT, IID_SkinElement, L"varnolith_history_listheader"},
        {SKIN_KIND_TEXT_STYLE, IID_SkinTextStyle, L"varnolith_black_title"},
        {SKIN_KIND_TEXT_STYLE, IID_SkinTextStyle, L"varnolith_title_desc"},
        {SKIN_KIND_TEXT_STYLE, IID_SkinTextStyle, L"varnolith_item_desc"},
        {SKIN_KIND_TEXT_STYLE, IID_SkinTextStyle, L"varnolith_gray_link"},
        {SKIN_KIND_TEXT_STYLE, IID_SkinTextStyle, L"varnolith_txt_link"},
        {SKIN_KIND_TEXT_STYLE, IID_SkinTextStyle, L"varnolith_txt_link_10"},
        {SKIN_KIND_TEXT_STYLE, IID_SkinTextStyle, L"varnolith_txt_link_10_s"},
        {SKIN_KIND_TEXT_STYLE, IID_SkinTextStyle, L"varnolyth_title_stc"},
        {SKIN_KIND_TEXT_STYLE, IID_SkinTextStyle, L"cleanresult_gray_title"},
        {SKIN_KIND_TEXT_STYLE, IID_SkinTextStyle, L"cleanresult_gray_title_s"},
        {SKIN_KIND_TEXT_STYLE, IID_SkinTextStyle, L"varnolith_red_title_no_bk"},
        {SKIN_KIND_TEXT_STYLE, IID_SkinTextStyle, L"varnolith_orange_title_no_bk"},
        {SKIN_KIND_TEXT_STYLE, IID_SkinTextStyle, L"varnolith_blue_title_no_bk"},
        {SKIN_KIND_TEXT_STYLE, IID_SkinTextStyle, L"varnolith_green_title_no_bk"},
        {SKIN_KIND_TEXT_STYLE, IID_SkinTextStyle, L"varnolith_static_s_name"},
        {SKIN_KIND_TEXT_STYLE, IID_SkinTextStyle, L"varnolith_static_sd_soft_how"},
        {SKIN_KIND_FONT, IID_SkinFont, L"clean_normal_black"},
        {SKIN_KIND_WINDOW, IID_SkinWindow, L"default"},
        {SKIN_KIND_WINDOW, IID_SkinWindow, L"popupWindow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.name));
        ComPtr<IUnknown> obj;
        BStr name(c.name);
        EXPECT_EQ(skins->GetSkinObject(c.iid, c.kind, name.Get(), obj.Put()), S_OK);
    }
    PvTest_ClearSkins();
}

TEST(ThemeFiles, TheSharedResourcesLoadAsATable)
{
    ComPtr<Isite_resource> table;
    ASSERT_HRESULT_SUCCEEDED(CreatePaviloObject(CLSID_site_resource, __uuidof(Isite_resource), table.PutVoid()));
    BStr path((SuiteThemeDir() + L"Common\\XML\\CommonResource.xml").c_str());
    EXPECT_EQ(table->Load(0, path.Get()), S_OK);
    ComPtr<IUnknown> image;
    BStr name(L"IDI_DEFAULT_SOFT_ICON");
    EXPECT_EQ(table->GetImage(name.Get(), image.Put()), S_OK);
}

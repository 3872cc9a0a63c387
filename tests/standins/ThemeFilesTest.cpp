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

namespace {

// Every element below node (itself included), in paint order.
void Walk(PvNode node, std::vector<PvNode>& out)
{
    out.push_back(node);
    for (int i = 0;; ++i) {
        PvNode child = PvTest_Find(node, (L"#" + std::to_wstring(i)).c_str());
        if (!child)
            break;
        Walk(child, out);
    }
}

SIZE SizeOf(const std::wstring& rect)
{
    RECT r{};
    swscanf(rect.c_str(), L"%ld,%ld,%ld,%ld", &r.left, &r.top, &r.right, &r.bottom);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

} // namespace

TEST(ThemeFiles, EveryImageIsAPictureInTheSizeItsWindowFileGivesIt)
{
    const wchar_t* files[] = {
        L"VarnolithWindow.xml",     L"VarnolithMiniWnd.xml",     L"ConfirmWindow.xml",
        L"CleanResultWindow.xml",   L"VarnolithDetailWnd.xml",   L"UnSupportSoftWindow.xml",
        L"IgnoreSoftWindow.xml",    L"CleanHistoryWindow.xml",   L"CleanFailWindow.xml",
        L"RebootMsgbox.xml",
    };
    int images = 0;
    for (const wchar_t* file : files) {
        SCOPED_TRACE(Narrow(file));
        TestWindow window;
        ComPtr<Isite_window> site;
        ComPtr<Isite> root;
        ASSERT_HRESULT_SUCCEEDED(BuildOnWindow(SuiteThemeDir() + L"Varnolith\\" + file, window.Get(), site, root));
        std::vector<PvNode> nodes;
        Walk(PvTest_TreeOf(window.Get()), nodes);
        for (PvNode node : nodes) {
            const SIZE box = SizeOf(pvtest::Get(node, L"rect"));
            if (!pvtest::Get(node, L"image").empty() && pvtest::Get(node, L"kind") == L"image") {
                SCOPED_TRACE(Narrow(pvtest::Get(node, L"image")));
                ++images;
                SIZE picture{};
                swscanf(pvtest::Get(node, L"picture").c_str(), L"%ldx%ld", &picture.cx, &picture.cy);
                EXPECT_EQ(picture.cx, box.cx);
                EXPECT_EQ(picture.cy, box.cy);
            }
            if (!pvtest::Get(node, L"checkImage").empty()) {
                SCOPED_TRACE(Narrow(pvtest::Get(node, L"checkImage")));
                ++images;
                SIZE picture{};
                int looks = 0;
                swscanf(pvtest::Get(node, L"checkPicture").c_str(), L"%ldx%ldx%d", &picture.cx, &picture.cy, &looks);
                EXPECT_EQ(picture.cy, box.cy) << "as high as its box";
                EXPECT_EQ(looks, 4) << "off, on, and both under the pointer";
            }
        }
    }
    EXPECT_GT(images, 10);
}

TEST(ThemeFiles, TheImagesTheWindowsAskForArePictures)
{
    struct Case {
        const wchar_t* file; // below the theme folder
        const wchar_t* image;
        int frames;
    } cases[] = {
        {L"Varnolith\\VarnolithWindow.xml", L"IDI_LAJITONG", 1},
        {L"Varnolith\\VarnolithWindow.xml", L"IDI_LAJITONG_FULL", 1},
        {L"Varnolith\\VarnolithWindow.xml", L"IDI_CLEAN_MOVIE", 8},
        {L"Varnolith\\VarnolithWindow.xml", L"IDI_CLEAN_END_MOVIE", 10},
        {L"Varnolith\\VarnolithWindow.xml", L"IDI_TITLE", 1},
        {L"Varnolith\\VarnolithWindow.xml", L"IDI_TITLE_MOVIE", 17},
        {L"Varnolith\\VarnolithWindow.xml", L"IDI_DEFAULT_SOFT_ICON", 1},
        {L"Varnolith\\VarnolithWindow.xml", L"IDI_CHECKBOX", 4},
        {L"Varnolith\\VarnolithMiniWnd.xml", L"IDI_TITLE_MOVIE", 17},
        {L"Varnolith\\VarnolithMiniWnd.xml", L"IDI_CHECKBOX", 4},
        {L"Varnolith\\CleanResultWindow.xml", L"IDI_RESULT_BIG_PIC", 1},
        {L"Varnolith\\CleanResultWindow.xml", L"IDI_ERSULT_BTN_RETURN", 4},
        {L"Varnolith\\ConfirmWindow.xml", L"IDI_CONFIRM_ITEM_CHECK", 4},
        {L"Varnolith\\IgnoreSoftWindow.xml", L"IDI_IGNORE_CHECKBOX", 4},
        {L"Varnolith\\CleanHistoryWindow.xml", L"IDI_HISTORY_CHECKBOX", 4},
        {L"Common\\XML\\CommonResource.xml", L"IDI_DEFAULT_SOFT_ICON", 1},
        {L"Common\\XML\\CommonResource.xml", L"IDI_ITEM_DEFAULT_ICON", 1},
    };
    ComPtr<Isite_engine> engine = CreateEngine();
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(std::wstring(c.file) + L" " + c.image));
        ComPtr<Isite_resource> table;
        ASSERT_HRESULT_SUCCEEDED(CreatePaviloObject(CLSID_site_resource, __uuidof(Isite_resource), table.PutVoid()));
        BStr path((SuiteThemeDir() + c.file).c_str());
        ASSERT_EQ(table->Load(0, path.Get()), S_OK);
        ComPtr<IUnknown> image;
        BStr name(c.image);
        ASSERT_EQ(table->GetImage(name.Get(), image.Put()), S_OK);
        ComPtr<Isite_image> holder;
        BStr none(L"");
        ASSERT_HRESULT_SUCCEEDED(engine->CreateSite(CLSID_site_imagebox, __uuidof(Isite_image), none.Get(),
                                                    holder.PutVoid()));
        ASSERT_EQ(holder->SetImage(image.Get()), S_OK);
        const std::wstring picture = pvtest::Get(PvTest_NodeOf(holder.Get()), L"picture");
        ASSERT_FALSE(picture.empty()) << "a swatch, not a picture";
        EXPECT_EQ(picture.substr(picture.rfind(L'x') + 1), std::to_wstring(c.frames));
    }
}

#pragma once
// A window built from a small window XML by the library's own creator, and
// the main page given the test's UI engine, for the glue's unit tests.
#include "FrameworkKit.h"
#include "PageSeam.h"
#include "SiteFixture.h"
#include "SuiteTest.h"
#include "UnitModule.h"
#include "site/PaviloObjectCreator.h"

#include <gtest/gtest.h>

namespace vntest {

inline const char kGlueWindowXml[] = R"(<?xml version="1.0" encoding="utf-8"?>
<window rect="0,0,400,300" bg="250,250,250">
  <resources>
    <string name="IDS_TITLE">标题</string>
    <image name="IDI_LOGO" color="200,40,40"/>
  </resources>
  <panel id="1123" rect="0,0,400,300">
    <text id="1141" rect="10,10,200,30" text="title"/>
    <button id="1142" rect="10,40,100,60" text="OK"/>
    <button id="1144" rect="110,40,200,60" checkimage="IDI_LOGO"/>
    <image id="1150" rect="210,40,240,70" image="IDI_LOGO"/>
    <list id="1143" rect="10,100,390,290"/>
    <panel id="1160" rect="250,40,390,90"/>
  </panel>
  <panel id="1343" rect="10,100,390,130" visible="1" class="varnolith_row">
    <image id="1352" rect="12,104,28,120" image="IDI_LOGO"/>
    <text id="1351" rect="30,104,200,120" text="row"/>
  </panel>
</window>
)";

inline const char kGlueThemeXml[] = R"(<theme>
  <skin name="glue_skin" bg="230,240,250"/>
  <textstyle name="glue_text" color="255,0,0"/>
  <font name="glue_font" size="11"/>
</theme>
)";

class GlueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(UseLibraryModule());
        PvTest_ClearLog();
        PvTest_ClearInjections();
        m_baseline = pvtest::Stats();
        m_engine = CreateEngine();
        ASSERT_TRUE(m_engine);
        atl::ComPtr<PaviloUI::Isite_skin> skins;
        m_engine->GetSkin(skins.Put());
        atl::BStr theme(m_theme.c_str());
        skins.As<PaviloUI::Isite_theme>()->LoadXml(theme.Get());
        varnolith::VarnolithUIPageTestSeam::SetUIEngine(m_engine.Get());

        atl::ComPtr<PaviloUI::Isite_loader> loader;
        ASSERT_HRESULT_SUCCEEDED(varnolith::PaviloObjectCreator(loader.PutVoid()).CreateLoader());
        atl::BStr path(m_xml.c_str());
        ASSERT_HRESULT_SUCCEEDED(loader->CreateOnWindow(path.Get(), m_window.Get(), 0, m_site.Put()));
        ASSERT_HRESULT_SUCCEEDED(m_site->GetRootSite(m_root.Put()));
        m_tree = PvTest_TreeOf(m_window.Get());
    }
    void TearDown() override
    {
        varnolith::VarnolithUIPageTestSeam::DestroyPage();
        PvTest_ClearSkins();
    }
    PvNode Node(const wchar_t* path) { return PvTest_Find(m_tree, path); }
    template <class I>
    atl::ComPtr<I> Element(int id)
    {
        return Child<I>(m_root.Get(), id);
    }

    TempFolder m_temp;
    ScopedFile m_xml{m_temp.Path() + L"glue-window.xml", kGlueWindowXml};
    ScopedFile m_theme{m_temp.Path() + L"glue-theme.xml", kGlueThemeXml};
    TestWindow m_window;
    atl::ComPtr<PaviloUI::Isite_engine> m_engine;
    atl::ComPtr<PaviloUI::Isite_window> m_site;
    atl::ComPtr<PaviloUI::Isite> m_root;
    PvNode m_tree = nullptr;
    PvStats m_baseline{};
};

} // namespace vntest

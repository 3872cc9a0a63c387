// The library's framework glue against the framework stand-in: creation,
// typed lookups, template clones, skins, texts, theme paths and the
// event-sink adviser.
#include "GlueFixture.h"

#include "atl/DispEventSimpleImpl.h"
#include "page/VarnolithUIPage.h"
#include "site/AtlAdviser.h"
#include "site/SiteCalls.h"
#include "site/SiteLookup.h"
#include "site/SiteSkin.h"
#include "site/SiteTemplate.h"
#include "site/ThemePath.h"

using namespace vntest;
using namespace varnolith;
using namespace PaviloUI;
using atl::BStr;
using atl::ComPtr;

namespace {

HRESULT STDAPICALLTYPE EntryWithoutFactory(REFCLSID, REFIID, void** out)
{
    *out = nullptr;
    return S_OK;
}

// A sink made the way the pages and dialogs make theirs.
class AdvisedSink : public atl::IDispEventSimpleImpl<1, AdvisedSink, &DIID_Isite_events> {
public:
    BEGIN_SINK_MAP(AdvisedSink)
    SINK_ENTRY_INFO(1, DIID_Isite_events, 1, &AdvisedSink::OnSiteEvent, &atl::kSiteEventInfo)
    END_SINK_MAP()

    LONG STDMETHODCALLTYPE OnSiteEvent(UINT message, WPARAM wParam, LPARAM, IDispatch* sender)
    {
        ++calls;
        lastMessage = message;
        lastId = LOWORD(wParam);
        lastSender = PvTest_NodeOf(sender);
        if (adviserToUndo)
            adviserToUndo->UnadviseAll(); // undoes its own connection while it runs
        return 7;
    }

    int calls = 0;
    UINT lastMessage = 0;
    WORD lastId = 0;
    PvNode lastSender = nullptr;
    CAtlAdviser* adviserToUndo = nullptr;
};

} // namespace

TEST_F(GlueTest, TheCreatorMakesObjectsThroughTheLoadedFramework)
{
    ComPtr<Isite_resource> table;
    EXPECT_EQ(PaviloObjectCreator(table.PutVoid()).CreateResource(), S_OK);
    ASSERT_TRUE(table);
    LONG objects = pvtest::Stats().liveObjects;
    // A slot that holds an object gets it released before the new one.
    void* slot = nullptr;
    table.CopyTo(reinterpret_cast<Isite_resource**>(&slot));
    table.Reset();
    EXPECT_EQ(PaviloObjectCreator(&slot).CreateLoader(), S_OK);
    EXPECT_EQ(pvtest::Stats().liveObjects, objects) << "the table went, the loader came";
    static_cast<IUnknown*>(slot)->Release();

    struct Case {
        const char* name;
        PaviloClassObjectEntry entry;
        const wchar_t* inject;
        HRESULT want;
    } cases[] = {
        {"no entry point", nullptr, nullptr, E_FAIL},
        {"the entry point's failure unchanged", FindPaviloClassObjectEntry(), L"ClassObject:resource",
         CO_E_ERRORINDLL},
        {"success without a factory", &EntryWithoutFactory, nullptr, E_NOINTERFACE},
        {"created", FindPaviloClassObjectEntry(), nullptr, S_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.inject)
            PvTest_Inject(c.inject, c.want, 0);
        ComPtr<IUnknown> out;
        EXPECT_EQ(CreateFromClassFactory(c.entry, CLSID_site_resource, __uuidof(Isite_resource), out.PutVoid(),
                                         nullptr),
                  c.want);
        EXPECT_EQ(static_cast<bool>(out), c.want == S_OK);
    }
}

TEST_F(GlueTest, TypedLookupsGiveTheChildOrNull)
{
    struct Case {
        const char* name;
        IUnknown* parent;
        int id;
        BOOL deep;
        bool found;
    } cases[] = {
        {"deep", m_root.Get(), 1142, TRUE, true},
        {"direct child only", m_root.Get(), 1142, FALSE, false},
        {"direct child", Element<Isite>(1123).Get(), 1142, FALSE, true},
        {"missing id", m_root.Get(), 4242, TRUE, false},
        {"null parent", nullptr, 1142, TRUE, false},
        {"parent that is no container", Element<Isite>(1142).Get(), 1142, TRUE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(static_cast<bool>(GetChildButton(c.parent, c.id, c.deep)), c.found);
    }
    EXPECT_TRUE(GetChildPanel(m_root.Get(), 1123, FALSE));
    EXPECT_TRUE(GetChildList(m_root.Get(), 1143, TRUE));
    EXPECT_TRUE(GetChildImage(m_root.Get(), 1150, TRUE));
    EXPECT_TRUE(GetChildText(m_root.Get(), 1141, TRUE));
    EXPECT_TRUE(GetChildText(m_root.Get(), 1142, TRUE)) << "buttons are texts too";
    EXPECT_FALSE(GetChildList(m_root.Get(), 1160, TRUE)) << "a panel is no list";
    EXPECT_FALSE(GetChildButton(m_root.Get(), 1141, TRUE)) << "a text is no button";
}

TEST_F(GlueTest, ATemplateRowIsClonedAndAddedToAList)
{
    ComPtr<Isite_panel> templ = GetChildPanel(m_root.Get(), 1343, FALSE);
    ASSERT_TRUE(templ);
    // The library hides its templates: the clone must come out hidden too.
    templ->ModifyStyle(0, SITE_STYLE_VISIBLE);

    ComPtr<Isite_panel> row;
    ASSERT_EQ(CreateSiteFromTemplate(m_engine.Get(), templ.Get(), row.Put()), S_OK);
    PvNode node = PvTest_NodeOf(row.Get());
    EXPECT_EQ(PvTest_Find(node, L"@parent"), m_tree) << "lies in the template's parent";
    EXPECT_EQ(pvtest::Get(node, L"name"), L"varnolith_row") << "created by the template's class name";
    EXPECT_EQ(pvtest::Get(node, L"class"), L"varnolith_row");
    EXPECT_EQ(pvtest::Get(node, L"id"), L"1343");
    EXPECT_EQ(pvtest::Get(node, L"shown"), L"0");
    EXPECT_EQ(pvtest::Get(PvTest_Find(node, L"1352"), L"image"), L"IDI_LOGO");
    EXPECT_EQ(pvtest::Get(PvTest_Find(node, L"1351"), L"text"), L"row");
    EXPECT_NE(PvTest_Find(node, L"1351"), Node(L"1343/1351")) << "children are copies";

    // Shown and listed, the row moves to the list's top with its children.
    ComPtr<Isite_list> list = GetChildList(m_root.Get(), 1143, TRUE);
    row->ModifyStyle(SITE_STYLE_VISIBLE, 0);
    ASSERT_EQ(list->AddItem(row.As<Isite>().Get()), S_OK);
    RECT listRect{}, rowRect{};
    list->GetRect(&listRect);
    row->GetRect(&rowRect);
    rowRect.top += 40;
    rowRect.bottom += 40;
    row->SetRect(&rowRect, 1);
    list->Relayout();
    EXPECT_EQ(PvTest_Find(node, L"@parent"), Node(L"1123/1143"));
    EXPECT_EQ(pvtest::Get(node, L"rect"), L"10,100,390,130");
    EXPECT_EQ(pvtest::Get(PvTest_Find(node, L"1351"), L"rect"), L"30,104,200,120");
    EXPECT_EQ(pvtest::Get(Node(L"1123/1143"), L"count"), L"1");

    ComPtr<Isite_image> picture;
    EXPECT_EQ(CreateImageFromTemplate(m_engine.Get(), GetChildImage(m_root.Get(), 1150, TRUE).Get(),
                                      picture.Put()),
              S_OK);
    EXPECT_EQ(pvtest::Get(PvTest_NodeOf(picture.Get()), L"kind"), L"image");
    EXPECT_EQ(pvtest::Get(PvTest_NodeOf(picture.Get()), L"image"), L"IDI_LOGO");
}

TEST_F(GlueTest, CloningFailsWithoutEngineTemplateOrCreation)
{
    ComPtr<Isite_panel> templ = GetChildPanel(m_root.Get(), 1343, FALSE);
    ComPtr<Isite_panel> row;
    EXPECT_EQ(CreateSiteFromTemplate(nullptr, templ.Get(), row.Put()), E_INVALIDARG);
    EXPECT_EQ(CreateSiteFromTemplate(m_engine.Get(), nullptr, row.Put()), E_INVALIDARG);
    PvTest_Inject(L"CreateSite:panel", E_OUTOFMEMORY, 0);
    EXPECT_EQ(CreateSiteFromTemplate(m_engine.Get(), templ.Get(), row.Put()), E_OUTOFMEMORY);
    EXPECT_FALSE(row);
    EXPECT_EQ(pvtest::Get(Node(L""), L"count"), L"2") << "nothing was added to the template's parent";
}

TEST_F(GlueTest, SkinsAreLookedUpThroughTheEngineTheyAreGiven)
{
    // No page in the process: a lookup neither needs one nor makes one.
    VarnolithUIPageTestSeam::DestroyPage();
    ASSERT_EQ(FindVarnolithUIPage(), nullptr);
    ComPtr<IUnknown> skin;
    EXPECT_TRUE(GetElementSkin(m_engine.Get(), L"glue_skin", skin));
    EXPECT_TRUE(skin);
    EXPECT_FALSE(GetTextStyle(m_engine.Get(), L"glue_skin", skin)) << "a name of another kind";
    EXPECT_FALSE(skin) << "released before the lookup";
    EXPECT_TRUE(GetFontObject(m_engine.Get(), L"glue_font", skin));

    // Appliers: set and redraw once when found, nothing otherwise.
    struct Case {
        const char* name;
        void (*apply)(Isite_engine*, IUnknown*, const wchar_t*);
        int id;
        const wchar_t* skinName;
        const wchar_t* prop;
        const wchar_t* want;
    } cases[] = {
        {"element skin", &ApplyElementSkin, 1160, L"glue_skin", L"skin", L"glue_skin"},
        {"text style", &ApplyTextStyle, 1141, L"glue_text", L"textStyle", L"glue_text"},
        {"font", &ApplyFont, 1144, L"glue_font", L"font", L"glue_font"},
        {"missing skin", &ApplyElementSkin, 1142, L"nope", L"skin", L""},
        {"font on a text", &ApplyFont, 1141, L"glue_font", L"font", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PvNode node = PvTest_NodeOf(Element<Isite>(c.id).Get());
        std::wstring before = pvtest::Get(node, L"update0");
        c.apply(m_engine.Get(), Element<Isite>(c.id).Get(), c.skinName);
        EXPECT_EQ(pvtest::Get(node, c.prop), c.want);
        EXPECT_EQ(std::stoi(pvtest::Get(node, L"update0")) - std::stoi(before), *c.want ? 1 : 0);
    }
    // Without an engine nothing is looked up or applied, and out stays.
    ComPtr<IUnknown> kept;
    GetElementSkin(m_engine.Get(), L"glue_skin", kept);
    EXPECT_FALSE(GetElementSkin(nullptr, L"glue_skin", kept));
    EXPECT_TRUE(kept);
    ApplyTextStyle(nullptr, Element<Isite>(1142).Get(), L"glue_text");
    EXPECT_EQ(pvtest::Get(Node(L"1123/1142"), L"textStyle"), L"");
    EXPECT_EQ(FindVarnolithUIPage(), nullptr) << "no lookup made a page";

    // The page's own lookups go through the engine the page holds.
    VarnolithUIPageTestSeam::SetUIEngine(m_engine.Get());
    EXPECT_TRUE(GetVarnolithUIPage()->GetTextStyle(L"glue_text", skin));
    EXPECT_TRUE(GetVarnolithUIPage()->GetElementSkin(L"glue_skin", skin));
    GetVarnolithUIPage()->ApplyTextStyle(Element<Isite>(1142).Get(), L"glue_text");
    EXPECT_EQ(pvtest::Get(Node(L"1123/1142"), L"textStyle"), L"glue_text");
    VarnolithUIPageTestSeam::SetUIEngine(nullptr);
    EXPECT_FALSE(GetVarnolithUIPage()->GetElementSkin(L"glue_skin", skin));
}

TEST(ThemePath, ThemesFolderPassesAnyFileOutsideMustExist)
{
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring longPath = L"C:\\" + std::wstring(1030, L'a') + L"\\themes\\x.xml";
    struct Case {
        const char* name;
        const wchar_t* path;
        BOOL want;
    } cases[] = {
        {"null", nullptr, FALSE},
        {"missing file in a themes folder", L"C:\\nowhere\\Config\\newui\\Themes\\default\\x.xml", TRUE},
        {"lower case", L"c:\\x\\themes\\y.xml", TRUE},
        {"existing file elsewhere", self, TRUE},
        {"missing file elsewhere", L"C:\\nowhere\\theme\\x.xml", FALSE},
        {"folder name only at the very end", L"C:\\nowhere\\themes", FALSE},
        {"themes folder beyond the characters looked at", longPath.c_str(), FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsThemeFileValid(c.path), c.want);
    }
}

TEST_F(GlueTest, ActionButtonIsEnabledAndDisabledWithOneRedraw)
{
    ComPtr<Isite> button = Element<Isite>(1142);
    PvNode node = PvTest_NodeOf(button.Get());
    EnableActionButton(button.Get(), FALSE);
    EXPECT_EQ(pvtest::Get(node, L"disabled"), L"1");
    EXPECT_EQ(pvtest::Get(node, L"update0"), L"1");
    EXPECT_EQ(pvtest::Get(node, L"shown"), L"1") << "no other bit touched";
    EnableActionButton(button.Get(), TRUE);
    EXPECT_EQ(pvtest::Get(node, L"disabled"), L"0");
    EXPECT_EQ(pvtest::Get(node, L"update0"), L"2");
    EnableActionButton(nullptr, TRUE);
}

TEST_F(GlueTest, WrappersReadAndWriteOneThingEach)
{
    ComPtr<Isite> text = Element<Isite>(1141);
    PvNode node = PvTest_NodeOf(text.Get());
    SetCtrlText(text.Get(), L"[.]color=rgb(255,102,0);fsize=14;bold=true;[/.]新");
    EXPECT_EQ(pvtest::Get(node, L"text"), L"[.]color=rgb(255,102,0);fsize=14;bold=true;[/.]新")
        << "markup is kept for the framework";
    EXPECT_EQ(pvtest::Get(node, L"update1"), L"0") << "no redraw";
    EXPECT_EQ(SetSiteToolTip(text.Get(), L"tip"), S_OK);
    EXPECT_EQ(pvtest::Get(node, L"tooltip"), L"tip");
    text->SetUserData(0xFEEDu);
    EXPECT_EQ(GetSiteUserData(text.Get()), 0xFEEDu);
    EXPECT_EQ(GetSiteParent(text.Get()).Get(), Element<Isite>(1123).Get());
    ComPtr<Isite_button> box = Element<Isite_button>(1144);
    box->SetCheck(TRUE);
    EXPECT_NE(GetSiteCheck(box.Get()), 0);
    EXPECT_EQ(GetSiteStringProperty(Element<Isite>(1343).Get()), atl::CString(L"varnolith_row"));
    ComPtr<Isite_companion> companion = GetSiteCompanion(text.Get());
    ASSERT_TRUE(companion);
    companion->Refresh();
    EXPECT_EQ(pvtest::Get(node, L"refreshes"), L"1");

    ComPtr<Isite_resource> table;
    PaviloObjectCreator(table.PutVoid()).CreateResource();
    BStr path(m_xml.c_str());
    table->Load(0, path.Get());
    EXPECT_TRUE(GetResourceImage(table.Get(), L"IDI_LOGO"));
    EXPECT_FALSE(GetResourceImage(table.Get(), L"IDI_NONE"));
    EXPECT_FALSE(GetResourceImage(nullptr, L"IDI_LOGO"));

    // A null element changes nothing and reads as empty.
    EXPECT_EQ(SetSiteToolTip(nullptr, L"x"), E_POINTER);
    EXPECT_EQ(SetSiteTemplateData(nullptr, nullptr), E_POINTER);
    EXPECT_EQ(GetSiteUserData(nullptr), 0u);
    EXPECT_EQ(GetSiteCheck(nullptr), 0);
    EXPECT_FALSE(GetSiteParent(nullptr));
    EXPECT_FALSE(GetSiteObjectProperty(nullptr));
    SetCtrlText(nullptr, L"x");
    EXPECT_EQ(LoadThemeXml(nullptr, L"x"), E_POINTER);
}

TEST_F(GlueTest, CreateInSiteBuildsUnderAHostElement)
{
    ComPtr<Isite_loader> loader;
    PaviloObjectCreator(loader.PutVoid()).CreateLoader();
    ComPtr<Isite> inner;
    EXPECT_EQ(CreateSiteInSite(loader.Get(), m_xml.c_str(), Element<Isite>(1160).Get(), inner), S_OK);
    EXPECT_EQ(PvTest_Find(PvTest_NodeOf(inner.Get()), L"@parent"), Node(L"1123/1160"));
    EXPECT_EQ(CreateSiteInSite(loader.Get(), L"Z:\\missing.xml", Element<Isite>(1160).Get(), inner), E_FAIL);
    EXPECT_FALSE(inner);
    EXPECT_EQ(CreateSiteInSite(loader.Get(), m_xml.c_str(), nullptr, inner), E_POINTER);
}

TEST_F(GlueTest, TheAdviserRecordsConnectionsAndUndoesThemAll)
{
    AdvisedSink sink;
    ComPtr<Isite> button = Element<Isite>(1142), box = Element<Isite>(1144);
    {
        CAtlAdviser adviser;
        EXPECT_EQ(adviser.Advise(nullptr, button.Get()), E_INVALIDARG);
        EXPECT_EQ(adviser.Advise(sink.SinkUnknown(), nullptr), E_INVALIDARG);
        EXPECT_TRUE(adviser.Entries().empty());
        ASSERT_EQ(adviser.Advise(sink.SinkUnknown(), button.Get()), S_OK);
        ASSERT_EQ(adviser.Advise(sink.SinkUnknown(), box.Get()), S_OK);
        ASSERT_EQ(adviser.Entries().size(), 2u);
        EXPECT_TRUE(IsEqualIID(adviser.Entries()[0].iid, DIID_Isite_events));
        EXPECT_TRUE(PvTest_HasSink(Node(L"1123/1142"), reinterpret_cast<IUnknown*>(static_cast<IDispatch*>(&sink))));

        LONG answer = 0;
        EXPECT_EQ(PvTest_Fire(Node(L"1123/1142"), WM_COMMAND, MAKEWPARAM(1142, 0), 0, &answer), 1);
        EXPECT_EQ(answer, 7) << "the handler's answer comes back";
        EXPECT_EQ(PvTest_Click(Node(L"1123/1144"), FALSE), PV_CLICK_DELIVERED);
        EXPECT_EQ(sink.calls, 2);
        EXPECT_EQ(sink.lastMessage, static_cast<UINT>(WM_COMMAND));
        EXPECT_EQ(sink.lastId, 1144);
        EXPECT_EQ(sink.lastSender, Node(L"1123/1144"));

        adviser.UnadviseAll();
        EXPECT_TRUE(adviser.Entries().empty());
        EXPECT_EQ(pvtest::Stats().connections, m_baseline.connections);
        PvTest_ClearLog();
        adviser.UnadviseAll();
        EXPECT_EQ(pvtest::GetLog(), L"") << "a second call does nothing";
        adviser.Advise(sink.SinkUnknown(), button.Get());
    }
    EXPECT_EQ(pvtest::Stats().connections, m_baseline.connections) << "the destructor undoes the rest";
}

TEST_F(GlueTest, ASinkMayUnadviseItselfDuringTheEvent)
{
    AdvisedSink sink;
    CAtlAdviser adviser;
    sink.adviserToUndo = &adviser;
    ASSERT_EQ(adviser.Advise(sink.SinkUnknown(), Element<Isite>(1142).Get()), S_OK);
    EXPECT_EQ(PvTest_Click(Node(L"1123/1142"), FALSE), PV_CLICK_DELIVERED);
    EXPECT_EQ(sink.calls, 1);
    EXPECT_EQ(pvtest::Get(Node(L"1123/1142"), L"connections"), L"0");
    EXPECT_EQ(PvTest_Click(Node(L"1123/1142"), FALSE), PV_CLICK_NO_SINK);
    EXPECT_EQ(sink.calls, 1);
}

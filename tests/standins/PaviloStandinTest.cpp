// The framework stand-in itself: what every page, dialog and pop-up test
// relies on it doing as the suite's framework does.
#include "FrameworkKit.h"
#include "SiteFixture.h"
#include "SuiteTest.h"

#include <gtest/gtest.h>

#include <olectl.h>

using namespace vntest;
using namespace PaviloUI;
using atl::BStr;
using atl::ComPtr;

namespace {

const char kWindowXml[] = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- a small window -->
<window rect="0,0,400,300">
  <resources>
    <string name="IDS_TITLE">标题 &amp; more</string>
    <string name="IDS_SOFT" hr="S_FALSE">soft</string>
    <image name="IDI_LOGO" color="10,20,30"/>
  </resources>
  <panel id="1123" rect="0,0,400,300">
    <text id="1141" rect="10,10,200,30" text="Hello &#20320;"/>
    <button id="1142" rect="10,40,100,60" text="OK"/>
    <button id="1144" rect="110,40,200,60" autocheck="1"/>
    <button id="1145" rect="210,40,300,60" disabled="1"/>
    <list id="1143" rect="10,100,390,290"/>
    <panel id="1200" rect="0,0,50,20" visible="0">
      <text id="1201" rect="0,0,50,20" text="inside hidden"/>
    </panel>
  </panel>
  <panel id="1343" rect="10,100,390,130" visible="0" class="row_template">
    <image id="1352" rect="12,104,28,120" image="IDI_LOGO"/>
    <text id="1351" rect="30,104,200,120" text="row"/>
  </panel>
</window>
)";

struct ReadySeen {
    HWND hwnd = nullptr;
    std::wstring path;
    int calls = 0;
};

void __stdcall RecordReady(HWND hwnd, const wchar_t* path, void* ctx)
{
    auto* s = static_cast<ReadySeen*>(ctx);
    s->hwnd = hwnd;
    s->path = path;
    ++s->calls;
}

DWORD WINAPI UpdateOnThread(void* site)
{
    static_cast<Isite*>(site)->Update(0);
    return 0;
}

class PaviloStandin : public ::testing::Test {
protected:
    void SetUp() override
    {
        PvTest_ClearLog();
        PvTest_ClearInjections();
        m_baseline = pvtest::Stats();
        ASSERT_TRUE(m_window.Get());
    }
    void TearDown() override { PvTest_SetReadyHook(nullptr, nullptr); }

    void Build()
    {
        ASSERT_HRESULT_SUCCEEDED(BuildOnWindow(m_xml.Path(), m_window.Get(), m_site, m_root));
        m_tree = PvTest_TreeOf(m_window.Get());
        ASSERT_NE(m_tree, nullptr);
    }
    PvNode Find(const wchar_t* path) { return PvTest_Find(m_tree, path); }

    TempFolder m_temp;
    ScopedFile m_xml{m_temp.Path() + L"standin-window.xml", kWindowXml};
    TestWindow m_window;
    ComPtr<Isite_window> m_site;
    ComPtr<Isite> m_root;
    PvNode m_tree = nullptr;
    PvStats m_baseline{};
};

} // namespace

TEST_F(PaviloStandin, BuildsAWindowXmlOnAWindowAndInsideAHostElement)
{
    Build();
    EXPECT_EQ(pvtest::Get(Find(L"1123/1141"), L"text"), L"Hello \x4F60");
    EXPECT_EQ(pvtest::Get(Find(L"1123/1141"), L"rect"), L"10,10,200,30");
    EXPECT_EQ(pvtest::Get(Find(L"**1201"), L"visible"), L"0") << "visible itself, hidden by its parent";
    EXPECT_EQ(pvtest::Get(Find(L"**1201"), L"shown"), L"1");
    EXPECT_EQ(pvtest::Get(Find(L"1343"), L"class"), L"row_template");
    EXPECT_EQ(Find(L"1141"), nullptr) << "a direct-child step does not search deeper";

    // Direct and deep lookups through the element interface.
    ComPtr<Isite_element> root = m_root.As<Isite_element>();
    ComPtr<Isite> child;
    EXPECT_EQ(root->GetChild(1141, FALSE, child.Put()), S_FALSE);
    EXPECT_FALSE(child);
    EXPECT_EQ(root->GetChild(1141, TRUE, child.Put()), S_OK);
    SHORT id = 0;
    child->GetId(&id);
    EXPECT_EQ(id, 1141);
    HWND hwnd = nullptr;
    child->GetHwnd(&hwnd);
    EXPECT_EQ(hwnd, m_window.Get());

    // The same file inside a host element: appended under it.
    ComPtr<Isite> inner;
    BStr path(m_xml.c_str());
    ComPtr<Isite> host = Child<Isite>(m_root.Get(), 1143);
    ASSERT_HRESULT_SUCCEEDED(CreateLoader()->CreateInSite(path.Get(), host.Get(), inner.Put()));
    PvNode innerNode = PvTest_NodeOf(inner.Get());
    EXPECT_EQ(PvTest_Find(innerNode, L"@parent"), Find(L"1123/1143"));
    EXPECT_EQ(pvtest::Get(PvTest_Find(innerNode, L"1123/1141"), L"hwnd"), pvtest::Get(m_tree, L"hwnd"));
    EXPECT_EQ(pvtest::Get(Find(L"1123/1143"), L"count"), L"1");
}

TEST_F(PaviloStandin, AFileThatCannotBeBuiltGivesNoTree)
{
    struct Case {
        const char* name;
        const char* xml; // null: no file
    } cases[] = {
        {"missing file", nullptr},
        {"not well formed", "<window><panel id=\"1\"></window>"},
        {"wrong root", "<resources/>"},
        {"unknown element", "<window><slider id=\"3\"/></window>"},
        {"bad rectangle", "<window><panel rect=\"1,2,3\"/></window>"},
        {"bad entity", "<window><text text=\"&nbsp;\"/></window>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring path = m_temp.Path() + L"broken.xml";
        std::unique_ptr<ScopedFile> file;
        if (c.xml)
            file.reset(new ScopedFile(path, c.xml));
        ComPtr<Isite_window> window;
        BStr bpath(path.c_str());
        EXPECT_EQ(CreateLoader()->CreateOnWindow(bpath.Get(), m_window.Get(), 0, window.Put()), E_FAIL);
        EXPECT_FALSE(window);
        EXPECT_EQ(PvTest_TreeOf(m_window.Get()), nullptr);
    }
    EXPECT_EQ(pvtest::Stats().liveNodes, m_baseline.liveNodes);
}

TEST_F(PaviloStandin, ReadyHookRunsOnceTheWindowsLoopDispatches)
{
    ReadySeen seen;
    PvTest_SetReadyHook(&RecordReady, &seen);
    Build();
    EXPECT_EQ(seen.calls, 0) << "not inside the build";
    PumpMessages();
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.hwnd, m_window.Get());
    EXPECT_EQ(seen.path, m_xml.Path());
}

TEST_F(PaviloStandin, AClickFollowsTheFrameworksRules)
{
    Build();
    RecordingSink panelSink, buttonSink;
    ASSERT_HRESULT_SUCCEEDED(panelSink.Advise(Child<Isite>(m_root.Get(), 1123, FALSE).Get()));
    ASSERT_HRESULT_SUCCEEDED(buttonSink.Advise(Child<Isite>(m_root.Get(), 1142).Get()));
    EXPECT_EQ(pvtest::Stats().connections, m_baseline.connections + 2);

    struct Case {
        const char* name;
        const wchar_t* path;
        BOOL force;
        int result;
        RecordingSink* receiver; // null: nobody
    } cases[] = {
        {"a connected button gets its own click", L"1123/1142", FALSE, PV_CLICK_DELIVERED, &buttonSink},
        {"an unconnected text goes to the connected container", L"1123/1141", FALSE, PV_CLICK_DELIVERED, &panelSink},
        {"disabled is refused", L"1123/1145", FALSE, PV_CLICK_REFUSED, nullptr},
        {"disabled, forced", L"1123/1145", TRUE, PV_CLICK_DELIVERED, &panelSink},
        {"hidden ancestor is refused", L"**1201", FALSE, PV_CLICK_REFUSED, nullptr},
        {"nothing connected on the way up", L"1343/1351", TRUE, PV_CLICK_NO_SINK, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panelSink.calls.clear();
        buttonSink.calls.clear();
        PvNode node = Find(c.path);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(PvTest_Click(node, c.force), c.result);
        EXPECT_EQ(panelSink.calls.size() + buttonSink.calls.size(), c.receiver ? 1u : 0u) << "once, no bubbling";
        if (!c.receiver)
            continue;
        ASSERT_EQ(c.receiver->calls.size(), 1u);
        const SinkCall& call = c.receiver->calls[0];
        EXPECT_EQ(call.message, static_cast<UINT>(WM_COMMAND));
        EXPECT_EQ(LOWORD(call.wParam), std::stoi(pvtest::Get(node, L"id")));
        EXPECT_EQ(HIWORD(call.wParam), 0);
        EXPECT_EQ(call.lParam, 0u);
        EXPECT_EQ(call.sender, node) << "the clicked element is the sender";
    }
    EXPECT_HRESULT_SUCCEEDED(panelSink.Unadvise());
    EXPECT_HRESULT_SUCCEEDED(buttonSink.Unadvise());
    EXPECT_EQ(pvtest::Stats().connections, m_baseline.connections);
}

struct ClickJob {
    PvNode node;
    int result = -9;
};

DWORD WINAPI ClickFromWorker(void* p)
{
    auto* job = static_cast<ClickJob*>(p);
    job->result = PvTest_Click(job->node, FALSE);
    return 0;
}

TEST_F(PaviloStandin, AClickFromAnotherThreadRunsOnTheWindowsThread)
{
    Build();
    RecordingSink sink;
    sink.Advise(Child<Isite>(m_root.Get(), 1142).Get());
    DWORD sinkThread = 0;
    sink.onEvent = [&](RecordingSink&) { sinkThread = ::GetCurrentThreadId(); };
    ClickJob job{Find(L"1123/1142")};
    HANDLE worker = ::CreateThread(nullptr, 0, &ClickFromWorker, &job, 0, nullptr);
    // The window's thread keeps its loop going, as a modal loop would.
    while (::MsgWaitForMultipleObjects(1, &worker, FALSE, 5000, QS_ALLINPUT) == WAIT_OBJECT_0 + 1)
        PumpMessages();
    ::CloseHandle(worker);
    EXPECT_EQ(job.result, PV_CLICK_DELIVERED);
    EXPECT_EQ(sinkThread, ::GetCurrentThreadId());
    sink.Unadvise();
}

TEST_F(PaviloStandin, OnlyCheckBoxesMarkedAutocheckToggleByThemselves)
{
    Build();
    RecordingSink sink;
    sink.Advise(Child<Isite>(m_root.Get(), 1123, FALSE).Get());
    PvTest_Click(Find(L"1123/1144"), FALSE);
    EXPECT_EQ(pvtest::Get(Find(L"1123/1144"), L"check"), L"-1");
    PvTest_Click(Find(L"1123/1144"), FALSE);
    EXPECT_EQ(pvtest::Get(Find(L"1123/1144"), L"check"), L"0");
    PvTest_Click(Find(L"1123/1142"), FALSE);
    EXPECT_EQ(pvtest::Get(Find(L"1123/1142"), L"check"), L"0");
    ComPtr<Isite_button> plain = Child<Isite_button>(m_root.Get(), 1142);
    SHORT state = 1;
    plain->SetCheck(TRUE);
    plain->GetCheck(&state);
    EXPECT_EQ(state, -1);
    sink.Unadvise();
}

TEST_F(PaviloStandin, SinksMayUnadviseDuringTheEvent)
{
    Build();
    ComPtr<Isite> button = Child<Isite>(m_root.Get(), 1142);
    RecordingSink first, second;
    first.Advise(button.Get());
    second.Advise(button.Get());
    // The first sink unadvises itself and the second one while it runs:
    // the second is not called any more, and the element survives.
    first.onEvent = [&](RecordingSink& self) {
        EXPECT_HRESULT_SUCCEEDED(self.Unadvise());
        EXPECT_HRESULT_SUCCEEDED(second.Unadvise());
    };
    EXPECT_EQ(PvTest_Click(Find(L"1123/1142"), FALSE), PV_CLICK_DELIVERED);
    EXPECT_EQ(first.calls.size(), 1u);
    EXPECT_EQ(second.calls.size(), 0u);
    EXPECT_EQ(pvtest::Get(Find(L"1123/1142"), L"connections"), L"0");
    EXPECT_EQ(first.References(), 0) << "the connection gave its reference back";
    EXPECT_EQ(first.Unadvise(), CONNECT_E_NOCONNECTION);
    EXPECT_NE(pvtest::GetLog().find(L"Unadvise unknown cookie"), std::wstring::npos);
}

TEST_F(PaviloStandin, ListsNumberTheirItemsAndStackThemOnRelayout)
{
    Build();
    ComPtr<Isite_list> list = Child<Isite_list>(m_root.Get(), 1143);
    ComPtr<Isite_engine> engine = CreateEngine();
    std::vector<ComPtr<Isite>> rows;
    for (int i = 0; i < 3; ++i) {
        ComPtr<Isite> row;
        BStr name(L"row_template");
        ASSERT_HRESULT_SUCCEEDED(engine->CreateSite(CLSID_site_panel, __uuidof(Isite), name.Get(), row.PutVoid()));
        RECT r{10, 0, 390, 30};
        row->SetRect(&r, 1);
        ASSERT_HRESULT_SUCCEEDED(list->AddItem(row.Get()));
        rows.push_back(row);
    }
    list->Relayout();
    int count = 0;
    list->GetCount(&count);
    EXPECT_EQ(count, 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        VARIANT index;
        index.vt = VT_INT;
        index.intVal = i;
        ComPtr<Isite> item;
        ASSERT_HRESULT_SUCCEEDED(list->GetItem(index, item.Put()));
        EXPECT_EQ(PvTest_NodeOf(item.Get()), PvTest_NodeOf(rows[static_cast<size_t>(i)].Get()));
        RECT r{};
        item->GetRect(&r);
        EXPECT_EQ(r.top, 100 + 30 * i);
    }
    VARIANT bad;
    bad.vt = VT_BSTR;
    bad.bstrVal = nullptr;
    ComPtr<Isite> none;
    EXPECT_EQ(list->GetItem(bad, none.Put()), E_INVALIDARG);
    bad.vt = VT_INT;
    bad.intVal = 3;
    EXPECT_EQ(list->GetItem(bad, none.Put()), E_INVALIDARG);
    EXPECT_EQ(list->RemoveItem(rows[1].Get()), S_OK);
    EXPECT_EQ(list->RemoveItem(rows[1].Get()), S_FALSE) << "no longer a child";
    EXPECT_HRESULT_SUCCEEDED(list->RemoveAll());
    list->GetCount(&count);
    EXPECT_EQ(count, 0);
}

TEST_F(PaviloStandin, ResourceTablesGiveNamedStringsAndImages)
{
    ComPtr<Isite_resource> table;
    ASSERT_HRESULT_SUCCEEDED(
        CreatePaviloObject(CLSID_site_resource, __uuidof(Isite_resource), table.PutVoid()));
    BStr path(m_xml.c_str());
    ASSERT_EQ(table->Load(0, path.Get()), S_OK);

    struct Case {
        const wchar_t* name;
        HRESULT hr;
        const wchar_t* text; // null: no text
    } cases[] = {
        {L"IDS_TITLE", S_OK, L"标题 & more"},
        {L"IDS_SOFT", S_FALSE, L"soft"},
        {L"IDS_MISSING", E_FAIL, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(vntest::Narrow(c.name));
        BStr name(c.name), text;
        EXPECT_EQ(table->GetString(name.Get(), text.Put()), c.hr);
        if (c.text)
            EXPECT_STREQ(text.Text(), c.text);
        else
            EXPECT_EQ(text.Get(), nullptr);
    }
    ComPtr<IUnknown> image;
    BStr logo(L"IDI_LOGO"), nothing(L"IDI_NONE");
    EXPECT_EQ(table->GetImage(logo.Get(), image.Put()), S_OK);
    EXPECT_TRUE(image);
    EXPECT_EQ(table->GetImage(nothing.Get(), image.Put()), E_FAIL);
    EXPECT_FALSE(image);

    ScopedFile noResources(m_temp.Path() + L"nores.xml", "<window><panel/></window>");
    BStr other(noResources.c_str()), missing(L"Z:\\no\\such\\file.xml");
    EXPECT_EQ(table->Load(0, other.Get()), E_FAIL);
    EXPECT_EQ(table->Load(0, missing.Get()), E_FAIL);
    PvTest_Inject(L"Load", E_OUTOFMEMORY, 0);
    EXPECT_EQ(table->Load(0, path.Get()), E_OUTOFMEMORY);
    EXPECT_EQ(table->Load(0, path.Get()), S_OK) << "an injected failure happens once";
}

TEST_F(PaviloStandin, TheRegistryKeepsOneTablePerWindowHandle)
{
    ComPtr<Isite_registry> registry;
    ASSERT_HRESULT_SUCCEEDED(CreateEngine()->GetRegistry(registry.Put()));
    ComPtr<Isite_resource> a, b;
    CreatePaviloObject(CLSID_site_resource, __uuidof(Isite_resource), a.PutVoid());
    CreatePaviloObject(CLSID_site_resource, __uuidof(Isite_resource), b.PutVoid());
    BStr path(m_xml.c_str());
    a->Load(0, path.Get());
    HWND hwnd = m_window.Get();
    EXPECT_EQ(registry->Register(hwnd, a.Get()), S_OK);
    EXPECT_EQ(registry->Register(hwnd, b.Get()), S_OK);
    EXPECT_NE(pvtest::GetLog().find(L"Register replaces"), std::wstring::npos);
    wchar_t registered[MAX_PATH] = {};
    EXPECT_TRUE(PvTest_RegisteredTable(hwnd, registered, MAX_PATH));
    EXPECT_STREQ(registered, L"") << "the replacing table loaded nothing";
    EXPECT_EQ(registry->Unregister(hwnd), S_OK);
    EXPECT_FALSE(PvTest_RegisteredTable(hwnd, nullptr, 0));
    EXPECT_EQ(registry->Unregister(hwnd), S_FALSE);
    EXPECT_NE(pvtest::GetLog().find(L"Unregister unknown"), std::wstring::npos);
    EXPECT_EQ(pvtest::Stats().registeredHwnds, m_baseline.registeredHwnds);
}

TEST_F(PaviloStandin, SkinsComeFromLoadedThemesByKindAndName)
{
    ScopedFile theme(m_temp.Path() + L"theme.xml",
                     "<theme><skin name=\"s\" bg=\"1,2,3\"/><textstyle name=\"t\"/><font name=\"f\"/>"
                     "<windowskin name=\"w\"/></theme>");
    ComPtr<Isite_skin> skins;
    ASSERT_HRESULT_SUCCEEDED(CreateEngine()->GetSkin(skins.Put()));
    ComPtr<Isite_theme> themes = skins.As<Isite_theme>();
    ASSERT_TRUE(themes);
    BStr path(theme.c_str()), missing(L"Z:\\none.xml");
    EXPECT_EQ(themes->LoadXml(path.Get()), S_OK);
    EXPECT_EQ(themes->LoadUi(missing.Get()), E_FAIL);

    struct Case {
        const char* name;
        GUID iid;
        int kind;
        const wchar_t* skin;
        HRESULT hr;
    } cases[] = {
        {"element skin", IID_SkinElement, SKIN_KIND_ELEMENT, L"s", S_OK},
        {"text style", IID_SkinTextStyle, SKIN_KIND_TEXT_STYLE, L"t", S_OK},
        {"font", IID_SkinFont, SKIN_KIND_FONT, L"f", S_OK},
        {"window skin", IID_SkinWindow, SKIN_KIND_WINDOW, L"w", S_OK},
        {"wrong interface for the kind", IID_SkinFont, SKIN_KIND_ELEMENT, L"s", E_FAIL},
        {"a name of another kind", IID_SkinElement, SKIN_KIND_ELEMENT, L"t", E_FAIL},
        {"unknown name", IID_SkinElement, SKIN_KIND_ELEMENT, L"nope", E_FAIL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComPtr<IUnknown> obj;
        BStr name(c.skin);
        EXPECT_EQ(skins->GetSkinObject(c.iid, c.kind, name.Get(), obj.Put()), c.hr);
        EXPECT_EQ(static_cast<bool>(obj), c.hr == S_OK);
    }
    // An element takes only an object of the matching kind.
    Build();
    ComPtr<IUnknown> font, style;
    BStr f(L"f"), t(L"t");
    skins->GetSkinObject(IID_SkinFont, SKIN_KIND_FONT, f.Get(), font.Put());
    skins->GetSkinObject(IID_SkinTextStyle, SKIN_KIND_TEXT_STYLE, t.Get(), style.Put());
    EXPECT_EQ(m_root->SetTextStyle(font.Get()), E_INVALIDARG);
    EXPECT_EQ(m_root->SetTextStyle(style.Get()), S_OK);
    EXPECT_EQ(pvtest::Get(m_tree, L"textStyle"), L"t");
    PvTest_ClearSkins();
}

TEST_F(PaviloStandin, ClassFactoryRulesAndInjectedFailures)
{
    ComPtr<IUnknown> obj;
    RecordingSink outer;
    EXPECT_EQ(CreatePaviloObject(CLSID_site_engine, IID_IUnknown, obj.PutVoid(), &outer), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(CreatePaviloObject(CLSID_site_inner, __uuidof(Isite), obj.PutVoid(), &outer), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(CreatePaviloObject(CLSID_site_panel, IID_IUnknown, obj.PutVoid()), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(CreatePaviloObject(CLSID_site_loader, __uuidof(Isite_engine), obj.PutVoid()), E_NOINTERFACE);

    PvTest_Inject(L"ClassObject:loader", CO_E_DLLNOTFOUND, 0);
    EXPECT_EQ(CreatePaviloObject(CLSID_site_loader, __uuidof(Isite_loader), obj.PutVoid()), CO_E_DLLNOTFOUND);

    ComPtr<Isite_engine> engine = CreateEngine();
    BStr name(L"varnolith_column");
    EXPECT_EQ(engine->CreateSite(CLSID_site_text, __uuidof(Isite_image), name.Get(), obj.PutVoid()), E_NOINTERFACE);
    PvTest_Inject(L"CreateSite:column", E_OUTOFMEMORY, 1);
    EXPECT_EQ(engine->CreateSite(CLSID_site_column, __uuidof(Isite_column), name.Get(), obj.PutVoid()), S_OK);
    EXPECT_EQ(pvtest::Get(PvTest_NodeOf(obj.Get()), L"name"), L"varnolith_column");
    EXPECT_EQ(engine->CreateSite(CLSID_site_column, __uuidof(Isite_column), name.Get(), obj.PutVoid()), E_OUTOFMEMORY);
    EXPECT_FALSE(obj);
}

TEST_F(PaviloStandin, CallsFromAnotherThreadAreCounted)
{
    Build();
    LONG before = pvtest::Stats().crossThreadCalls;
    ComPtr<Isite> root = m_root;
    HANDLE thread = ::CreateThread(nullptr, 0, &UpdateOnThread, root.Get(), 0, nullptr);
    ::WaitForSingleObject(thread, INFINITE);
    ::CloseHandle(thread);
    EXPECT_EQ(pvtest::Stats().crossThreadCalls, before + 1);
    EXPECT_NE(pvtest::GetLog().find(L"cross-thread Isite"), std::wstring::npos);
}

TEST_F(PaviloStandin, TheTreeLivesAsLongAsTheLibraryHoldsIt)
{
    Build();
    EXPECT_GT(pvtest::Stats().liveNodes, m_baseline.liveNodes);
    EXPECT_EQ(pvtest::Stats().windows, m_baseline.windows + 1);
    m_window.Destroy();
    EXPECT_EQ(pvtest::Stats().windows, m_baseline.windows) << "the window is gone, the tree is not";
    EXPECT_GT(pvtest::Stats().liveNodes, m_baseline.liveNodes);
    m_root.Reset();
    m_site.Reset();
    EXPECT_EQ(pvtest::Stats().liveNodes, m_baseline.liveNodes);
    EXPECT_EQ(pvtest::Stats().liveObjects, m_baseline.liveObjects);
}

TEST_F(PaviloStandin, MoviesProgressBarsAndListHeadersKeepWhatTheyAreGiven)
{
    Build();
    ComPtr<Isite_engine> engine = CreateEngine();
    ComPtr<Isite_resource> table;
    CreatePaviloObject(CLSID_site_resource, __uuidof(Isite_resource), table.PutVoid());
    BStr path(m_xml.c_str()), logo(L"IDI_LOGO");
    table->Load(0, path.Get());
    ComPtr<IUnknown> movie;
    table->GetImage(logo.Get(), movie.Put());

    // A movie: picture, frame delays as a VT_ARRAY|VT_UI4 by value, play and stop.
    ComPtr<Isite_image> image;
    BStr none(L"");
    engine->CreateSite(CLSID_site_imagebox, __uuidof(Isite_image), none.Get(), image.PutVoid());
    PvNode node = PvTest_NodeOf(image.Get());
    EXPECT_EQ(image->SetImage(movie.Get()), S_OK);
    SAFEARRAY* frames = ::SafeArrayCreateVector(VT_UI4, 0, 3);
    for (LONG i = 0; i < 3; ++i) {
        ULONG ms = 60 + static_cast<ULONG>(i);
        ::SafeArrayPutElement(frames, &i, &ms);
    }
    VARIANT delays;
    delays.vt = VT_ARRAY | VT_UI4;
    delays.parray = frames;
    EXPECT_EQ(image->SetFrameDelays(3, 0, delays), S_OK);
    EXPECT_EQ(image->Play(1, 0), S_OK);
    EXPECT_EQ(pvtest::Get(node, L"image"), L"IDI_LOGO");
    EXPECT_EQ(pvtest::Get(node, L"frames"), L"3");
    EXPECT_EQ(pvtest::Get(node, L"delays"), L"60,61,62");
    EXPECT_EQ(pvtest::Get(node, L"play"), L"1");
    image->Play(0, 0);
    EXPECT_EQ(pvtest::Get(node, L"play"), L"0");
    VARIANT wrong;
    wrong.vt = VT_I4;
    wrong.lVal = 1;
    EXPECT_EQ(image->SetFrameDelays(1, 0, wrong), E_INVALIDARG);
    ::SafeArrayDestroy(frames);
    EXPECT_EQ(image->SetImage(nullptr), S_OK);
    EXPECT_EQ(pvtest::Get(node, L"image"), L"");

    // A progress bar from the window XML format.
    ScopedFile bar(m_temp.Path() + L"bar.xml", "<window><progress id=\"7\" range=\"0,300\" pos=\"20\"/></window>");
    TestWindow other;
    ComPtr<Isite_window> otherSite;
    ComPtr<Isite> otherRoot;
    ASSERT_HRESULT_SUCCEEDED(BuildOnWindow(bar.Path(), other.Get(), otherSite, otherRoot));
    ComPtr<Isite_progress> progress = Child<Isite_progress>(otherRoot.Get(), 7);
    int pos = 0;
    progress->GetPos(&pos);
    EXPECT_EQ(pos, 20);
    progress->SetRange(0, 500);
    progress->SetPos(250);
    progress->GetPos(&pos);
    EXPECT_EQ(pos, 250);
    EXPECT_EQ(pvtest::Get(PvTest_NodeOf(progress.Get()), L"range"), L"0,500");

    // A list header: columns, settings, splitter; a list takes only a header.
    ComPtr<Isite_column> header;
    BStr columnName(L"varnolith_column");
    engine->CreateSite(CLSID_site_column, __uuidof(Isite_column), columnName.Get(), header.PutVoid());
    ComPtr<Isite> column;
    engine->CreateSite(CLSID_site_panel, __uuidof(Isite), columnName.Get(), column.PutVoid());
    EXPECT_EQ(header->AddColumn(column.Get()), S_OK);
    EXPECT_EQ(header->SetColumn(0, 0, column.Get()), S_OK);
    header->HeaderSetting71();
    header->HeaderSetting77(100);
    header->HeaderSetting87(2);
    header->HeaderSetting73();
    header->SetSplitterImage(movie.Get());
    ComPtr<Isite_list> list = Child<Isite_list>(m_root.Get(), 1143);
    EXPECT_EQ(list->SetHeader(column.Get()), E_INVALIDARG);
    EXPECT_EQ(list->SetHeader(header.As<Isite>().Get()), S_OK);
    PvNode h = Find(L"1123/1143/@header");
    EXPECT_EQ(h, PvTest_NodeOf(header.Get()));
    EXPECT_EQ(PvTest_Find(h, L"@col0"), PvTest_NodeOf(column.Get()));
    EXPECT_EQ(pvtest::Get(h, L"headerCalls"), L"71;77=100;87=2;73");
    EXPECT_EQ(pvtest::Get(h, L"splitter"), L"IDI_LOGO");
}

TEST(PaviloStandinTraps, AnOperationPositionItDoesNotImplementEndsTheProcessReadably)
{
    TestWindow window;
    TempFolder temp;
    ScopedFile xml(temp.Path() + L"trap-window.xml", "<window><panel id=\"1\"/></window>");
    ComPtr<Isite_window> site;
    ComPtr<Isite> root;
    ASSERT_HRESULT_SUCCEEDED(BuildOnWindow(xml.Path(), window.Get(), site, root));
    EXPECT_EXIT(root->Reserved3(), ::testing::ExitedWithCode(3), "interface Isite slot 3 is not implemented");
    ComPtr<Isite_text> text;
    ComPtr<Isite_engine> engine = CreateEngine();
    BStr name(L"t");
    engine->CreateSite(CLSID_site_text, __uuidof(Isite_text), name.Get(), text.PutVoid());
    EXPECT_EXIT(text->Reserved59(), ::testing::ExitedWithCode(3), "interface Isite_text slot 59");
}

// The operation positions of every table the library shares with the suite
// and the engine. The stand-ins compile from the same headers, so a position
// that drifts in a header passes every other test and breaks only against
// the real component: here each expected position is written out from the
// interface contracts, one table per header.
#include "ISiteUIPage.h"
#include "IVarnolithAttack.h"
#include "IVarnolithScanner.h"
#include "PaviloUI/PaviloProxy.h"
#include "PaviloUI/PaviloUI.h"
#include "TarnisBase.h"
#include "TarnisCommon.h"
#include "TarnisConf.h"
#include "TarnisExamin.h"
#include "TarnisExportTable.h"
#include "Tarnisutil.h"
#include "VarnolithEng.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A virtual operation's position in its table, from its member pointer
// (Itanium C++ ABI: 1 + byte offset into the table); -1 for an operation
// that is not virtual, which no caller across a module could reach.
template <class Op>
int SlotOfMember(const Op& op)
{
    // The first word of a member pointer carries 1 plus the byte offset for a virtual operation,
    // or the function's address, whose low bit is clear, for another. With 4-byte pointers an
    // operation in position 7 lies 28 bytes into the table, so raw is 29 and (29 - 1) / 4 gives 7
    // again.
    std::ptrdiff_t raw = 0;
    static_assert(sizeof(op) >= sizeof(raw), "member pointer layout");
    // Copied as bytes because the language allows no cast from a member pointer to an integer. The
    // second word, the adjustment of the object pointer, is not read; the result is a position in
    // the table of the class that declares the operation.
    std::memcpy(&raw, &op, sizeof(raw));
    if ((raw & 1) == 0)
        return -1;
    return static_cast<int>((raw - 1) / static_cast<std::ptrdiff_t>(sizeof(void*)));
}

template <class I, class R, class... A>
int SlotOf(R (STDMETHODCALLTYPE I::*op)(A...)) { return SlotOfMember(op); }

// The destructor slot of the health-check tables is a this-call.
template <class I, class R, class... A>
int SlotOf(R (VN_DESTRUCTOR I::*op)(A...)) { return SlotOfMember(op); }

// Arguments a standard call takes; the callee clears them, so a count that
// differs from the caller's breaks the stack.
template <class I, class R, class... A>
int ArgsOf(R (STDMETHODCALLTYPE I::*)(A...))
{
    // Counts declared parameters, not bytes, and leaves out the object pointer: Notify10 gives 0
    // although it still receives its object.
    return static_cast<int>(sizeof...(A));
}

// One check: the label, the value read from the header, then the value the contract asks for. Both
// numbers are plain ints, so a row with the two swapped compiles and passes or fails alike, but
// its failure message would blame the wrong side.
struct Row {
    std::string name;
    int actual;
    int expected;
};

// Uses EXPECT, so a mismatch does not end the loop. One operation inserted into a header shifts
// everything after it, and the list of failing rows then shows where the shift begins.
void ExpectRows(const std::vector<Row>& rows)
{
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.expected, row.actual);
    }
}

// The positions every element table has, read through the typed interface
// a caller holds: a typed table that hid one of them would show here.
template <class I>
std::vector<Row> SharedElementRows(const std::string& iface)
{
    return {
        {iface + "::SetTemplateData", SlotOf(&I::SetTemplateData), 7},
        {iface + "::GetTemplateData", SlotOf(&I::GetTemplateData), 8},
        {iface + "::SetId", SlotOf(&I::SetId), 10},
        {iface + "::GetId", SlotOf(&I::GetId), 11},
        {iface + "::SetToolTip", SlotOf(&I::SetToolTip), 13},
        {iface + "::GetRect", SlotOf(&I::GetRect), 16},
        {iface + "::SetRect", SlotOf(&I::SetRect), 17},
        {iface + "::GetStringProperty", SlotOf(&I::GetStringProperty), 19},
        {iface + "::GetCompanion", SlotOf(&I::GetCompanion), 22},
        {iface + "::ModifyStyle", SlotOf(&I::ModifyStyle), 23},
        {iface + "::ModifyStyleEx", SlotOf(&I::ModifyStyleEx), 26},
        {iface + "::SetElementSetting", SlotOf(&I::SetElementSetting), 31},
        {iface + "::GetObjectProperty", SlotOf(&I::GetObjectProperty), 35},
        {iface + "::Update", SlotOf(&I::Update), 39},
        {iface + "::GetHwnd", SlotOf(&I::GetHwnd), 41},
        {iface + "::GetParent", SlotOf(&I::GetParent), 43},
        {iface + "::SetParent", SlotOf(&I::SetParent), 44},
        {iface + "::GetUserData", SlotOf(&I::GetUserData), 47},
        {iface + "::SetUserData", SlotOf(&I::SetUserData), 48},
        // Our own choice where the framework publishes no place.
        {iface + "::GetStyle", SlotOf(&I::GetStyle), 24},
    };
}

// Skin and text style: on every element table but the list header's.
template <class I>
std::vector<Row> SkinRows(const std::string& iface)
{
    // Kept apart because Isite_column uses 71 and 73 for operations of its own, so these rows
    // cannot join the shared ones.
    return {
        {iface + "::SetSkin", SlotOf(&I::SetSkin), 71},
        {iface + "::SetTextStyle", SlotOf(&I::SetTextStyle), 73},
    };
}

} // namespace

// Position 3 is the first place after IUnknown's QueryInterface, AddRef and Release, which take 0
// to 2. Operations between the rows are not named here, but each row still fixes how many come
// before it: with one operation too many ahead of Isite_window::SetWindowSkin it would read 28,
// not 27.
TEST(AbiPositionsTest, FrameworkObjects)
{
    using namespace PaviloUI;
    ExpectRows({
        {"Isite_engine::CreateSite", SlotOf(&Isite_engine::CreateSite), 3},
        {"Isite_engine::GetRegistry", SlotOf(&Isite_engine::GetRegistry), 5},
        {"Isite_engine::GetSkin", SlotOf(&Isite_engine::GetSkin), 6},
        {"Isite_skin::GetSkinObject", SlotOf(&Isite_skin::GetSkinObject), 7},
        {"Isite_theme::LoadXml", SlotOf(&Isite_theme::LoadXml), 3},
        {"Isite_theme::LoadUi", SlotOf(&Isite_theme::LoadUi), 4},
        {"Isite_registry::Register", SlotOf(&Isite_registry::Register), 13},
        {"Isite_registry::Unregister", SlotOf(&Isite_registry::Unregister), 14},
        {"Isite_loader::CreateOnWindow", SlotOf(&Isite_loader::CreateOnWindow), 7},
        {"Isite_loader::CreateInSite", SlotOf(&Isite_loader::CreateInSite), 11},
        {"Isite_window::GetRootSite", SlotOf(&Isite_window::GetRootSite), 10},
        {"Isite_window::Detach", SlotOf(&Isite_window::Detach), 13},
        {"Isite_window::SetWindowSkin", SlotOf(&Isite_window::SetWindowSkin), 27},
        {"Isite_resource::GetString", SlotOf(&Isite_resource::GetString), 7},
        {"Isite_resource::Load", SlotOf(&Isite_resource::Load), 12},
        {"Isite_resource::GetImage", SlotOf(&Isite_resource::GetImage), 18},
        {"Isite_attr::GetAttr", SlotOf(&Isite_attr::GetAttr), 7},
        {"Isite_attr::SetAttr", SlotOf(&Isite_attr::SetAttr), 9},
        {"Isite_companion::Refresh", SlotOf(&Isite_companion::Refresh), 21},
    });
}

// Each element interface gets the shared rows, the skin rows unless it is the list header, and
// then the operations of its own if there are rows for them. Positions past the shared ones have a
// meaning only together with the type, so a call through the wrong element interface would reach a
// different operation without an error from the compiler.
TEST(AbiPositionsTest, FrameworkElements)
{
    using namespace PaviloUI;
    std::vector<Row> rows;
    auto add = [&rows](std::vector<Row> more) { rows.insert(rows.end(), more.begin(), more.end()); };
    add(SharedElementRows<Isite>("Isite"));
    add(SkinRows<Isite>("Isite"));
    add(SharedElementRows<Isite_control>("Isite_control"));
    add(SkinRows<Isite_control>("Isite_control"));

    add(SharedElementRows<Isite_element>("Isite_element"));
    add(SkinRows<Isite_element>("Isite_element"));
    add({{"Isite_element::GetChild", SlotOf(&Isite_element::GetChild), 66}});

    add(SharedElementRows<Isite_panel>("Isite_panel"));
    add(SkinRows<Isite_panel>("Isite_panel"));
    // Position 61 is AddChild here, AddItem on the list, SetTextAlign on the text and AddColumn on
    // the header.
    add({
        {"Isite_panel::AddChild", SlotOf(&Isite_panel::AddChild), 61},
        {"Isite_panel::RemoveChild", SlotOf(&Isite_panel::RemoveChild), 62},
        {"Isite_panel::Relayout", SlotOf(&Isite_panel::Relayout), 68},
        {"Isite_panel::InsertChild", SlotOf(&Isite_panel::InsertChild), 70},
    });

    add(SharedElementRows<Isite_list>("Isite_list"));
    add(SkinRows<Isite_list>("Isite_list"));
    // The list keeps GetChild at 66 and Relayout at 68, as on Isite_element and Isite_panel, and
    // puts SetListMode at 72, between the two skin operations.
    add({
        {"Isite_list::GetItem", SlotOf(&Isite_list::GetItem), 59},
        {"Isite_list::GetCount", SlotOf(&Isite_list::GetCount), 60},
        {"Isite_list::AddItem", SlotOf(&Isite_list::AddItem), 61},
        {"Isite_list::RemoveItem", SlotOf(&Isite_list::RemoveItem), 62},
        {"Isite_list::RemoveAll", SlotOf(&Isite_list::RemoveAll), 63},
        {"Isite_list::GetChild", SlotOf(&Isite_list::GetChild), 66},
        {"Isite_list::Relayout", SlotOf(&Isite_list::Relayout), 68},
        {"Isite_list::SetListMode", SlotOf(&Isite_list::SetListMode), 72},
        {"Isite_list::SetHeader", SlotOf(&Isite_list::SetHeader), 79},
        {"Isite_list::OnMouseWheel", SlotOf(&Isite_list::OnMouseWheel), 89},
    });

    add(SharedElementRows<Isite_text>("Isite_text"));
    add(SkinRows<Isite_text>("Isite_text"));
    add({
        {"Isite_text::SetText", SlotOf(&Isite_text::SetText), 58},
        {"Isite_text::SetTextFlag", SlotOf(&Isite_text::SetTextFlag), 60},
        {"Isite_text::SetTitleFlag", SlotOf(&Isite_text::SetTitleFlag), 62},
        {"Isite_text::SetCursor", SlotOf(&Isite_text::SetCursor), 68},
        // Our own choice where the framework publishes no place.
        {"Isite_text::SetTextAlign", SlotOf(&Isite_text::SetTextAlign), 61},
    });

    add(SharedElementRows<Isite_button>("Isite_button"));
    add(SkinRows<Isite_button>("Isite_button"));
    // Position 68, Relayout on a panel and SetCursor on a text, is SetFont on a button.
    add({
        {"Isite_button::SetCheck", SlotOf(&Isite_button::SetCheck), 63},
        {"Isite_button::GetCheck", SlotOf(&Isite_button::GetCheck), 64},
        {"Isite_button::SetCheckImage", SlotOf(&Isite_button::SetCheckImage), 65},
        {"Isite_button::SetFont", SlotOf(&Isite_button::SetFont), 68},
    });

    add(SharedElementRows<Isite_image>("Isite_image"));
    add(SkinRows<Isite_image>("Isite_image"));
    add({
        {"Isite_image::SetFrameDelays", SlotOf(&Isite_image::SetFrameDelays), 60},
        {"Isite_image::Play", SlotOf(&Isite_image::Play), 63},
        {"Isite_image::SetImage", SlotOf(&Isite_image::SetImage), 66},
    });

    add(SharedElementRows<Isite_progress>("Isite_progress"));
    add(SkinRows<Isite_progress>("Isite_progress"));
    // GetPos follows SetPos directly, and both come after the skin operations at 71 and 73, while
    // SetRange comes before them.
    add({
        {"Isite_progress::SetRange", SlotOf(&Isite_progress::SetRange), 62},
        {"Isite_progress::SetPos", SlotOf(&Isite_progress::SetPos), 75},
        {"Isite_progress::GetPos", SlotOf(&Isite_progress::GetPos), 76},
    });

    // The list header: its 71 to 73 are header settings, not skins.
    add(SharedElementRows<Isite_column>("Isite_column"));
    // The number in a HeaderSetting name is its position, so an operation that moves needs a new
    // name as well as a new row.
    add({
        {"Isite_column::AddColumn", SlotOf(&Isite_column::AddColumn), 61},
        {"Isite_column::HeaderSetting71", SlotOf(&Isite_column::HeaderSetting71), 71},
        {"Isite_column::HeaderSetting72", SlotOf(&Isite_column::HeaderSetting72), 72},
        {"Isite_column::HeaderSetting73", SlotOf(&Isite_column::HeaderSetting73), 73},
        {"Isite_column::SetColumn", SlotOf(&Isite_column::SetColumn), 74},
        {"Isite_column::HeaderSetting77", SlotOf(&Isite_column::HeaderSetting77), 77},
        {"Isite_column::HeaderSetting87", SlotOf(&Isite_column::HeaderSetting87), 87},
        {"Isite_column::SetSplitterImage", SlotOf(&Isite_column::SetSplitterImage), 91},
    });
    ExpectRows(rows);
}

// The framework calls these on our program-drawn element: position and
// argument count both have to be the framework's.
TEST(AbiPositionsTest, FrameworkOuterCallbacks)
{
    using PaviloUI::Isite_outer;
    // Row has no place for argument counts, so this test has a table of its own. The ten positions
    // run from 3 to 12 without a gap, so an operation added between two of them moves at least one
    // row.
    struct Case {
        const char* name;
        int slot;
        int args;
        int expectedSlot;
        int expectedArgs;
    } cases[] = {
        {"Isite_outer::Notify3", SlotOf(&Isite_outer::Notify3), ArgsOf(&Isite_outer::Notify3), 3, 2},
        {"Isite_outer::Notify4", SlotOf(&Isite_outer::Notify4), ArgsOf(&Isite_outer::Notify4), 4, 2},
        {"Isite_outer::OnDraw", SlotOf(&Isite_outer::OnDraw), ArgsOf(&Isite_outer::OnDraw), 5, 2},
        {"Isite_outer::Notify6", SlotOf(&Isite_outer::Notify6), ArgsOf(&Isite_outer::Notify6), 6, 4},
        {"Isite_outer::Notify7", SlotOf(&Isite_outer::Notify7), ArgsOf(&Isite_outer::Notify7), 7, 1},
        {"Isite_outer::Notify8", SlotOf(&Isite_outer::Notify8), ArgsOf(&Isite_outer::Notify8), 8, 3},
        {"Isite_outer::Notify9", SlotOf(&Isite_outer::Notify9), ArgsOf(&Isite_outer::Notify9), 9, 1},
        {"Isite_outer::Notify10", SlotOf(&Isite_outer::Notify10), ArgsOf(&Isite_outer::Notify10), 10, 0},
        {"Isite_outer::Notify11", SlotOf(&Isite_outer::Notify11), ArgsOf(&Isite_outer::Notify11), 11, 2},
        {"Isite_outer::Notify12", SlotOf(&Isite_outer::Notify12), ArgsOf(&Isite_outer::Notify12), 12, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expectedSlot, c.slot);
        EXPECT_EQ(c.expectedArgs, c.args);
    }
}

// These interfaces are not laid out alike: Show stands at 0, where IUnknown would have
// QueryInterface, while Apply stands at 3, the first place behind IUnknown's three.
TEST(AbiPositionsTest, FrameworkProxy)
{
    ExpectRows({
        {"IPaviloProxy::Init", SlotOf(&IPaviloProxy::Init), 4},
        {"IPaviloProxy::GetWorkDir", SlotOf(&IPaviloProxy::GetWorkDir), 8},
        {"IPaviloProxy::GetMsgBox", SlotOf(&IPaviloProxy::GetMsgBox), 9},
        // The suite publishes no place for it; the proxy stand-in and the
        // library agree on the first.
        {"IPaviloMsgBox::Show", SlotOf(&IPaviloMsgBox::Show), 0},
        {"ITarnisCustomizine::Apply", SlotOf(&ITarnisCustomizine::Apply), 3},
    });
}

// The three engines agree on Init at 3 but not on the rest: position 6 is ExecuteEx, StopExamine
// or CleanList depending on the engine, so a pointer to one engine must not be used as another.
// IVarnolithSoftItem has no row for 8, 11 to 13, 21 and 22; the rows behind those places still fix
// how many operations stand there.
TEST(AbiPositionsTest, Engine)
{
    ExpectRows({
        {"IVarnolithEngine::Init", SlotOf(&IVarnolithEngine::Init), 3},
        {"IVarnolithEngine::Uninit", SlotOf(&IVarnolithEngine::Uninit), 4},
        {"IVarnolithEngine::Execute", SlotOf(&IVarnolithEngine::Execute), 5},
        {"IVarnolithEngine::ExecuteEx", SlotOf(&IVarnolithEngine::ExecuteEx), 6},
        {"IVarnolithEngine::Stop", SlotOf(&IVarnolithEngine::Stop), 7},
        {"IVarnolithEngine::StopScan", SlotOf(&IVarnolithEngine::StopScan), 8},
        {"IVarnolithEngine::Control", SlotOf(&IVarnolithEngine::Control), 19},

        {"IVarnolithExamEngine::Init", SlotOf(&IVarnolithExamEngine::Init), 3},
        {"IVarnolithExamEngine::Examine", SlotOf(&IVarnolithExamEngine::Examine), 5},
        {"IVarnolithExamEngine::StopExamine", SlotOf(&IVarnolithExamEngine::StopExamine), 6},

        {"IVarnolithPluginEngine::Init", SlotOf(&IVarnolithPluginEngine::Init), 3},
        {"IVarnolithPluginEngine::Uninit", SlotOf(&IVarnolithPluginEngine::Uninit), 4},
        {"IVarnolithPluginEngine::Examine", SlotOf(&IVarnolithPluginEngine::Examine), 5},
        {"IVarnolithPluginEngine::CleanList", SlotOf(&IVarnolithPluginEngine::CleanList), 6},
        {"IVarnolithPluginEngine::Stop", SlotOf(&IVarnolithPluginEngine::Stop), 7},

        {"IVarnolithSoftItem::GetKey", SlotOf(&IVarnolithSoftItem::GetKey), 3},
        {"IVarnolithSoftItem::GetName", SlotOf(&IVarnolithSoftItem::GetName), 4},
        {"IVarnolithSoftItem::GetSize", SlotOf(&IVarnolithSoftItem::GetSize), 5},
        {"IVarnolithSoftItem::GetInstallTime", SlotOf(&IVarnolithSoftItem::GetInstallTime), 6},
        {"IVarnolithSoftItem::GetLastUseTime", SlotOf(&IVarnolithSoftItem::GetLastUseTime), 7},
        {"IVarnolithSoftItem::GetIconPath", SlotOf(&IVarnolithSoftItem::GetIconPath), 9},
        {"IVarnolithSoftItem::GetLocation", SlotOf(&IVarnolithSoftItem::GetLocation), 10},
        {"IVarnolithSoftItem::GetKind", SlotOf(&IVarnolithSoftItem::GetKind), 14},
        {"IVarnolithSoftItem::GetFreedSize", SlotOf(&IVarnolithSoftItem::GetFreedSize), 15},
        {"IVarnolithSoftItem::GetCleanState", SlotOf(&IVarnolithSoftItem::GetCleanState), 16},
        {"IVarnolithSoftItem::GetFollowUpCount", SlotOf(&IVarnolithSoftItem::GetFollowUpCount), 17},
        {"IVarnolithSoftItem::GetFollowUp", SlotOf(&IVarnolithSoftItem::GetFollowUp), 18},
        {"IVarnolithSoftItem::RunFollowUp", SlotOf(&IVarnolithSoftItem::RunFollowUp), 19},
        {"IVarnolithSoftItem::EndFollowUp", SlotOf(&IVarnolithSoftItem::EndFollowUp), 20},
        {"IVarnolithSoftItem::GetProperty", SlotOf(&IVarnolithSoftItem::GetProperty), 23},

        {"IVarnolithEngCallback::OnBegin", SlotOf(&IVarnolithEngCallback::OnBegin), 3},
        {"IVarnolithEngCallback::OnSoftItem", SlotOf(&IVarnolithEngCallback::OnSoftItem), 4},
        {"IVarnolithEngCallback::OnEnd", SlotOf(&IVarnolithEngCallback::OnEnd), 5},
        {"IVarnolithEngCallback::OnStatusText", SlotOf(&IVarnolithEngCallback::OnStatusText), 6},
        {"IVarnolithEngCallback::OnError", SlotOf(&IVarnolithEngCallback::OnError), 7},
        {"IVarnolithEngCallback::OnNotify", SlotOf(&IVarnolithEngCallback::OnNotify), 8},
    });
}

// Neither table starts with IUnknown: position 0 is GetVersion in one and GetId in the other.
// Release stands at 2 in the factory and at 1 in the plugin, so the two cannot be released through
// one shared interface. The rows cover 0 to 5 and 0 to 13 without a gap, Reserved operations
// included, because a reserved place dropped from a header would pull up everything behind it.
TEST(AbiPositionsTest, HealthCheck)
{
    // Without the plugin's Reserved1, for example, Examine would move from 9 to 8, and a call to
    // it would reach GetSubItem in the real plugin.
    ExpectRows({
        {"ITarnisExaminPluginFactory::GetVersion", SlotOf(&ITarnisExaminPluginFactory::GetVersion), 0},
        {"ITarnisExaminPluginFactory::Reserved1", SlotOf(&ITarnisExaminPluginFactory::Reserved1), 1},
        {"ITarnisExaminPluginFactory::Release", SlotOf(&ITarnisExaminPluginFactory::Release), 2},
        {"ITarnisExaminPluginFactory::GetPluginCount", SlotOf(&ITarnisExaminPluginFactory::GetPluginCount), 3},
        {"ITarnisExaminPluginFactory::CreatePlugin", SlotOf(&ITarnisExaminPluginFactory::CreatePlugin), 4},
        {"ITarnisExaminPluginFactory::Destroy", SlotOf(&ITarnisExaminPluginFactory::Destroy), 5},

        {"ITarnisExaminPlugin::GetId", SlotOf(&ITarnisExaminPlugin::GetId), 0},
        {"ITarnisExaminPlugin::Release", SlotOf(&ITarnisExaminPlugin::Release), 1},
        {"ITarnisExaminPlugin::Init", SlotOf(&ITarnisExaminPlugin::Init), 2},
        {"ITarnisExaminPlugin::SetHostValue", SlotOf(&ITarnisExaminPlugin::SetHostValue), 3},
        {"ITarnisExaminPlugin::Cancel", SlotOf(&ITarnisExaminPlugin::Cancel), 4},
        {"ITarnisExaminPlugin::GetItemCount", SlotOf(&ITarnisExaminPlugin::GetItemCount), 5},
        {"ITarnisExaminPlugin::Reserved1", SlotOf(&ITarnisExaminPlugin::Reserved1), 6},
        {"ITarnisExaminPlugin::GetSubItemCount", SlotOf(&ITarnisExaminPlugin::GetSubItemCount), 7},
        {"ITarnisExaminPlugin::GetSubItem", SlotOf(&ITarnisExaminPlugin::GetSubItem), 8},
        {"ITarnisExaminPlugin::Examine", SlotOf(&ITarnisExaminPlugin::Examine), 9},
        {"ITarnisExaminPlugin::OpenTool", SlotOf(&ITarnisExaminPlugin::OpenTool), 10},
        {"ITarnisExaminPlugin::Fix", SlotOf(&ITarnisExaminPlugin::Fix), 11},
        {"ITarnisExaminPlugin::Reserved2", SlotOf(&ITarnisExaminPlugin::Reserved2), 12},
        {"ITarnisExaminPlugin::Destroy", SlotOf(&ITarnisExaminPlugin::Destroy), 13},
    });
}

// Release is the last operation here, at 5, and not IUnknown's at 2, where this table has GetInfo;
// a pointer to this interface must not be treated as a COM pointer. The six rows cover 0 to 5
// without a gap.
TEST(AbiPositionsTest, Scanner)
{
    ExpectRows({
        {"IVarnolithScanner::Start", SlotOf(&IVarnolithScanner::Start), 0},
        {"IVarnolithScanner::StopExamine", SlotOf(&IVarnolithScanner::StopExamine), 1},
        {"IVarnolithScanner::GetInfo", SlotOf(&IVarnolithScanner::GetInfo), 2},
        {"IVarnolithScanner::Stop", SlotOf(&IVarnolithScanner::Stop), 3},
        {"IVarnolithScanner::SetCallback", SlotOf(&IVarnolithScanner::SetCallback), 4},
        {"IVarnolithScanner::Release", SlotOf(&IVarnolithScanner::Release), 5},
    });
}

// Seven rows for the seven places from 3 to 9. MarkKeys and CleanKeys are neighbours, so a swap in
// the header would turn a call for the one into a call for the other while the rest of the table
// stayed right. The Reserved rows make sure the table reaches as far as 9.
TEST(AbiPositionsTest, SoftwareListService)
{
    ExpectRows({
        {"IVarnolithAttack::Init", SlotOf(&IVarnolithAttack::Init), 3},
        {"IVarnolithAttack::Uninit", SlotOf(&IVarnolithAttack::Uninit), 4},
        {"IVarnolithAttack::MarkKeys", SlotOf(&IVarnolithAttack::MarkKeys), 5},
        {"IVarnolithAttack::CleanKeys", SlotOf(&IVarnolithAttack::CleanKeys), 6},
        {"IVarnolithAttack::Reserved1", SlotOf(&IVarnolithAttack::Reserved1), 7},
        {"IVarnolithAttack::Reserved2", SlotOf(&IVarnolithAttack::Reserved2), 8},
        {"IVarnolithAttack::Reserved3", SlotOf(&IVarnolithAttack::Reserved3), 9},
    });
}

// The table begins with Destroy at 0, so it has no IUnknown part. The HostQuery and HostNotify
// names say little about the operations, so their order is what ties them to the host's calls;
// eleven rows cover 0 to 10 without a gap.
TEST(AbiPositionsTest, Page)
{
    ExpectRows({
        {"ISiteUIPage::Destroy", SlotOf(&ISiteUIPage::Destroy), 0},
        {"ISiteUIPage::CheckArgument", SlotOf(&ISiteUIPage::CheckArgument), 1},
        {"ISiteUIPage::HostQueryA", SlotOf(&ISiteUIPage::HostQueryA), 2},
        {"ISiteUIPage::HostQueryB", SlotOf(&ISiteUIPage::HostQueryB), 3},
        {"ISiteUIPage::CanClose", SlotOf(&ISiteUIPage::CanClose), 4},
        {"ISiteUIPage::HostQueryC", SlotOf(&ISiteUIPage::HostQueryC), 5},
        {"ISiteUIPage::HostQueryD", SlotOf(&ISiteUIPage::HostQueryD), 6},
        {"ISiteUIPage::HostQueryE", SlotOf(&ISiteUIPage::HostQueryE), 7},
        {"ISiteUIPage::HostNotifyA", SlotOf(&ISiteUIPage::HostNotifyA), 8},
        {"ISiteUIPage::HostQueryF", SlotOf(&ISiteUIPage::HostQueryF), 9},
        {"ISiteUIPage::HostNotifyB", SlotOf(&ISiteUIPage::HostNotifyB), 10},
    });
}

// The suite libraries: the objects their exports hand out, and the
// function table their InitLibs fills.
TEST(AbiPositionsTest, SuiteLibraries)
{
    // GetMachineId at 2 shows that ITarnisCommonInfo does not start with IUnknown, whose Release
    // would stand there. In the two interfaces with Open the first row is at 3, and GetProperty at
    // 21 fixes the seventeen places between.
    ExpectRows({
        {"ITarnisFileInfo::Open", SlotOf(&ITarnisFileInfo::Open), 3},
        {"ITarnisFileInfo::GetProperty", SlotOf(&ITarnisFileInfo::GetProperty), 21},
        {"ITarnisConfReader::Open", SlotOf(&ITarnisConfReader::Open), 3},
        {"ITarnisConfReader::GetString", SlotOf(&ITarnisConfReader::GetString), 6},
        {"ITarnisConfReader::GetInt", SlotOf(&ITarnisConfReader::GetInt), 7},
        {"ITarnisCommon::GetInfo", SlotOf(&ITarnisCommon::GetInfo), 0},
        {"ITarnisCommonInfo::GetMachineId", SlotOf(&ITarnisCommonInfo::GetMachineId), 2},
        {"ITarnisCommonInfo::RequestRestart", SlotOf(&ITarnisCommonInfo::RequestRestart), 14},
    });
}

// Unlike the tables above this one is plain data, so byte offsets take the place of positions. The
// entries named by a constant are checked twice, by number and by offset, since the number alone
// would not notice padding between the count and the first address.
TEST(AbiPositionsTest, SuiteExportTable)
{
    // An empty table is enough: its fields lend their addresses and no entry is called.
    TarnisExportTable table = {};
    const auto base = reinterpret_cast<const BYTE*>(&table);
    const auto offsetOf = [base](const void* field) {
        return static_cast<int>(static_cast<const BYTE*>(field) - base);
    };
    // Entry k (from 1) is the k-th address after the count.
    const auto entryOffset = [&](int k) { return offsetOf(&table.functions[k - 1]); };
    // Entry 11 is functions[10] and lies at 4 + 10 * 4 = 44; a caller that indexed the array with
    // the entry number itself would reach the next function. The size holds with 4-byte pointers,
    // where 4 for the count and 256 * 4 for the addresses make 1028, so a 64-bit build would fail
    // that row.
    ExpectRows({
        {"count", offsetOf(&table.count), 0},
        {"capacity", TARNIS_EXPORT_TABLE_CAPACITY, 256},
        {"size", static_cast<int>(sizeof(TarnisExportTable)), 4 + 256 * 4},
        {"entry 1", entryOffset(1), 4},
        {"TarnisBase.dll trust level entry", TARNISBASE_FN_TRUSTLEVEL, 11},
        {"TarnisBase.dll trust level offset", entryOffset(TARNISBASE_FN_TRUSTLEVEL), 4 + 10 * 4},
        {"Tarnisutil.dll shell entry", TARNISUTIL_FN_SHELLEXEC, 4},
        {"Tarnisutil.dll shell offset", entryOffset(TARNISUTIL_FN_SHELLEXEC), 4 + 3 * 4},
        {"Tarnisutil.dll open-URL entry", TARNISUTIL_FN_OPENURL, 6},
        {"Tarnisutil.dll open-URL offset", entryOffset(TARNISUTIL_FN_OPENURL), 4 + 5 * 4},
    });
}

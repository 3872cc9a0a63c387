// The page's windows as their theme files lay them out, where the code
// overrides the file. The result view's failure counts come from
// CleanResultWindow.xml, which nobody signs: a string whose conversions are
// not exactly the one number is shown as it stands, never used as a format.
// Each run hosts the real page in a child whose suite holds the test's own
// copy of the file, so a string that reads or writes memory cannot take the
// test process with it.
#include "ChildProcess.h"
#include "EngineStandin.h"
#include "ModalScript.h"
#include "PageHost.h"
#include "PageSuite.h"
#include "StandinEnv.h"
#include "SuiteTest.h"
#include "UnitChild.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace vntest;

namespace {

enum ChildResult { kChildOk = 0, kChildNoResult = 30 };

// An engine catalogue of long unused programs, all ticked for the clean,
// each ending in its clean state (0: removed).
std::string Catalogue(std::initializer_list<std::pair<const char*, int>> programs)
{
    std::string text = "[engine]\nevent_delay_ms = 20\n";
    int id = 400;
    for (const auto& [name, state] : programs)
        text += "\n[soft " + std::to_string(++id) + "]\nname = " + name + "\nclean_state = " + std::to_string(state) +
                "\nlast_use_days = 100\ninstall_days = 300\n";
    return text;
}

std::wstring Get(PvNode node, const wchar_t* path, const wchar_t* prop)
{
    return pvtest::Get(PvTest_Find(node, path), prop);
}

// xml with the text of its string resource name replaced; empty when it has none.
std::string WithString(const std::string& xml, const std::string& name, const std::string& text)
{
    const std::string open = "<string name=\"" + name + "\">";
    const size_t begin = xml.find(open);
    const size_t end = begin == std::string::npos ? begin : xml.find("</string>", begin);
    if (end == std::string::npos)
        return std::string();
    return xml.substr(0, begin + open.size()) + text + xml.substr(end);
}

// A child cleaning catalogue in layout's suite, with its own engine log,
// stand-in log and settings folder, so the two views of a case run at once.
struct ChildRun {
    ChildRun(const PageSuite& layout, const std::string& catalogue, const wchar_t* childCase = L"PageThemeChild")
        : engine(catalogue)
    {
        EnvVars env = standins.Vars();
        env.emplace_back(L"VARNOLITH_SUITE", layout.suite.Dir());
        env.emplace_back(L"VARNOLITH_ENG_CATALOG", engine.CatalogPath());
        env.emplace_back(L"VARNOLITH_ENG_LOG", engine.LogPath());
        env.emplace_back(L"APPDATA", appData.Path().substr(0, appData.Path().size() - 1));
        started = child.StartCase(layout.exe, childCase, {}, env);
    }

    EngineScenario engine;
    StandinEnv standins;
    TempFolder appData;
    ChildProcess child;
    bool started = false;
};

} // namespace

// Cleans the engine stand-in's catalogue on the page and logs the shown
// view with its failure text: "done <1362>" or "fail <1355>".
VN_CHILD_CASE(PageThemeChild)
{
    PageHost host;
    if (!host.CleanToResult())
        return kChildNoResult;
    const PvNode root = host.ResultRoot();
    if (Get(root, L"1359", L"shown") == L"1")
        ChildLog("done " + Narrow(Get(root, L"1359/1362", L"text")));
    if (Get(root, L"1353", L"shown") == L"1")
        ChildLog("fail " + Narrow(Get(root, L"1353/1355", L"text")));
    host.DestroyPage();
    return kChildOk;
}

// Cleans the catalogue, opens the failure dialog from the result view's link
// and logs its first row: "row <row rect> icon <icon place rect> name <name rect>".
VN_CHILD_CASE(FailDialogRowChild)
{
    PageHost host;
    if (!host.CleanToResult())
        return kChildNoResult;
    ModalScript script(L"CleanFailWindow.xml", [&](HWND, PvNode root) {
        PvNode list = PvTest_Find(root, L"1123/1143");
        ChildLog("row " + Narrow(Get(list, L"#0", L"rect")) + " icon " + Narrow(Get(list, L"#0/1350/1352", L"rect")) +
                 " name " + Narrow(Get(list, L"#0/1350/1351", L"rect")));
        PvTest_Click(PvTest_Find(root, L"**1141"), FALSE);
    });
    PvTest_Click(PvTest_Find(host.ResultRoot(), L"**1362"), FALSE);
    host.DestroyPage();
    return script.Ran() ? kChildOk : kChildNoResult;
}

// Each row's default icon goes 6 pixels into the row and its name 6 pixels
// after the icon, wherever the theme file puts them.
TEST(PageTheme, TheFailureDialogPlacesEachRowsIconAndNameWhateverTheThemeSays)
{
    const std::string suiteXml = ReadFileText(SuiteDir() + PageThemeFile(L"CleanFailWindow.xml"));
    const std::string icon = "<image id=\"1352\" rect=\"6,76,22,92\"";
    const std::string name = "<text id=\"1351\" rect=\"28,76,290,92\"";
    ASSERT_NE(suiteXml.find(icon), std::string::npos) << "the suite's theme already puts the icon where the code does";
    ASSERT_NE(suiteXml.find(name), std::string::npos);
    std::string xml = suiteXml;
    xml.replace(xml.find(icon), icon.size(), "<image id=\"1352\" rect=\"40,76,56,92\"");
    xml.replace(xml.find(name), name.size(), "<text id=\"1351\" rect=\"80,76,342,92\"");
    PageSuite layout;
    ASSERT_TRUE(layout.Lay(true, true, true, ""));
    ASSERT_TRUE(layout.suite.AddFromSuite(PageThemeFile(L"ConfirmWindow.xml")));
    ASSERT_TRUE(layout.AddTheme(L"CleanFailWindow.xml", xml));
    ChildRun run(layout, Catalogue({{"Removed A", 0}, {"Failed B", 5}}), L"FailDialogRowChild");
    ASSERT_TRUE(run.started);
    DWORD code = 0xFFFF;
    ASSERT_TRUE(run.child.Wait(120000, &code));
    EXPECT_EQ(code, static_cast<DWORD>(kChildOk));
    const std::vector<std::string> rows = run.standins.LogLines("child: row ");
    ASSERT_EQ(rows.size(), 1u);
    // "row l,t,r,b icon l,t,r,b name l,t,r,b"
    RECT row{}, place{}, text{};
    ASSERT_EQ(std::sscanf(rows[0].c_str(), "child: row %ld,%ld,%ld,%ld icon %ld,%ld,%ld,%ld name %ld,%ld,%ld,%ld",
                          &row.left, &row.top, &row.right, &row.bottom, &place.left, &place.top, &place.right,
                          &place.bottom, &text.left, &text.top, &text.right, &text.bottom),
              12)
        << rows[0];
    EXPECT_EQ(place.left, row.left + 6) << rows[0];
    EXPECT_EQ(place.right - place.left, 16) << "the icon keeps its width";
    EXPECT_EQ(text.left, place.right + 6) << rows[0];
    EXPECT_EQ(text.right - text.left, 262) << "the name keeps its width";
}

TEST(PageTheme, FailureCountsThatAreNotExactlyOneNumberAreShownAsTheyStand)
{
    struct Case {
        const char* name;
        std::string fail;     // IDI_STR_CLEAN_FAIL, the success view's link
        std::string failDesc; // IDI_STR_CLEAN_FAIL_DESC, the failure view's text
        std::string shownDone;
        std::string shownFail;
    } cases[] = {
        {"the genuine strings are filled", u8"%d款软件清理失败", u8"有%d款软件没有清理成功", u8"1款软件清理失败",
         u8"有2款软件没有清理成功"},
        {"a text read and a write", "%s%n", "%s%n", "%s%n", "%s%n"},
        {"a text read past the number", "%d%s", "%d%s", "%d%s", "%d%s"},
        {"a write past the number", "%d %n", "%d %n", "%d %n", "%d %n"},
    };
    // One failure among removed programs gives the success view; all failed, the failure view.
    constexpr size_t kViews = 2;
    const struct View {
        const char* name;
        std::string catalogue;
        std::string Case::*shown;
        const char* logged;
    } views[kViews] = {
        {"success view", Catalogue({{"Removed A", 0}, {"Removed B", 0}, {"Failed C", 5}}), &Case::shownDone,
         "child: done "},
        {"failure view", Catalogue({{"Alpha Fail", 3}, {"Zed Fail", 19}}), &Case::shownFail, "child: fail "},
    };
    const std::string suiteXml = ReadFileText(SuiteDir() + PageThemeFile(L"CleanResultWindow.xml"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string xml =
            WithString(WithString(suiteXml, "IDI_STR_CLEAN_FAIL", c.fail), "IDI_STR_CLEAN_FAIL_DESC", c.failDesc);
        ASSERT_FALSE(xml.empty());
        PageSuite layout;
        ASSERT_TRUE(layout.Lay(true, true, true, "", xml));
        ASSERT_TRUE(layout.suite.AddFromSuite(PageThemeFile(L"ConfirmWindow.xml")));
        // An array goes in reverse order: each scenario puts back the variables it found.
        std::unique_ptr<ChildRun> runs[kViews];
        for (size_t i = 0; i < kViews; ++i)
            runs[i] = std::make_unique<ChildRun>(layout, views[i].catalogue);
        for (size_t i = 0; i < kViews; ++i) {
            SCOPED_TRACE(views[i].name);
            ASSERT_TRUE(runs[i]->started);
            DWORD code = 0xFFFF;
            ASSERT_TRUE(runs[i]->child.Wait(120000, &code));
            EXPECT_EQ(code, static_cast<DWORD>(kChildOk));
            EXPECT_EQ(runs[i]->standins.LogLines("child: "),
                      std::vector<std::string>{views[i].logged + c.*views[i].shown});
        }
    }
}

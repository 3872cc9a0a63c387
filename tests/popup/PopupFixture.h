#pragma once
// The pop-up windows' tests: the real library's manager with the host's
// engine, the pop-ups answered from the framework stand-in's ready hook,
// and what a closed pop-up must leave behind.
#include "FrameworkKit.h"
#include "PopupHost.h"

#include "IVarnolithPopWndMgr.h"

#include <gtest/gtest.h>

#include <string>

namespace vntest {

inline std::wstring PopProp(PvNode node, const wchar_t* prop)
{
    return pvtest::Get(node, prop);
}

// A property of the element at path below the window's tree.
inline std::wstring PopPropAt(HWND hwnd, const wchar_t* path, const wchar_t* prop)
{
    return pvtest::Get(PvTest_Find(PvTest_TreeOf(hwnd), path), prop);
}

inline int PopClick(HWND hwnd, const wchar_t* path)
{
    return PvTest_Click(PvTest_Find(PvTest_TreeOf(hwnd), path), FALSE);
}

inline RECT ParseRect(const std::wstring& text)
{
    RECT r{};
    swscanf(text.c_str(), L"%ld,%ld,%ld,%ld", &r.left, &r.top, &r.right, &r.bottom);
    return r;
}

class PopupWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.Ok());
        PvTest_ClearLog();
        PvTest_ClearInjections();
        m_baseline = pvtest::Stats();
        m_engine = CreateEngine();
        ASSERT_TRUE(m_engine);
        m_manager = m_host.CreateManager();
        ASSERT_TRUE(m_manager);
        ASSERT_EQ(m_manager->Init(m_engine.Get(), nullptr), S_OK);
    }
    void TearDown() override
    {
        m_host.ClearScripts();
        m_manager.Reset();
        PvTest_ClearSkins();
    }
    // No connection, no tree, no element left by a closed pop-up.
    void ExpectNothingLeft()
    {
        PvStats now = pvtest::Stats();
        EXPECT_EQ(now.connections, m_baseline.connections);
        EXPECT_EQ(now.windows, m_baseline.windows);
        EXPECT_EQ(now.liveNodes, m_baseline.liveNodes);
    }

    PopupHost m_host;
    PvStats m_baseline{};
    atl::ComPtr<PaviloUI::Isite_engine> m_engine;
    atl::ComPtr<IVarnolithPopWndMgr> m_manager;
};

} // namespace vntest

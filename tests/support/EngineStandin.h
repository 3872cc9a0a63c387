#pragma once
// Driving the engine stand-in (standins/VarnolithEng) from a test: a
// catalogue written for the test, the call log read back and parsed.
//
//   vntest::EngineScenario scenario(u8R"(
//   [soft 5]
//   name = 测试软件
//   )");
//   ... load the library or the engine, run ...
//   auto cleans = scenario.Calls(L"Execute");
//
// The scenario sets VARNOLITH_ENG_CATALOG and VARNOLITH_ENG_LOG for this
// process (the engine reads them when an engine object is made and at each
// log line) and puts them back when it goes.
#include "TestEnv.h"

#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace vntest {

// One line of the engine's call log.
struct EngineLogLine {
    std::wstring module;   // "VarnolithEng.dll" or "VarnolithEngExam.dll"
    DWORD threadId = 0;
    std::wstring object;   // "main#1", "exam#2", "item:<key>", ...
    std::wstring call;     // a method ("Execute") or an event sent ("OnSoftItem")
    std::map<std::wstring, std::wstring> args;

    std::wstring Arg(const wchar_t* name) const;
};

std::vector<EngineLogLine> ReadEngineLog(const std::wstring& path);

class EngineScenario {
public:
    explicit EngineScenario(const std::string& catalogUtf8);
    ~EngineScenario() = default;

    const std::wstring& CatalogPath() const { return m_catalog; }
    const std::wstring& LogPath() const { return m_log; }
    const std::wstring& Folder() const { return m_folder.Path(); }

    std::vector<EngineLogLine> Log() const;
    // The lines of one call (or event), in order.
    std::vector<EngineLogLine> Calls(const wchar_t* call) const;
    // The statistics texts handed to Control (kind 2), in order.
    std::vector<std::wstring> StatsTexts() const;

private:
    TempFolder m_folder;
    std::wstring m_catalog;
    std::wstring m_log;
    ScopedEnv m_catalogEnv;
    ScopedEnv m_logEnv;
};

// <suite>\Varnolith\VarnolithEng.dll
std::wstring EnginePath();

} // namespace vntest
